// The ways an exchange ends without doing its work: an invalid link, a payroll database that cannot be
// used, and a failure at any statement of a run. Each leaves both databases exactly as they were.

#include "core/uUtils.h"
#include "exchange/QueltFixture.h"
#include "exchange/uQueltExport.h"
#include "exchange/uQueltImport.h"
#include "platform/Clock.h"
#include "platform/ProgramDirectory.h"
#include "platform/Progress.h"
#include "platform/WaitCursor.h"
#include "testlib/CaughtError.h"
#include "testlib/ScriptedPresenter.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

namespace {
// Checks that the two imports and the export end without doing their work, and leave both
// databases unchanged, in several cases: an invalid link, an unusable payroll file, a failure
// injected at any statement, a bad amount and a value too long for its column. Run picks the
// exchange by name, Bevestigd runs it confirmed while counting the questions, and PrefixVan gives
// the prefix that each function's errors carry. THooks records whether the wait cursor and the
// progress window were wound down. cleanup turns off statement failures and resets the program
// directory and the clock, so one test's setting never reaches the next.
const QString kOngeldig =
    QStringLiteral("U dient de Quelt koppeling voor Quelt2024 aanpassen. De huidige koppeling is niet geldig.");

// Any name other than the two imports gives the export, so the rows labelled "export" run
// TKostenExport.
std::unique_ptr<TQueltUitwisseling> Run(const QString& naam, TdmMain& data) {
    if (naam == u"werkgevers") return std::make_unique<TWerkgeversImport>(data);
    if (naam == u"loonsommen") return std::make_unique<TLoonsommenImport>(data);
    return std::make_unique<TKostenExport>(data);
}

// Runs it confirmed; the run itself shows nothing (the scripted presenter fails on any message).
TUitwisselingResultaat Bevestigd(const QString& naam, TdmMain& data, int* asked = nullptr) {
    const TScriptedPresenter noMessages;
    // asked counts the calls to the confirmation callback. A caller that does not count passes
    // nullptr.
    return Run(naam, data)->Uitvoeren([&] {
        if (asked) ++*asked;
        return true;
    });
}

// Uses the same fallback as Run: any other name gets the export's prefix.
QString PrefixVan(const QString& naam) {
    if (naam == u"werkgevers") return QStringLiteral("uQueltImport.ImporteerWerkgevers: ");
    if (naam == u"loonsommen") return QStringLiteral("uQueltImport.ImporteerLoonsommen: ");
    return QStringLiteral("uQueltExport.ExporteerKosten: ");
}

// A small run that reaches every statement kind: a new and two known employers, a concern, a wage sum to
// update and one to insert, four-week periods, costs of and without a concern, a former export.
void VulKleineRun(TQueltFixture& f) {
    // Concern 7 has members A and B, while D stands alone with only a provisional wage sum. B has
    // a 2 where A and D have 1, in this database and in the payroll alike.
    f.InZemlo({QStringLiteral("INSERT INTO Concerns (ConcernId, Naam) VALUES (7, 'C')"),
               QStringLiteral("INSERT INTO Werkgevers VALUES (1, '111111110L01', 'A', 1, 7, NULL, NULL)"),
               QStringLiteral("INSERT INTO Werkgevers VALUES (2, '222222220L01', 'B', 2, 7, NULL, NULL)"),
               QStringLiteral("INSERT INTO Werkgevers VALUES (4, '444444440L01', 'D', 1, NULL, NULL, NULL)"),
               QStringLiteral("INSERT INTO Loonsommen (WerkgeverId, Periode, Proforma, Bedrag) VALUES (1, 3, 0, 10), "
                              "(2, 1, 0, 5), (4, 3, 1, 7)"),
               QStringLiteral("INSERT INTO Kosten (WerkgeverId, Periode, Proforma, Bedrag, KostenTypeId) VALUES "
                              "(1, 3, 0, 100, 1), (2, 3, 0, 50, 1), (4, 2, 0, 20, 1)")});
    // Payroll employer 600 is the only one whose number the program does not hold. Employer 400
    // carries a former Werkkosten row and a deviating sum, which an export must replace.
    f.InQuelt({QueltWerkgever(100, "2024-01-01", "111111110L01", "A", "1"),
               QueltWerkgever(200, "2024-01-01", "222222220L01", "B", "2"),
               QueltWerkgever(400, "2024-01-01", "444444440L01", "D", "1"),
               QueltWerkgever(600, "2024-01-01", "666666660L01", "F", "1"), Boeking(100, 14, 30, "2024-03-04"),
               Boeking(200, 14, 40, "2024-01-10"), Boeking(400, 14, 50, "2024-03-04"),
               QStringLiteral("INSERT INTO Werkkosten (Werkgeversnummer, Periode, Bedrag) VALUES (400, 1, 9)"),
               QStringLiteral("UPDATE Werkgever SET AfwijkendeLoonsomVoorZemlo = 3 WHERE Werkgeversnummer = 400")});
}

// Records what the wait cursor and the progress seam were told.
class THooks {
public:
    // WaitDepth goes up when the cursor is shown and down when it is hidden, so 0 means every show
    // was matched by a hide. ProgressFinished keeps the Finished flag of the last progress state.
    // It starts true, so a run that never reports progress passes.
    THooks() {
        TWaitCursor::InstallHook([this](bool show) { WaitDepth += show ? 1 : -1; });
        TProgress::InstallHook([this](const TProgressState& state) { ProgressFinished = state.Finished; });
    }
    // The hooks capture this, so they are removed before the object is gone.
    ~THooks() {
        TWaitCursor::InstallHook(nullptr);
        TProgress::InstallHook(nullptr);
    }
    int WaitDepth = 0;
    bool ProgressFinished = true;
};
}

