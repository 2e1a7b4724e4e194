// The conversion from last year's database: what comes over and what stays, the messages of the three
// imports, a second run, each import all or nothing, and the refusals of an unusable last year's database.

#include "exchange/QueltFixture.h"
#include "exchange/uZemloImport.h"
#include "platform/Clock.h"
#include "platform/ProgramDirectory.h"
#include "testlib/CaughtError.h"
#include "testlib/CliProcess.h"
#include "testlib/ScriptedPresenter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {
// Set as the fixed clock before each test, so every row a run creates carries this time;
// conversion expects new concerns stamped "2024-02-01 09:30:00".
const QDateTime kNu(QDate(2024, 2, 1), QTime(9, 30));

// Employers as "number|name|kind|concern name|created|changed", in number order.
QStringList Werkgevers(TOrvADOConnection& c) {
    // The LEFT JOIN keeps employers without a concern, whose concern column then reads NULL in the
    // row text, as the expected rows show. The concern is given by name because the two databases
    // number concerns differently: "Holding X" is id 2 last year and id 1 this year in one row.
    return RowsOf(c, QStringLiteral("SELECT W.Loonheffingennummer, W.Naam, W.AangifteTijdvak, C.Naam, W.AanmaakDatum, "
                                    "W.WijzigDatum FROM Werkgevers W LEFT JOIN Concerns C ON C.ConcernId = W.ConcernId "
                                    "ORDER BY W.Loonheffingennummer"));
}
// The cost categories the tests add, all columns but the key.
QStringList Categorieen(TOrvADOConnection& c) {
    // KostengroepId is among the columns even though the comment says the key is left out. Only
    // descriptions starting with "K-" are taken, so categories such as Kerstpakket, which the
    // database already holds, stay out of the comparison.
    return RowsOf(c, QStringLiteral("SELECT KostengroepId, Omschrijving, VergoedingtypeId, Grootboekrekening, "
                                    "GrootboekOmschrijving, Opmerkingen, AanmaakDatum, WijzigDatum FROM "
                                    "Kostencategorieen WHERE Omschrijving LIKE 'K-%' ORDER BY Omschrijving"));
}
// Concerns as "name|created|changed", by name; read before and after a run to tell concerns that
// existed from those the run created.
QStringList Concerns(TOrvADOConnection& c) {
    return RowsOf(c, QStringLiteral("SELECT Naam, AanmaakDatum, WijzigDatum FROM Concerns ORDER BY Naam"));
}
// The conversion from the folder as the window runs it after its question: the steps one after the other, up
// to the first that does not run, with the texts of their results. The steps show nothing themselves.
struct TConversie {
    // One text per step that ran, in step order; when a step stops the run, its text is the last.
    QStringList Teksten;
    // Stays true only when every step returned Uitgevoerd.
    bool Gelukt = true;
};
// Builds a new TZemloConversie on each call, so a second call starts the three steps again from
// the folder, against whatever the first left in the data module's database.
TConversie Converteer(TdmMain& data, TOrvADOConnection& oud, const QString& map) {
    // Lives until the function returns, so it is in place for every step, with nothing scripted.
    const TScriptedPresenter noMessages;
    TZemloConversie conversie(data, oud, map);
    TConversie uitkomst;
    // The first step whose status is not Uitgevoerd ends the loop, so later steps never run. With
    // no database in the folder, only the first text is kept and Gelukt is false, as
    // unusableLastYear checks.
    for (TUitwisseling* stap : conversie.Stappen()) {
        const TUitwisselingResultaat resultaat = stap->Uitvoeren();
        uitkomst.Teksten.append(resultaat.Tekst);
        if (resultaat.Status != TUitwisselingStatus::Uitgevoerd) {
            uitkomst.Gelukt = false;
            break;
        }
    }
    return uitkomst;
}
}