class tst_QueltFailures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::SetFixed(QDateTime(QDate(2024, 6, 1), QTime(12, 0))); }
    // Switching injection off here means that a test which stops at a failed check does not leave
    // later statements failing.
    void cleanup() {
        FailStatementExecution(0);
        SetProgramDirectory(QString());
        Clock::SetFixed(QDateTime());
    }
    void invalidLink_data();
    void invalidLink();
    void linkFoundBesideTheProgram();
    void unusablePayrollDatabase_data();
    void unusablePayrollDatabase();
    void failureAtEveryStatement_data();
    void failureAtEveryStatement();
    void badAmounts_data();
    void badAmounts();
    void tooLongForItsColumn_data();
    void tooLongForItsColumn();
};

void tst_QueltFailures::invalidLink_data() {
    QTest::addColumn<QString>("functie");
    QTest::addColumn<QString>("link");  // %1: the payroll database's folder, without its separator
    // Four kinds of invalid link for each of the three functions.
    for (const char* functie : {"werkgevers", "loonsommen", "export"}) {
        QTest::addRow("%s: not set", functie) << functie << "";
        // The folder itself, without the separator that a valid link ends in.
        QTest::addRow("%s: no trailing separator", functie) << functie << "%1";
        QTest::addRow("%s: folder without the database", functie) << functie << "%1/leeg/";
        QTest::addRow("%s: the database name is a folder", functie) << functie << "%1/map/";
    }
}

void tst_QueltFailures::invalidLink() {
    QFETCH(QString, functie);
    QFETCH(QString, link);
    // A fresh, empty program directory, so that a missing link finds no payroll program beside the
    // program.
    QTemporaryDir program;
    SetProgramDirectory(program.path());
    TQueltFixture f;
    VulKleineRun(f);
    // The folder of the fixture's working link. The invalid links are built from it.
    const QString folder = QDir(f.Koppeling()).absolutePath();
    QVERIFY(QDir(folder).mkpath(QStringLiteral("leeg")) && QDir(folder).mkpath(QStringLiteral("map/QueltX2024.mdb")));
    // An empty link removes the stored parameter. The program directory set above is then
    // searched, and it holds nothing.
    if (link.isEmpty())
        DeleteDBParam(&f.Zemlo(), QStringLiteral("QueltKoppeling"));
    else
        SaveQueltKoppeling(&f.Zemlo(), link.arg(folder));
    const QStringList before = f.AllRows();
    int asked = 0;
    const TUitwisselingResultaat resultaat = Bevestigd(functie, f.Data, &asked);
    QCOMPARE(resultaat.Status, TUitwisselingStatus::NietMogelijk);
    QCOMPARE(resultaat.Tekst, kOngeldig);
    // The link is checked before the question, so the callback is never called.
    QCOMPARE(asked, 0);
    QCOMPARE(f.AllRows(), before);
}