class tst_ZemloImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the time each test function sees, so creation and change times written during a run
    // can be compared exactly.
    void init() { Clock::SetFixed(kNu); }
    void cleanup() { Clock::SetFixed(QDateTime()); }
    void conversion_data();
    void conversion();
    void failingImportRollsBackOnlyItself_data();
    void failingImportRollsBackOnlyItself();
    void tooLongForItsColumn_data();
    void tooLongForItsColumn();
    void unusableLastYear_data();
    void unusableLastYear();
    void proposedFolder();
    void commandLine();
};

void tst_ZemloImport::conversion_data() {
    QTest::addColumn<QStringList>("vorigJaar");
    QTest::addColumn<QStringList>("ditJaar");
    QTest::addColumn<QStringList>("berichten");   // of the first run
    QTest::addColumn<QStringList>("werkgevers");  // after it
    QTest::addColumn<QStringList>("categorieen");
    QTest::addColumn<QStringList>("tweedeRun");  // its messages; it changes no row

    // Value tuples are appended to this prefix; the row texts list the same columns in the order
    // Werkgevers reads them.
    const QString wg = QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak, ConcernId, "
                                      "AanmaakDatum, WijzigDatum) VALUES ");
    const QString kc =
        QStringLiteral("INSERT INTO Kostencategorieen (KostengroepId, Omschrijving, VergoedingtypeId, "
                       "Grootboekrekening, GrootboekOmschrijving, Opmerkingen, AanmaakDatum, WijzigDatum) "
                       "VALUES ");
    // These three texts mean an import found nothing to do: concerns, employers and categories, in
    // the order the steps run.
    const QString geen = QStringLiteral("Geen nieuwe concerns beschikbaar.");
    const QString wgNiets = QStringLiteral("Werkgevers zijn niet gewijzigd.");
    const QString kcNiets = QStringLiteral("Kostencategorieën zijn niet gewijzigd.");

    // Empty on both sides: each import reports its nothing-text and no employer or "K-" category
    // appears.
    QTest::newRow("nothing of the office's own")
        << QStringList{} << QStringList{} << QStringList{geen, wgNiets, kcNiets} << QStringList{} << QStringList{}
        << QStringList{geen, wgNiets, kcNiets};

    // Added and never edited: inserted when missing (created and changed at last year's change), left alone
    // when present; the concern created by the same run carries the new employer.
    QTest::newRow("new employer in a new concern, present employer untouched")
        << QStringList{QStringLiteral("INSERT INTO Concerns (ConcernId, Naam) VALUES (7, 'Holding X')"),
                       wg + QStringLiteral("('111111110', 'Nieuw', 2, 7, '2023-03-01 10:00:00', '2023-03-01 10:00:00'),"
                                           "('222222220', 'Oud', 1, 7, '2023-03-01 10:00:00', '2023-03-01 10:00:00')")}
        << QStringList{wg + QStringLiteral("('222222220', 'Oud dit jaar', 2, NULL, NULL, NULL)")}
        << QStringList{QStringLiteral("Eén nieuw concern is geïmporteerd."),
                       QStringLiteral("Eén nieuwe werkgever is geïmporteerd."), kcNiets}
        << QStringList{QStringLiteral("111111110|Nieuw|2|Holding X|2023-03-01 10:00:00|2023-03-01 10:00:00"),
                       QStringLiteral("222222220|Oud dit jaar|2|NULL|NULL|NULL")}
        << QStringList{} << QStringList{geen, wgNiets, kcNiets};

    // Changed last year: this year's row gets the concern (by name, never by id) and the change time, keeps
    // its name and kind; an employer without a concern is never put into one.
    QTest::newRow("changed employers keep this year's name")
        << QStringList{QStringLiteral("INSERT INTO Concerns (ConcernId, Naam) VALUES (1, 'Andere'), (2, 'Holding X')"),
                       wg + QStringLiteral(
                                "('111111110', 'Naam 2023', 1, 2, '2023-01-01 00:00:00', '2023-06-01 12:00:00'),"
                                "('333333330', 'Los', 1, NULL, '2023-01-01 00:00:00', '2023-06-02 12:00:00'),"
                                "('444444440', 'A', 1, NULL, '2023-01-01 00:00:00', '2023-01-01 00:00:00'),"
                                "('555555550', 'B', 2, 1, NULL, NULL)")}
        << QStringList{QStringLiteral("INSERT INTO Concerns (ConcernId, Naam) VALUES (1, 'Holding X')"),
                       wg + QStringLiteral("('111111110', 'Naam 2024', 2, NULL, NULL, NULL),"
                                           "('333333330', 'Los 2024', 2, 1, NULL, NULL)")}
        << QStringList{QStringLiteral("Eén nieuw concern is geïmporteerd."),
                       QStringLiteral("2 nieuwe werkgevers zijn geïmporteerd.\n\r2 werkgevers zijn aangepast."),
                       kcNiets}
        << QStringList{QStringLiteral("111111110|Naam 2024|2|Holding X|NULL|2023-06-01 12:00:00"),
                       QStringLiteral("333333330|Los 2024|2|NULL|NULL|2023-06-02 12:00:00"),
                       QStringLiteral("444444440|A|1|NULL|2023-01-01 00:00:00|2023-01-01 00:00:00"),
                       QStringLiteral("555555550|B|2|Andere|NULL|NULL")}
        << QStringList{} << QStringList{geen, QStringLiteral("2 werkgevers zijn aangepast."), kcNiets};

    // Categories by description: new ones with all columns (empty ids as 0), changed ones all but the
    // description and creation time, unchanged ones (also a delivered one) left as they are.
    QTest::newRow("cost categories new, changed and unchanged")
        << QStringList{kc +
                           QStringLiteral(
                               "(2, 'K-nieuw', 1, '4000', 'Nieuw gb', 'Opm', '2023-01-01 00:00:00', '2023-05-05 05:05:05'),"
                               "(NULL, 'K-leeg', 3, NULL, NULL, NULL, '2023-01-01 00:00:00', '2023-01-01 00:00:00'),"
                               "(3, 'K-gewijzigd', 2, '4100', 'Gewijzigd gb', NULL, '2023-01-01 00:00:00', '2023-07-07 07:07:07'),"
                               "(4, 'K-gelijk', 2, '4200', 'Oud gb', 'Oud', '2023-01-01 00:00:00', '2023-01-01 00:00:00')"),
                       QStringLiteral(
                           "UPDATE Kostencategorieen SET Grootboekrekening = '9999' WHERE Omschrijving = 'Kerstpakket'")}
        << QStringList{kc +
                       QStringLiteral(
                           "(1, 'K-gewijzigd', 1, '1', 'Dit jaar', 'Blijft niet', '2024-01-01 00:00:00', '2024-01-01 00:00:00'),"
                           "(1, 'K-gelijk', 1, '2', 'Dit jaar', 'Blijft', '2024-01-01 00:00:00', '2024-01-01 00:00:00')")}
        << QStringList{geen, wgNiets,
                       QStringLiteral(
                           "2 nieuwe kostencategorieën zijn geïmporteerd.\n\rEén kostencategorie is aangepast.")}
        << QStringList{}
        << QStringList{QStringLiteral("1|K-gelijk|1|2|Dit jaar|Blijft|2024-01-01 00:00:00|2024-01-01 00:00:00"),
                       QStringLiteral("3|K-gewijzigd|2|4100|Gewijzigd gb||2024-01-01 00:00:00|2023-07-07 07:07:07"),
                       QStringLiteral("0|K-leeg|3||||2023-01-01 00:00:00|2023-01-01 00:00:00"),
                       QStringLiteral("2|K-nieuw|1|4000|Nieuw gb|Opm|2023-05-05 05:05:05|2023-05-05 05:05:05")}
        << QStringList{geen, wgNiets, QStringLiteral("2 kostencategorieën zijn aangepast.")};
}

// Each row is run twice against the same two databases: the first run must give the stated
// messages and rows, and the second must give its own messages and change no row at all.
void tst_ZemloImport::conversion() {
    QFETCH(QStringList, vorigJaar);
    QFETCH(QStringList, ditJaar);
    QFETCH(QStringList, berichten);
    QFETCH(QStringList, werkgevers);
    QFETCH(QStringList, categorieen);
    QFETCH(QStringList, tweedeRun);
    // The second database is made as last year's file, Zemlo2023.mdb, for 2023; the conversion is
    // pointed at its folder.
    TTestDatabase nieuwBestand, oudBestand(QStringLiteral("Zemlo2023.mdb"), 2023);
    TdmMain data;
    // The data module's own connection, which the imports write to.
    TOrvADOConnection& nieuw = *data.ADOConnectionZemlo;
    // Left unopened here and handed to the conversion; the concern check reads from it after the
    // first run.
    TOrvADOConnection oud;
    {
        TOrvADOConnection setup;
        oudBestand.Open(setup);
        for (const QString& sql : vorigJaar) Exec(setup, sql);
    }
    ConnectDatabase(nieuw, nieuwBestand.Path(), QString(), QStringLiteral("Share Exclusive"));
    for (const QString& sql : ditJaar) Exec(nieuw, sql);
    // Taken before the run, so the concern loop can tell a concern that already existed from one
    // the run had to create.
    const QStringList concernsVooraf = Concerns(nieuw);

    const TConversie eerste = Converteer(data, oud, oudBestand.Directory());
    QVERIFY(eerste.Gelukt);
    QCOMPARE(eerste.Teksten, berichten);
    QCOMPARE(Werkgevers(nieuw), werkgevers);
    QCOMPARE(Categorieen(nieuw), categorieen);
    // Last year's concerns: the missing ones created now, the existing ones untouched.
    for (const QString& naam : RowsOf(oud, QStringLiteral("SELECT Naam FROM Concerns"))) {
        // Anchored at the start and ended by "|", so a name matches only its own row and not a
        // longer name that starts the same; escape keeps characters in the name literal.
        const QRegularExpression vanNaam(u'^' + QRegularExpression::escape(naam) + QStringLiteral("\\|"));
        const QStringList rij = Concerns(nieuw).filter(vanNaam);
        QCOMPARE(rij.size(), 1);
        // An existing concern must equal its row from before the run. A missing one has no earlier
        // row, so value(0, ...) supplies the expected new row stamped with kNu.
        QCOMPARE(rij.first(), concernsVooraf.filter(vanNaam).value(
                                  0, naam + QStringLiteral("|2024-02-01 09:30:00|2024-02-01 09:30:00")));
    }
    // Unchanged last year, however it differs: a delivered category stays as this year has it.
    QVERIFY(
        RowsOf(nieuw, QStringLiteral("SELECT * FROM Kostencategorieen WHERE Grootboekrekening = '9999'")).isEmpty());

    // Every row of the database, so the second run can be shown to change nothing even where it
    // reports employers or categories as changed.
    const QStringList naEersteRun = AllRowsOf(nieuw);
    // The same folder with a trailing '/' must give the same result as without it.
    const TConversie tweede = Converteer(data, oud, oudBestand.Directory() + u'/');
    QVERIFY(tweede.Gelukt);
    QCOMPARE(tweede.Teksten, tweedeRun);
    QCOMPARE(AllRowsOf(nieuw), naEersteRun);
}