// Without a stored link the payroll program beside this program is linked, and the exchange uses it.
void tst_QueltFailures::linkFoundBesideTheProgram() {
    TQueltFixture f;
    VulKleineRun(f);
    DeleteDBParam(&f.Zemlo(), QStringLiteral("QueltKoppeling"));
    // An empty file with this name beside the program is enough for the link to be found.
    QFile exe(f.Koppeling() + QStringLiteral("Quelt2024.exe"));
    QVERIFY(exe.open(QIODevice::WriteOnly));
    exe.close();
    // The fixture's link folder becomes the program directory, so the link found there points to
    // the fixture's payroll database.
    SetProgramDirectory(f.Koppeling());
    const TUitwisselingResultaat resultaat = Bevestigd(QStringLiteral("werkgevers"), f.Data);
    QCOMPARE(resultaat.Status, TUitwisselingStatus::Uitgevoerd);
    // Payroll employer 600 is the only one the program lacks, hence exactly one new employer.
    QCOMPARE(resultaat.Tekst, QStringLiteral("Eén nieuw werkgever is geïmporteerd."));
    // The link found is stored, so later runs no longer need to search.
    QCOMPARE(GetDBParamValue(&f.Zemlo(), QStringLiteral("QueltKoppeling")), ProgramDirectory());
}

void tst_QueltFailures::unusablePayrollDatabase_data() {
    QTest::addColumn<QString>("functie");
    QTest::addColumn<QString>("probleem");
    // %1 in a reason stands for the file's path and is filled in at the comparison.
    QTest::addColumn<QString>("reden");  // after "De Quelt database "<file>" kan niet worden gebruikt: "
    for (const char* functie : {"werkgevers", "loonsommen", "export"}) {
        QTest::addRow("%s: read-only", functie) << functie << "readonly"
                                                << "het bestand is alleen-lezen.";
        QTest::addRow("%s: not a database", functie) << functie << "garbage"
                                                     << "het bestand is beschadigd of is geen database.";
        QTest::addRow("%s: cut short", functie) << functie << "truncated"
                                                << "het bestand is onvolledig of beschadigd.";
    }
    QTest::newRow("werkgevers: empty file") << "werkgevers"
                                            << "empty"
                                            << "het bestand is beschadigd of is geen database.";
    // An Access file is read through a copy in memory (%1: the file), and never written.
    QTest::newRow("loonsommen: a damaged Access file")
        << "loonsommen"
        << "access"
        << "Het Access-bestand \"%1\" kan niet worden gelezen: het bestand is beschadigd of is geen Access-database.";
    // Files with a name ending in .mdb are copied from the folder that ZEMLO_FIXTURE_CACHE names.
    QTest::newRow("werkgevers: an Access file of another program") << "werkgevers"
                                                                   << "node-adodb.mdb"
                                                                   << "de tabel Werkgever ontbreekt.";
    QTest::newRow("export: an Access file")
        << "export"
        << "fruit.mdb"
        << "het bestand is een Access-database, waarin dit programma niet kan schrijven.";
    // Any other problem is a set of statements, separated by ';', that run on the payroll
    // database.
    QTest::newRow("werkgevers: no employer table") << "werkgevers"
                                                   << "DROP TABLE Werkgever"
                                                   << "de tabel Werkgever ontbreekt.";
    // Two missing parts are reported together in one sentence.
    QTest::newRow("loonsommen: no booking table and no name")
        << "loonsommen"
        << "DROP TABLE BoekingsKolommen;ALTER TABLE Werkgever DROP COLUMN Naam"
        << "de kolom Naam in de tabel Werkgever en de tabel BoekingsKolommen ontbreken.";
    QTest::newRow("export: no cost table") << "export"
                                           << "DROP TABLE Werkkosten"
                                           << "de tabel Werkkosten ontbreekt.";
    QTest::newRow("export: no deviating wage sum, no change date")
        << "export"
        << "ALTER TABLE Werkgever DROP COLUMN AfwijkendeLoonsomVoorZemlo;ALTER TABLE Werkkosten DROP COLUMN WijzigDatum"
        << "de kolom AfwijkendeLoonsomVoorZemlo in de tabel Werkgever en de kolom WijzigDatum in de tabel Werkkosten "
           "ontbreken.";
}

void tst_QueltFailures::unusablePayrollDatabase() {
    QFETCH(QString, functie);
    QFETCH(QString, probleem);
    QFETCH(QString, reden);
    TQueltFixture f;
    VulKleineRun(f);
    const QString path = f.QueltPath();
    // Removing the write permissions makes the file read-only.
    if (probleem == u"readonly") {
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    } else if (probleem == u"garbage" || probleem == u"empty" || probleem == u"truncated" || probleem == u"access") {
        // The garbage case writes 4096 'x' bytes. The access case writes 20 header bytes followed
        // by 4076 zeros. Both are then cut to exactly 4096 bytes.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (probleem == u"garbage") file.write(QByteArray(4096, 'x'));
        if (probleem == u"access")
            file.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4076, '\0'));
        // The empty case is cut to 0 bytes. The truncated case keeps half the original size, for
        // example 200000 bytes becomes 100000.
        file.resize(probleem == u"empty" ? 0 : probleem == u"truncated" ? file.size() / 2 : 4096);
    } else if (probleem.endsWith(u".mdb")) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::copy(qEnvironmentVariable("ZEMLO_FIXTURE_CACHE") + u'/' + probleem, path));
    } else {
        f.InQuelt(probleem.split(u';'));
    }
    // The raw bytes are kept, so the test can prove afterwards that the file was not written at
    // all.
    QFile payroll(path);
    QVERIFY(payroll.open(QIODevice::ReadOnly));
    const QByteArray payrollBefore = payroll.readAll();
    payroll.close();
    const QStringList zemloBefore = AllRowsOf(f.Zemlo());

    int asked = 0;
    // CaughtError gives the text of the error the run throws. That text is the function's prefix,
    // the fixed sentence with the path, and the reason.
    QCOMPARE(CaughtError([&] { Bevestigd(functie, f.Data, &asked); }),
             PrefixVan(functie) + QStringLiteral("De Quelt database \"%1\" kan niet worden gebruikt: ").arg(path) +
                 reden.replace(QStringLiteral("%1"), path));
    // Unlike an invalid link, an unusable file is only detected after the question has been
    // answered.
    QCOMPARE(asked, 1);  // the question, no result
    QCOMPARE(AllRowsOf(f.Zemlo()), zemloBefore);
    QVERIFY(payroll.open(QIODevice::ReadOnly));
    QVERIFY(payroll.readAll() == payrollBefore);
    QVERIFY(!f.Data.ADOConnectionQuelt->Connected());
}

void tst_QueltFailures::failureAtEveryStatement_data() {
    QTest::addColumn<QString>("functie");
    for (const char* functie : {"werkgevers", "loonsommen", "export"}) QTest::newRow(functie) << functie;
}