void tst_ZemloImport::failingImportRollsBackOnlyItself_data() {
    // The value is also the number of steps run before the failing one, and its index in Stappen
    // and in namen.
    QTest::addColumn<int>("import");  // 0 concerns, 1 employers, 2 categories
    QTest::newRow("concerns") << 0;
    QTest::newRow("employers") << 1;
    QTest::newRow("cost categories") << 2;
}

// Every statement execution of the failing import in turn fails; the imports before it stay, it leaves
// nothing and no open transaction.
void tst_ZemloImport::failingImportRollsBackOnlyItself() {
    QFETCH(int, import);
    // The step's name that its error text must start with, indexed by import.
    const char* namen[] = {"ImportConcerns", "ImportWerkgevers", "ImportKostencategorieen"};
    TTestDatabase oudBestand(QStringLiteral("Zemlo2023.mdb"), 2023);
    {
        TOrvADOConnection setup;
        oudBestand.Open(setup);
        Exec(setup, QStringLiteral("INSERT INTO Concerns (ConcernId, Naam) VALUES (1, 'C1'), (2, 'C2')"));
        Exec(setup, QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak, ConcernId) "
                                   "VALUES ('1', 'A', 1, 1), ('2', 'B', 1, 2)"));
        Exec(setup,
             QStringLiteral(
                 "INSERT INTO Kostencategorieen (Omschrijving, VergoedingtypeId) VALUES ('K-1', 1), ('K-2', 1)"));
    }
    TOrvADOConnection oud;
    // n = 0: the import runs whole and counts its executions; then each of them fails in turn.
    qint64 uitvoeringen = 0;
    for (qint64 n = 0; n <= uitvoeringen; ++n) {
        // A new empty database and data module on every pass, so each failure starts from the same
        // state.
        TTestDatabase nieuwBestand;
        TdmMain data;
        TOrvADOConnection& nieuw = *data.ADOConnectionZemlo;
        ConnectDatabase(nieuw, nieuwBestand.Path(), QString(), QStringLiteral("Share Exclusive"));
        TZemloConversie conversie(data, oud, oudBestand.Directory());
        const TScriptedPresenter noMessages;
        // Opened first, so the executions counted are the import's own.
        QVERIFY(!conversie.SetZemloOldConnection());
        // The imports before the failing one run for real and must succeed; their rows are what
        // has to stay after the failure.
        for (int i = 0; i < import; ++i)
            QCOMPARE(conversie.Stappen()[size_t(i)]->Uitvoeren().Status, TUitwisselingStatus::Uitgevoerd);
        // Taken after the earlier imports, so the final comparison shows that only the failing
        // import was undone.
        const QStringList voor = AllRowsOf(nieuw);
        const qint64 start = ExecutedStatements();
        // Zero makes nothing fail, so the n = 0 pass runs the import whole; the reset afterwards
        // lets the checks that follow read normally.
        FailStatementExecution(int(n));
        const QString fout = CaughtError([&] { conversie.Stappen()[size_t(import)]->Uitvoeren(); });
        FailStatementExecution(0);
        if (n == 0) {
            uitvoeringen = ExecutedStatements() - start;
            QCOMPARE(fout, QString());
            // More than two executions, so some failures happen after the import has already
            // written rows, which its rollback must then remove.
            QVERIFY(uitvoeringen > 2);
            // The import must change something; otherwise the rollback check would prove nothing.
            QVERIFY(AllRowsOf(nieuw) != voor);
            continue;
        }
        QVERIFY2(fout.startsWith(QStringLiteral("TfrmZemloImport.%1: ").arg(QLatin1String(namen[import]))),
                 qPrintable(fout));
        QCOMPARE(AllRowsOf(nieuw), voor);
        QVERIFY(!nieuw.InTransaction());
    }
}