// The run is counted once, then each of its statement executions fails in turn: the error reaches the
// caller with the function's prefix, no result is reported, the cursor and progress window are done with,
// and both databases hold exactly what they held before.
void tst_QueltFailures::failureAtEveryStatement() {
    QFETCH(QString, functie);
    // These are filled inside a block whose fixture is gone before the loop starts.
    qint64 executions = 0;
    QStringList after;
    {
        TQueltFixture f;
        VulKleineRun(f);
        const QStringList before = f.AllRows();
        // ExecutedStatements counts statement executions, so the difference is the number of
        // executions a complete run takes.
        const qint64 start = ExecutedStatements();
        QCOMPARE(Bevestigd(functie, f.Data).Status, TUitwisselingStatus::Uitgevoerd);
        executions = ExecutedStatements() - start;
        // Each fixture has a folder of its own, so the link text is masked before rows from
        // different fixtures are compared.
        after = f.AllRows().replaceInStrings(f.Koppeling(), QStringLiteral("<link>"));
        // The run must change something. Otherwise the unchanged databases in the loop would prove
        // nothing.
        QVERIFY(f.AllRows() != before);
    }
    QVERIFY(executions > 10);
    // Execution n fails in the n-th rerun, so every statement of the run is made to fail once.
    for (int n = 1; n <= executions; ++n) {
        TQueltFixture f;
        VulKleineRun(f);
        const QStringList before = f.AllRows();
        // Created for each rerun, so the cursor depth and progress flag belong to this rerun only.
        const THooks hooks;
        FailStatementExecution(n);
        const QString error = CaughtError([&] { Bevestigd(functie, f.Data); });
        // Switched off at once, so the checks below and the next fixture run normally.
        FailStatementExecution(0);
        QVERIFY2(error.startsWith(PrefixVan(functie)) && error.endsWith(QStringLiteral("Injected failure")),
                 qPrintable(QStringLiteral("execution %1: %2").arg(n).arg(error)));
        QCOMPARE(hooks.WaitDepth, 0);
        QVERIFY(hooks.ProgressFinished);
        // The program's database must not be left inside an open transaction.
        QVERIFY(!f.Zemlo().InTransaction());
        QVERIFY(!f.Data.ADOConnectionQuelt->Connected());
        const QStringList now = f.AllRows();
        // On a change, the message names which execution was failed.
        if (now != before)
            QFAIL(qPrintable(QStringLiteral("execution %1 of %2 changed the databases").arg(n).arg(executions)));
    }
    // Without a failure the same run still gives the same result.
    TQueltFixture f;
    // A fresh fixture must reach the very rows the first run gave, so the injection left nothing
    // behind.
    VulKleineRun(f);
    QCOMPARE(Bevestigd(functie, f.Data).Status, TUitwisselingStatus::Uitgevoerd);
    QCOMPARE(f.AllRows().replaceInStrings(f.Koppeling(), QStringLiteral("<link>")), after);
}