void tst_ZemloImport::tooLongForItsColumn_data() {
    QTest::addColumn<QString>("vorigJaar");
    QTest::addColumn<int>("stap");         // the import that ends with the error; -1: all run
    QTest::addColumn<QString>("bericht");  // the error; when all run, "length|value" of a long text stored, if any
    // Fifty 'a's; a + a + 'b' is 101 characters, one more than a column of 100 holds.
    const QString a = QString(50, u'a');
    const QString wg =
        QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak, AanmaakDatum, "
                       "WijzigDatum) VALUES ('%1', '%2', 1, '2023-01-01 00:00:00', '%3')");
    const QString kc =
        QStringLiteral("INSERT INTO Kostencategorieen (Omschrijving, VergoedingtypeId, Grootboekrekening, "
                       "GrootboekOmschrijving, Opmerkingen) VALUES ('%1', 1, '%2', '%3', '%4')");
    // %1 is the value's length, %2 the column, %3 the table and %4 the column's maximum.
    const QString langer = QStringLiteral(" is %1 tekens lang; in de kolom %2 van de tabel %3 passen ten hoogste %4 "
                                          "tekens.");
    // The error quotes only the first 50 characters of the value, followed by "...".
    QTest::newRow("concern name a character longer")
        << QStringLiteral("INSERT INTO Concerns (Naam) VALUES ('%1')").arg(a + a + 'b') << 0
        << "TfrmZemloImport.ImportConcerns: Concern: de waarde \"" + a + "...\"" +
               langer.arg(101).arg("Naam", "Concerns").arg(100);
    // Employers run as the second step, so the concerns step has already run and stays.
    QTest::newRow("employer name a character longer")
        << wg.arg("111111110", a + a + 'b', "2023-01-01 00:00:00") << 1
        << "TfrmZemloImport.ImportWerkgevers: Werkgever 111111110: de waarde \"" + a + "...\"" +
               langer.arg(101).arg("Naam", "Werkgevers").arg(100);
    // 222222220 is present this year and its change time differs from its creation time, so it
    // counts as changed and keeps this year's name. Its 101 characters are never written, and all
    // steps run.
    QTest::newRow("a changed employer present this year: its name is not written")
        << wg.arg("222222220", a + a + 'b', "2023-05-05 00:00:00") << -1 << "";
    // 2 + 100 + 49 = 151 characters against 150. The category label and the quoted value are both
    // cut to "K-" plus 48 characters, 50 in all, then "...".
    QTest::newRow("description a character longer")
        << kc.arg("K-" + a + a + a.left(49), "1", "", "") << 2
        << "TfrmZemloImport.ImportKostencategorieen: Kostencategorie \"K-" + a.left(48) + "...\": de waarde \"K-" +
               a.left(48) + "...\"" + langer.arg(151).arg("Omschrijving", "Kostencategorieen").arg(150);
    // K-bestaand exists this year. The UPDATE gives last year's row a change time after its
    // creation time, so it counts as changed and its 101-character ledger description is written
    // and refused. The ';' splits the row into two statements.
    QTest::newRow("a changed category's ledger description a character longer")
        << kc.arg("K-bestaand", "1", a + a + 'b', "") +
               ";UPDATE Kostencategorieen SET AanmaakDatum = '2023-01-01 00:00:00', WijzigDatum = '2023-02-02 "
               "00:00:00'"
        << 2
        << "TfrmZemloImport.ImportKostencategorieen: Kostencategorie \"K-bestaand\": de waarde \"" + a + "...\"" +
               langer.arg(101).arg("GrootboekOmschrijving", "Kostencategorieen").arg(100);
    // Opmerkingen has no length limit: all 5000 characters are stored, and the check after the
    // steps finds them as "5000|" plus the text.
    QTest::newRow("remarks have no length")
        << kc.arg("K-nieuw", "1", "", QString(5000, u'x')) << -1 << "5000|" + QString(5000, u'x');
}

// A value longer than its column this year ends its import with the error and leaves nothing of it; the
// imports before it stay. SQLite would store it whole.
void tst_ZemloImport::tooLongForItsColumn() {
    QFETCH(QString, vorigJaar);
    QFETCH(int, stap);
    QFETCH(QString, bericht);
    TTestDatabase nieuwBestand, oudBestand(QStringLiteral("Zemlo2023.mdb"), 2023);
    {
        TOrvADOConnection setup;
        oudBestand.Open(setup);
        // A row may hold several statements separated by ';'.
        for (const QString& sql : vorigJaar.split(u';')) Exec(setup, sql);
    }
    TdmMain data;
    TOrvADOConnection& nieuw = *data.ADOConnectionZemlo;
    ConnectDatabase(nieuw, nieuwBestand.Path(), QString(), QStringLiteral("Share Exclusive"));
    // This year's rows that make 222222220 and K-bestaand present, so those rows take the
    // changed-row path.
    Exec(nieuw, QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak) VALUES "
                               "('222222220', 'Dit jaar', 1)"));
    Exec(nieuw,
         QStringLiteral("INSERT INTO Kostencategorieen (Omschrijving, VergoedingtypeId) VALUES ('K-bestaand', 1)"));
    TOrvADOConnection oud;
    TZemloConversie conversie(data, oud, oudBestand.Directory());
    const TScriptedPresenter noMessages;
    // Steps before stap must succeed. At stap the error is checked, nothing may have changed, and
    // the test ends. With stap = -1 no index matches, so all three steps run and the length check
    // below follows.
    for (int i = 0; i < 3; ++i) {
        if (i != stap) {
            QCOMPARE(conversie.Stappen()[size_t(i)]->Uitvoeren().Status, TUitwisselingStatus::Uitgevoerd);
            continue;
        }
        const QStringList voor = AllRowsOf(nieuw);
        QCOMPARE(CaughtError([&] { conversie.Stappen()[size_t(i)]->Uitvoeren(); }), bericht);
        QCOMPARE(AllRowsOf(nieuw), voor);
        QVERIFY(!nieuw.InTransaction());
        return;
    }
    // The longest text of last year's rows is stored whole, or the text this year had stays.
    QStringList langste;
    for (const char* sql :
         {"SELECT Naam FROM Concerns", "SELECT Naam FROM Werkgevers", "SELECT Opmerkingen FROM Kostencategorieen"})
        for (const QString& waarde : RowsOf(nieuw, QLatin1String(sql)))
            if (waarde.size() > 90) langste.append(QString::number(waarde.size()) + u'|' + waarde);
    QCOMPARE(langste, bericht.isEmpty() ? QStringList() : QStringList{bericht});
}