void tst_QueltFailures::badAmounts_data() {
    QTest::addColumn<QStringList>("quelt");  // besides employer 10 with a booking of 100 in February
    QTest::addColumn<QString>("fout");       // after the run's prefixes; empty: the run imports
    QTest::addColumn<QString>("januari");    // the January wage sum then (500 before)
    // Arguments in order: payroll employer, column, raw SQL amount and booking date.
    const QString boeking = QStringLiteral("INSERT INTO BoekingsKolommen (Werkgeversnummer, Kolomboeking, KolomBedrag, "
                                           "Boekingsdatum) VALUES (%1, %2, %3, '%4')");
    // A single booking in column 14, dated 31 January 2024, with the raw value given, so quoted
    // text and NULL go in as they stand.
    const auto januari = [&](const char* bedrag) {
        return QStringList{boeking.arg(10).arg(14).arg(QLatin1String(bedrag), "2024-01-31 08:00:00")};
    };
    const QString lead = QStringLiteral(
        "Quelt-werkgever 10 \"Een\" (loonheffingennummer 222222220L01): de boeking van 31-01-2024 heeft ");
    // The range uses Dutch formatting, with points for thousands and a comma for decimals.
    const QString bereik =
        QStringLiteral("; het programma kan alleen bedragen van -99.999.999,99 tot en met 999.999.999,99 tonen.");
    const QString niets = QStringLiteral(" De loonsommen zijn niet geïmporteerd.");
    QTest::newRow("text") << januari("'abc'") << lead + "als bedrag \"abc\"; dat is geen getal." + niets << "";
    QTest::newRow("NaN as text") << januari("'NaN'") << lead + "als bedrag \"NaN\"; dat is geen getal." + niets << "";
    QTest::newRow("empty") << januari("NULL") << lead + "geen bedrag (leeg)." + niets << "";
    QTest::newRow("empty text") << januari("' '") << lead + "geen bedrag (leeg)." + niets << "";
    QTest::newRow("1.7e308") << januari("1.7e308") << lead + "als bedrag 1,7E+308" + bereik + niets << "";
    QTest::newRow("-1.7e308") << januari("-1.7e308") << lead + "als bedrag -1,7E+308" + bereik + niets << "";
    QTest::newRow("infinite") << januari("1e999") << lead + "als bedrag oneindig" + bereik + niets << "";
    // The exact upper bound is accepted. The January sum becomes 999999999.99 instead of 500.
    QTest::newRow("the largest amount") << januari("999999999.99") << ""
                                        << "999999999.99";
    // One cent above the upper bound is refused. The same holds one cent below the lower bound.
    QTest::newRow("a cent more") << januari("1000000000.00") << lead + "als bedrag 1.000.000.000,00" + bereik + niets
                                 << "";
    QTest::newRow("the smallest amount") << januari("-99999999.99") << ""
                                         << "-99999999.99";
    QTest::newRow("a cent less") << januari("-100000000.00") << lead + "als bedrag -100.000.000,00" + bereik + niets
                                 << "";
    // Each booking is within range on its own, but 600000000 + 400000000 = 1000000000 for January
    // goes over it. The message then names the period and its total.
    QTest::newRow("a sum beyond the largest amount")
        << (januari("600000000") + januari("400000000"))
        << "Quelt-werkgever 10 \"Een\" (loonheffingennummer 222222220L01): de loonsom over de periode Januari "
           "(01-01-2024 tot en met 31-01-2024) komt op 1.000.000.000,00" +
               bereik + niets
        << "";
    // None of these bookings counts for a wage sum, so their bad values cause no error. With no
    // booking left for January, its sum stays at 500.
    QTest::newRow("a bad amount that counts for no wage sum: another column, another year, an unknown employer")
        << QStringList{boeking.arg(10).arg(13).arg(QLatin1String("'abc'"), "2024-01-10 00:00:00"),
                       boeking.arg(10).arg(14).arg(QLatin1String("NULL"), "2023-12-31 23:00:00"),
                       QueltWerkgever(30, "2024-01-01", "999999990L01", "Onbekend", "1"),
                       boeking.arg(30).arg(14).arg(QLatin1String("'abc'"), "2024-01-10 00:00:00")}
        << ""
        << "500";
}

// A booking that is no amount, or a wage sum the numeric edit cannot show, refuses the run with a message
// naming the payroll employer, the date and the value; neither database changes.
void tst_QueltFailures::badAmounts() {
    QFETCH(QStringList, quelt);
    QFETCH(QString, fout);
    QFETCH(QString, januari);
    TQueltFixture f;
    // Employer 1 holds 500 for January and 600 for February before the run.
    f.InZemlo({QStringLiteral("INSERT INTO Werkgevers VALUES (1, '222222220L01', 'Een', 1, NULL, NULL, NULL)"),
               QStringLiteral("INSERT INTO Loonsommen (WerkgeverId, Periode, Proforma, Bedrag) VALUES (1, 1, 0, 500), "
                              "(1, 2, 0, 600)")});
    // The February booking of 100 replaces February's 600 in every run that succeeds.
    f.InQuelt(
        QStringList{QueltWerkgever(10, "2024-01-01", "222222220L01", "Een", "1"), Boeking(10, 14, 100, "2024-02-05")} +
        quelt);
    const QStringList before = f.AllRows();
    if (!fout.isEmpty()) {
        // Errors about an amount carry a second prefix, for the step that updates the sums per
        // period.
        QCOMPARE(CaughtError([&] { Bevestigd(QStringLiteral("loonsommen"), f.Data); }),
                 PrefixVan(QStringLiteral("loonsommen")) + QStringLiteral("LoonsommenBijwerkenPerTijdvakNummer: ") +
                     fout);
        QCOMPARE(f.AllRows(), before);
        return;
    }
    QCOMPARE(Bevestigd(QStringLiteral("loonsommen"), f.Data).Tekst, QStringLiteral("Loonsommen zijn geïmporteerd."));
    QCOMPARE(f.ZemloRows(QStringLiteral("SELECT Periode, Bedrag FROM Loonsommen ORDER BY Periode")),
             (QStringList{QStringLiteral("1|") + januari, QStringLiteral("2|100")}));
}