void tst_ZemloImport::unusableLastYear_data() {
    QTest::addColumn<QString>("geval");
    QTest::addColumn<QString>("bericht");  // ZemloError, or the error after the file's lead
    QTest::newRow("no database in the folder")
        << "missing"
        << "U dient de programmadirectory voor Zemlo2023 aan te passen. De huidige directory is niet geldig.";
    // The message spells the table KostenCategorieen, with a capital C.
    QTest::newRow("no cost categories") << "DROP TABLE Kostencategorieen"
                                        << "de tabel KostenCategorieen ontbreekt.";
    // Several missing items are joined with commas and a final "en", and the verb becomes plural.
    QTest::newRow("no change time, no concern name")
        << "ALTER TABLE Werkgevers DROP COLUMN WijzigDatum;ALTER TABLE Concerns RENAME COLUMN Naam TO Titel"
        << "de kolom Naam in de tabel Concerns en de kolom WijzigDatum in de tabel Werkgevers ontbreken.";
    // A value ending in ".mdb" names a file in ZEMLO_FIXTURE_CACHE that is copied over last year's
    // database.
    QTest::newRow("an Access file of another program")
        << "fruit.mdb"
        << "de tabel Concerns, de tabel Werkgevers en de tabel KostenCategorieen ontbreken.";
}

void tst_ZemloImport::unusableLastYear() {
    QFETCH(QString, geval);
    QFETCH(QString, bericht);
    TTestDatabase nieuwBestand, oudBestand(QStringLiteral("Zemlo2023.mdb"), 2023);
    // With no file the first step returns its message as a status instead of raising an error;
    // every other case raises from SetZemloOldConnection, naming the file's path.
    if (geval == u"missing") {
        QVERIFY(QFile::remove(oudBestand.Path()));
    } else if (geval.endsWith(u".mdb")) {
        QVERIFY(QFile::remove(oudBestand.Path()));
        QVERIFY(QFile::copy(qEnvironmentVariable("ZEMLO_FIXTURE_CACHE") + u'/' + geval, oudBestand.Path()));
    } else {
        TOrvADOConnection setup;
        oudBestand.Open(setup);
        for (const QString& sql : geval.split(u';')) Exec(setup, sql);
    }
    TdmMain data;
    TOrvADOConnection& nieuw = *data.ADOConnectionZemlo;
    TOrvADOConnection oud;
    ConnectDatabase(nieuw, nieuwBestand.Path(), QString(), QStringLiteral("Share Exclusive"));
    const QStringList voor = AllRowsOf(nieuw);
    if (geval == u"missing") {
        const TConversie conversie = Converteer(data, oud, oudBestand.Directory());
        QVERIFY(!conversie.Gelukt);
        QCOMPARE(conversie.Teksten, QStringList{bericht});
    } else {
        QCOMPARE(CaughtError([&] { Converteer(data, oud, oudBestand.Directory()); }),
                 QStringLiteral("TfrmZemloImport.SetZemloOldConnection: De Zemlo2023 database \"%1\" kan niet worden "
                                "gebruikt: ")
                         .arg(oudBestand.Path()) +
                     bericht);
    }
    // Whether refused by status or by error, nothing may be written to this year's database.
    QCOMPARE(AllRowsOf(nieuw), voor);
}

// Only a folder Zemlo2023 beside the program's own that holds last year's database is proposed.
void tst_ZemloImport::proposedFolder() {
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Zemlo2024")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Zemlo2023")));
    // The program directory is set to the sibling folder Zemlo2024, with a trailing '/'.
    SetProgramDirectory(root.filePath(QStringLiteral("Zemlo2024")) + u'/');
    // Zemlo2023 exists but holds no database yet, so nothing is proposed.
    QCOMPARE(VoorgesteldeZemloMap(), QString());
    QFile database(root.filePath(QStringLiteral("Zemlo2023/Zemlo2023.mdb")));
    QVERIFY(database.open(QIODevice::WriteOnly));
    database.close();
    // Once the file exists, the folder is proposed with native separators and a trailing
    // separator.
    QCOMPARE(VoorgesteldeZemloMap(),
             QDir::toNativeSeparators(root.filePath(QStringLiteral("Zemlo2023"))) + QDir::separator());
    // Cleared so later tests do not see this directory.
    SetProgramDirectory(QString());
}

// The command line runs the window's steps: the marker of a new year's database, the three messages, and
// exit code 1 with the message when last year's database is missing.
void tst_ZemloImport::commandLine() {
    QTemporaryDir dir;
    const QString nieuw = dir.filePath(QStringLiteral("Zemlo2024.mdb"));
    // --conversie creates the new database with the marker zemlo_conversie set to 'Y' in dbparams,
    // checked below.
    QCOMPARE(RunCli({QStringLiteral("nieuwe-database"), nieuw, QStringLiteral("--conversie")}).ExitCode, 0);
    {
        TOrvADOConnection c;
        ConnectDatabase(c, nieuw, QString(), QStringLiteral("Share Exclusive"));
        QCOMPARE(RowsOf(c, QStringLiteral("SELECT param_value FROM dbparams WHERE param_cd = 'zemlo_conversie'")),
                 QStringList{QStringLiteral("Y")});
    }
    // The folder has no Zemlo2023.mdb yet, so the conversion exits with 1 and prints only the
    // missing-database message.
    const TCliRun zonder = RunCli(
        {QStringLiteral("conversie"), QStringLiteral("--db"), nieuw, QStringLiteral("--vorig-jaar"), dir.path()});
    QCOMPARE(zonder.ExitCode, 1);
    QCOMPARE(zonder.Out.trimmed(),
             QStringLiteral(
                 "U dient de programmadirectory voor Zemlo2023 aan te passen. De huidige directory is niet geldig."));
    // demo creates last year's database in the same folder, for 2023, with 3 employers, so the
    // next run has something to import.
    QCOMPARE(RunCli({QStringLiteral("demo"), dir.filePath(QStringLiteral("Zemlo2023.mdb")), QStringLiteral("--jaar"),
                     QStringLiteral("2023"), QStringLiteral("--werkgevers"), QStringLiteral("3")})
                 .ExitCode,
             0);
    const TCliRun run = RunCli(
        {QStringLiteral("conversie"), QStringLiteral("--db"), nieuw, QStringLiteral("--vorig-jaar"), dir.path()});
    QCOMPARE(run.ExitCode, 0);
    // One non-empty line per import; the demo's 3 employers are all new.
    QCOMPARE(run.Out.split(u'\n', Qt::SkipEmptyParts).size(), 3);
    QVERIFY(run.Out.contains(QStringLiteral("3 nieuwe werkgevers zijn geïmporteerd.")));
}

QTEST_GUILESS_MAIN(tst_ZemloImport)
#include "tst_ZemloImport.moc"