void tst_QueltFailures::tooLongForItsColumn_data() {
    QTest::addColumn<QString>("lhnr");  // of a second new payroll employer, after one that fits
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("fout");  // empty: both are imported
    // The name column holds at most 100 characters and the number column at most 20.
    const QString a100 = QString(100, u'a');
    QTest::newRow("name as long as its column") << "333333330L01" << a100 << "";
    // The 101-character value is quoted as its first 50 characters followed by "...". The
    // 21-character number in the next row is quoted in full.
    QTest::newRow("name a character longer")
        << "333333330L01" << a100 + u'b'
        << "Quelt-werkgever met loonheffingennummer 333333330L01: de waarde \"" + QString(50, u'a') +
               "...\" is 101 tekens lang; in de kolom Naam van de tabel Werkgevers passen ten hoogste 100 tekens.";
    QTest::newRow("number as long as its column") << "33333333001234567890"
                                                  << "Drie"
                                                  << "";
    QTest::newRow("number a character longer")
        << "333333330012345678901"
        << "Drie"
        << "Quelt-werkgever met loonheffingennummer 333333330012345678901: de waarde \"333333330012345678901\" is 21 "
           "tekens lang; in de kolom Loonheffingennummer van de tabel Werkgevers passen ten hoogste 20 tekens.";
    // The program already holds this number, so the name that is too long is not written and no
    // error follows.
    QTest::newRow("a number the program holds is not written") << "111111110L01" << a100 + u'b' << "";
}

// A value longer than its column ends the employer import with the error; nothing is stored.
void tst_QueltFailures::tooLongForItsColumn() {
    QFETCH(QString, lhnr);
    QFETCH(QString, naam);
    QFETCH(QString, fout);
    TQueltFixture f;
    f.InZemlo({QStringLiteral("INSERT INTO Werkgevers VALUES (1, '111111110L01', 'Een', 1, NULL, NULL, NULL)")});
    // Payroll employer 20 is new and fits its columns. Employer 30 is inserted raw, with the
    // number and name of the row.
    f.InQuelt({QueltWerkgever(20, "2024-01-01", "222222220L01", "Twee", "1"),
               QStringLiteral("INSERT INTO Werkgever (Werkgeversnummer, Ingangsdatum, Loonbelastingnummer, Naam, "
                              "Bericht_TijdvakSoort) VALUES (30, '2024-01-01 00:00:00', '%1', '%2', 1)")
                   .arg(lhnr, naam)});
    const QStringList before = f.AllRows();
    if (!fout.isEmpty()) {
        QCOMPARE(CaughtError([&] { Bevestigd(QStringLiteral("werkgevers"), f.Data); }),
                 PrefixVan(QStringLiteral("werkgevers")) + fout);
        // Not even employer 20, which fits, is stored.
        QCOMPARE(f.AllRows(), before);
        return;
    }
    Bevestigd(QStringLiteral("werkgevers"), f.Data);
    QStringList expected{QStringLiteral("111111110L01|Een"), QStringLiteral("222222220L01|Twee")};
    // In the row whose number the program already holds, no third employer is added.
    if (lhnr != u"111111110L01") expected.append(lhnr + u'|' + naam);
    QCOMPARE(f.ZemloRows(QStringLiteral("SELECT Loonheffingennummer, Naam FROM Werkgevers ORDER BY WerkgeverId")),
             expected);
}

QTEST_GUILESS_MAIN(tst_QueltFailures)
#include "tst_QueltFailures.moc"
