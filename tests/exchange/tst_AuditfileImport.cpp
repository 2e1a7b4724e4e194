// Cost entries from an XML Auditfile Financieel: which bookings become which entries, what is left out,
// which employer is proposed, what a second import replaces, and files that cannot be read.

#include "binding/OrvADOConnection.h"
#include "core/uBelastingjaar.h"
#include "core/uUtils.h"
#include "exchange/AuditfileFixture.h"
#include "exchange/uAuditfileImport.h"
#include "platform/Clock.h"
#include "platform/SqliteEngine.h"
#include "testlib/TestDatabase.h"

#include <QFile>
#include <QTest>

namespace {
// Runs the query on the connection's raw handle and returns one string per row, with the fields
// joined by '|'. A database NULL becomes the text NULL, so it differs from an empty string. For
// example, a row with period 3, account 4425, type 1, amount 10 and proforma 0 reads
// "3|4425|1|10|0".
QStringList Rijen(TOrvADOConnection& c, const QString& sql) {
    QStringList rijen;
    TSqliteStatement s(c.Handle(), sql);
    while (s.Step()) {
        QStringList velden;
        for (int i = 0; i < s.ColumnCount(); ++i)
            velden << (s.ColumnValue(i).isNull() ? QStringLiteral("NULL") : s.ColumnValue(i).toString());
        rijen << velden.join(u'|');
    }
    return rijen;
}

// The LEFT JOIN keeps entries whose category is missing; they show NULL as the account. The column
// order matches the expected strings in the tests. Ordering by KostenId last puts an entry typed
// in by hand before imported ones with the same period and account.
const QString kKosten = QStringLiteral(
    "SELECT K.Periode, KC.Grootboekrekening, K.KostenTypeId, K.Bedrag, K.Proforma FROM Kosten K LEFT JOIN "
    "Kostencategorieen KC ON KC.KostencategorieId = K.KostenCategorieId ORDER BY K.Periode, KC.Grootboekrekening, K.KostenId");
}

// Each test, and each data row, gets a fresh database from init and loses it in cleanup. Voorstel
// runs an import whose confirmation is declined and returns what it would do; Importeer runs an
// import to completion.
class tst_AuditfileImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void regels_data();
    void regels();
    void werkgever_data();
    void werkgever();
    void opnieuwImporteren();
    void foutLaatAllesZoals();
    void onleesbaar_data();
    void onleesbaar();
    void ouderDatabaseKrijgtDeTabel();

private:
    TAuditfileVoorstel Voorstel(const QByteArray& inhoud, qint64 werkgever, TUitwisselingStatus* status = nullptr);
    TUitwisselingResultaat Importeer(const QByteArray& inhoud, qint64 werkgever = -1,
                                     const QString& naam = "audit.xaf");

    // Owns the test database. FZemlo must be closed before this is reset, which is the order
    // cleanup keeps.
    std::unique_ptr<TTestDatabase> FDb;
    TOrvADOConnection FZemlo;
    // Lives as long as the test object, so files written by earlier tests stay in the same
    // directory and equal names overwrite them.
    QTemporaryDir FDir;
    // Ids of the monthly and the four-weekly employer inserted in init, read back because the
    // database assigns them.
    qint64 FMaand = 0, FVierWeken = 0;
};

void tst_AuditfileImport::init() {
    // A fixed clock makes the recorded import time predictable: opnieuwImporteren expects exactly
    // 2025-02-01 09:00:00.
    Clock::SetFixed(QDateTime(QDate(2025, 2, 1), QTime(9, 0)));
    FDb = std::make_unique<TTestDatabase>();
    FDb->Open(FZemlo);
    // Reimbursement type 5 allows types 2 and 3 (the lowest is taken), type 6 allows none.
    for (const char* sql :
         {"INSERT INTO Vergoedingtypen VALUES (5, 'Twee en drie'), (6, 'Geen')",
          "INSERT INTO VergoedingKosten VALUES (5, 3), (5, 2)",
          "INSERT INTO Kostencategorieen (Omschrijving, VergoedingtypeId, Grootboekrekening) VALUES "
          "('Laagste type', 5, 'Kst-A'), ('Zonder type', 6, '4998')",
          "INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak) VALUES ('123456782L01', 'Maand', 1), "
          "('111111110L01', 'Vier weken', 2)"})
        Exec(FZemlo, QString::fromLatin1(sql));
    // Looked up by payroll tax number after the insert, since the ids come from the database.
    FMaand = GetZemloWerkgeverId(&FZemlo, QStringLiteral("123456782L01"));
    FVierWeken = GetZemloWerkgeverId(&FZemlo, QStringLiteral("111111110L01"));
}

// Closes the connection before the database is destroyed, then undoes the fixed clock and the tax
// year that regels sets, so the next test starts from the defaults.
void tst_AuditfileImport::cleanup() {
    FZemlo.Close();
    FDb.reset();
    Clock::SetFixed(QDateTime());
    Belastingjaar::Stel(kJaarZonderVastlegging);
}

// The default employer -1 leaves the choice to the import, which then derives it from the file's
// VAT number, as werkgever checks.
TUitwisselingResultaat tst_AuditfileImport::Importeer(const QByteArray& inhoud, qint64 werkgever, const QString& naam) {
    TAuditfileImport run(FZemlo, Schrijf(FDir, inhoud, naam), werkgever);
    return run.Uitvoeren();
}

TAuditfileVoorstel tst_AuditfileImport::Voorstel(const QByteArray& inhoud, qint64 werkgever,
                                                 TUitwisselingStatus* status) {
    TAuditfileImport run(FZemlo, Schrijf(FDir, inhoud), werkgever);
    // The callback declines the confirmation. The run therefore ends NietBevestigd and writes
    // nothing, while run.Voorstel() still holds the computed proposal, including the counts and
    // reasons.
    const TUitwisselingResultaat r = run.Uitvoeren([] { return false; });
    if (status) *status = r.Status;
    return run.Voorstel();
}

// Each row sets the tax year and whether the four-week employer is used, then lists the expected
// entries and the omitted groups in the order the proposal gives them.
void tst_AuditfileImport::regels_data() {
    QTest::addColumn<QByteArray>("inhoud");
    QTest::addColumn<bool>("vierWeken");
    QTest::addColumn<int>("jaar");
    QTest::addColumn<QStringList>("regels");      // period|category|cost type|cents|bookings
    QTest::addColumn<QStringList>("weggelaten");  // reason|account|description|bookings|cents

    // 100.00 debit minus 30.5 credit plus 0.01 with a lower-case d gives 69.51, so 6951 cents from
    // three bookings, all in March, period 3.
    QTest::newRow("debit plus, credit minus; one entry per period")
        << Auditfile(Transactie("2024-03-10", Regel("4425", "", "100.00", "D") + Regel("4425", "", "30.5", "C")) +
                     Transactie("2024-03-31", Regel("4425", "", "0.01", "d")))
               .toUtf8()
        << false << 2024 << QStringList{"3|Kerstpakket|1|6951|3"} << QStringList{};
    // The first line is booked in January, but its effDate of 1 February puts 1000 cents in period
    // 2. The hand-written second line has an empty effDate element, which Regel would omit, so it
    // falls back to the January trDt: period 1, 500 cents.
    QTest::newRow("effDate before trDt; an empty effDate falls back")
        << Auditfile(Transactie("2024-01-31", Regel("4425", "2024-02-01", "10.00", "D") +
                                                  "<trLine><accID>4425</accID><effDate/><amnt>5.00</amnt>"
                                                  "<amntTp>D</amntTp></trLine>"))
               .toUtf8()
        << false << 2024 << QStringList{"1|Kerstpakket|1|500|1", "2|Kerstpakket|1|1000|1"} << QStringList{};
    // Both dates outside 2024 form one omitted group with reason 3 and two bookings: +1.00 debit
    // and -4.00 credit give -300 cents. The 1 January and 31 December lines fall in periods 1 and
    // 12.
    QTest::newRow("year borders, month employer")
        << Auditfile(Transactie("2024-06-01", Regel("4425", "2023-12-31", "1.00", "D") +
                                                  Regel("4425", "2024-01-01", "2.00", "D") +
                                                  Regel("4425", "2024-12-31", "3.00", "D") +
                                                  Regel("4425", "2025-01-01", "4.00", "C")))
               .toUtf8()
        << false << 2024 << QStringList{"1|Kerstpakket|1|200|1", "12|Kerstpakket|1|300|1"}
        << QStringList{"3|4425|Kerstpakket|2|-300"};
    // 28 January is still period 1 and 29 January starts period 2. 29 and 31 December both land in
    // period 13: 400 + 800 = 1200 cents from two bookings.
    QTest::newRow("four-week employer: borders and the days after the last period")
        << Auditfile(Transactie("2024-01-28", Regel("4425", "", "1.00", "D")) +
                     Transactie("2024-01-29", Regel("4425", "", "2.00", "D")) +
                     Transactie("2024-12-29", Regel("4425", "", "4.00", "D")) +
                     Transactie("2024-12-31", Regel("4425", "", "8.00", "D")))
               .toUtf8()
        << true << 2024 << QStringList{"1|Kerstpakket|1|100|1", "2|Kerstpakket|1|200|1", "13|Kerstpakket|1|1200|2"}
        << QStringList{};
    // " 4310 " is trimmed and matches an account shared by two categories, whose names are both
    // listed; that is reason 1. 1000 is the file's own Kas account and no cost category, reason 0,
    // and it carries the file's account description. " kst-a " matches 'Kst-A' regardless of case
    // and gets cost type 2, the lowest of types 2 and 3 allowed by reimbursement type 5.
    QTest::newRow("shared and unknown accounts are left out; accounts trimmed, any case")
        << Auditfile(Transactie("2024-05-05", Regel(" 4310 ", "", "20.00", "D") + Regel("1000", "", "20.00", "C") +
                                                  Regel(" kst-a ", "", "7.00", "D")))
               .toUtf8()
        << false << 2024 << QStringList{"5|Laagste type|2|700|1"}
        << QStringList{"0|1000|Kas|1|-2000",
                       "1|4310|Reiskostenvergoeding boven 0,23 per km, Reiskostenvergoeding tot 0,23 per km|1|2000"};
    // 4990 has a single allowed cost type, 4, and 4950 has several, of which type 1 is taken. 4998
    // belongs to reimbursement type 6, which allows none, so it is left out with reason 2 and an
    // empty description. The expected entries are not in the order of the input lines.
    QTest::newRow("cost type: the only one, type 1 of several, none")
        << Auditfile(Transactie("2024-07-01", Regel("4990", "", "1.00", "D") + Regel("4950", "", "2.00", "D") +
                                                  Regel("4998", "", "3.00", "D")))
               .toUtf8()
        << false << 2024 << QStringList{"7|Mobiele telefoon|1|200|1", "7|Voorgeschoten zakelijke uitgaven|4|100|1"}
        << QStringList{"2|4998||1|300"};
    // The fixture's own 38-character UTF-8 declaration is cut off with mid(38) and replaced by an
    // ISO-8859-1 one, and toLatin1 encodes é to match it. The unknown extra and vat elements are
    // ignored, and 12.345 becomes 1235 cents.
    QTest::newRow("version 3.1, ISO-8859-1, unknown and empty elements")
        << (QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") +
            Auditfile(Transactie("2024-08-08", "<trLine><nr/><accID>4425</accID><docRef/><effDate/>"
                                               "<desc>Kerstpakket café</desc><extra><x>1</x></extra>"
                                               "<amnt>12.345</amnt><amntTp>D</amntTp><vat><vatID>1</vatID>"
                                               "</vat></trLine>"),
                      k31)
                .mid(38))
               .toLatin1()
        << false << 2024 << QStringList{"8|Kerstpakket|1|1235|1"} << QStringList{};
    // A UTF-8 byte-order mark before the declaration must not stop the file from being read.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") +
                                            Auditfile(Transactie("2024-09-09", Regel("4425", "", "1.00", "D"))).toUtf8()
                                     << false << 2024 << QStringList{"9|Kerstpakket|1|100|1"} << QStringList{};
    // Other years: 2026's first period begins in the December before, which is outside the year; 2027's begins
    // on 4 January, and the days before it are the first period's.
    QTest::newRow("four-week employer in 2026")
        << Auditfile(Transactie("2025-12-30", Regel("4425", "", "1.00", "D")) +
                     Transactie("2026-01-01", Regel("4425", "", "2.00", "D")) +
                     Transactie("2026-01-26", Regel("4425", "", "4.00", "D")) +
                     Transactie("2026-12-27", Regel("4425", "", "8.00", "D")) +
                     Transactie("2026-12-31", Regel("4425", "", "16.00", "D")))
               .toUtf8()
        << true << 2026 << QStringList{"1|Kerstpakket|1|200|1", "2|Kerstpakket|1|400|1", "13|Kerstpakket|1|2400|2"}
        << QStringList{"3|4425|Kerstpakket|1|100"};
    // 3 and 4 January both count for period 1: 100 + 200 = 300 cents from two bookings. 31
    // December is period 13.
    QTest::newRow("four-week employer in 2027")
        << Auditfile(Transactie("2027-01-03", Regel("4425", "", "1.00", "D")) +
                     Transactie("2027-01-04", Regel("4425", "", "2.00", "D")) +
                     Transactie("2027-12-31", Regel("4425", "", "4.00", "D")))
               .toUtf8()
        << true << 2027 << QStringList{"1|Kerstpakket|1|300|2", "13|Kerstpakket|1|400|1"} << QStringList{};
}

// Sets the tax year before the run, because period boundaries depend on it. Then it formats the
// proposal's entries and omissions in the same field order as the data columns. The two-argument
// arg fills the account and the description at once.
void tst_AuditfileImport::regels() {
    QFETCH(QByteArray, inhoud);
    QFETCH(bool, vierWeken);
    QFETCH(int, jaar);
    QFETCH(QStringList, regels);
    QFETCH(QStringList, weggelaten);
    Belastingjaar::Stel(jaar);
    TUitwisselingStatus status;
    const TAuditfileVoorstel v = Voorstel(inhoud, vierWeken ? FVierWeken : FMaand, &status);
    QCOMPARE(status, TUitwisselingStatus::NietBevestigd);
    QStringList gekregen;
    for (const TAuditfileKostenregel& r : v.Regels)
        gekregen << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(r.Periode)
                        .arg(r.Categorie)
                        .arg(r.KostenTypeId)
                        .arg(r.Centen)
                        .arg(r.Aantal);
    QCOMPARE(gekregen, regels);
    gekregen.clear();
    for (const TAuditfileWeglating& w : v.Weggelaten)
        gekregen << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(int(w.Reden))
                        .arg(w.Rekening, w.Omschrijving)
                        .arg(w.Aantal)
                        .arg(w.Centen);
    QCOMPARE(gekregen, weggelaten);
    // A declined confirmation must leave the cost table empty.
    QCOMPARE(Rijen(FZemlo, kKosten), QStringList());
}

// The third column holds either the employer's name, Maand, for a success, or the reason that
// follows the fixed error prefix.
void tst_AuditfileImport::werkgever_data() {
    QTest::addColumn<QString>("fiscaal");
    QTest::addColumn<QString>("extra");     // another employer
    QTest::addColumn<QString>("verwacht");  // the employer's name, or the reason
    QTest::newRow("exactly one") << "NL123456782B01"
                                 << ""
                                 << "Maand";
    // Blanks, points and case are dropped before matching, so the nine digits 123456782 still find
    // 123456782L01.
    QTest::newRow("blanks, points, lower case") << " nl 1234.56.782 b01"
                                                << ""
                                                << "Maand";
    QTest::newRow("none begins with it") << "NL999999999B01"
                                         << ""
                                         << "geen werkgever heeft een loonheffingennummer dat begint met 999999999.";
    // The extra employer 123456782L02 begins with the same nine digits, so two employers match and
    // the import refuses, naming the count.
    QTest::newRow("two begin with it") << "NL123456782B01"
                                       << "123456782L02"
                                       << "2 werkgevers hebben een loonheffingennummer dat begint met 123456782.";
    QTest::newRow("not a Dutch VAT number")
        << "BE0123456789"
        << ""
        << "het fiscaal nummer \"BE0123456789\" van de auditfile heeft niet de vorm NL123456789B01.";
    QTest::newRow("absent") << ""
                            << ""
                            << "de auditfile bevat geen fiscaal nummer (taxRegIdent).";
}

void tst_AuditfileImport::werkgever() {
    QFETCH(QString, fiscaal);
    QFETCH(QString, extra);
    QFETCH(QString, verwacht);
    // The second employer exists only for this row, since init builds a new database for every
    // row.
    if (!extra.isEmpty())
        Exec(FZemlo, QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak) VALUES "
                                    "('%1', 'Tweede', 1)")
                         .arg(extra));
    const QByteArray inhoud =
        Auditfile(Transactie("2024-03-10", Regel("4425", "", "1.00", "D")), k32, "A", fiscaal).toUtf8();
    const TUitwisselingResultaat r = Importeer(inhoud);
    if (verwacht == QLatin1String("Maand")) {
        // A successful import books the single March line for the monthly employer in period 3.
        QCOMPARE(r.Status, TUitwisselingStatus::Uitgevoerd);
        QCOMPARE(Rijen(FZemlo, QStringLiteral("SELECT WerkgeverId, Periode FROM Kosten")),
                 QStringList{QStringLiteral("%1|3").arg(FMaand)});
    } else {
        QCOMPARE(r.Status, TUitwisselingStatus::NietMogelijk);
        QCOMPARE(r.Tekst, QStringLiteral("De werkgever kan niet worden bepaald: ") + verwacht);
        QCOMPARE(Rijen(FZemlo, kKosten), QStringList());
    }
    // The user's choice wins; a VAT number of another employer is pointed out.
    const TAuditfileVoorstel v = Voorstel(inhoud, FVierWeken);
    QCOMPARE(v.WerkgeverId, FVierWeken);
    QCOMPARE(v.Opmerking.isEmpty(), verwacht != QLatin1String("Maand"));
}

void tst_AuditfileImport::opnieuwImporteren() {
    // An entry typed in by hand for account 4425, period 3, amount 99. It has no import record and
    // must survive every re-import.
    Exec(FZemlo, QStringLiteral("INSERT INTO Kosten (WerkgeverId, KostenCategorieId, Periode, Proforma, Bedrag, "
                                "KostenTypeId) SELECT %1, KostencategorieId, 3, False, 99, 1 FROM Kostencategorieen "
                                "WHERE Grootboekrekening = '4425'")
                     .arg(FMaand));
    const QString maart = Transactie("2024-03-10", Regel("4425", "", "10.00", "D"));
    const QString april = Transactie("2024-04-10", Regel("4950", "", "20.00", "D"));
    // The first import of ADM1 books March on 4425 and April on 4950 next to the typed entry.
    QCOMPARE(Importeer(Auditfile(maart + april).toUtf8()).Status, TUitwisselingStatus::Uitgevoerd);
    const QStringList typed{QStringLiteral("3|4425|1|99|0")};
    QCOMPARE(Rijen(FZemlo, kKosten), (typed + QStringList{"3|4425|1|10|0", "4|4950|1|20|0"}));

    // The same administration once more, one transaction less: its entries replaced, the typed one kept.
    QCOMPARE(Voorstel(Auditfile(maart).toUtf8(), FMaand).Vervangen, 2);
    QCOMPARE(Importeer(Auditfile(maart).toUtf8()).Status, TUitwisselingStatus::Uitgevoerd);
    QCOMPARE(Rijen(FZemlo, kKosten), typed + QStringList{"3|4425|1|10|0"});

    // Another administration, and the same one for another year, add to it.
    QCOMPARE(Importeer(Auditfile(april, k32, "ADM2").toUtf8(), -1, "ander.xaf").Status,
             TUitwisselingStatus::Uitgevoerd);
    // Only a proposal: it reports the one ADM2 entry, April, as replaceable, and because it is
    // declined the table does not change.
    QCOMPARE(Voorstel(Auditfile(maart, k32, "ADM2").toUtf8(), FMaand).Vervangen, 1);
    QCOMPARE(Rijen(FZemlo, kKosten), (typed + QStringList{"3|4425|1|10|0", "4|4950|1|20|0"}));
    // One import record per administration, holding the book year, the bare file name and the
    // fixed clock time.
    QCOMPARE(Rijen(FZemlo, QStringLiteral("SELECT Administratie, Boekjaar, Bestand, ImportDatum FROM AuditfileKosten "
                                          "ORDER BY Administratie")),
             (QStringList{"ADM1|2024|audit.xaf|2025-02-01 09:00:00", "ADM2|2024|ander.xaf|2025-02-01 09:00:00"}));
}

// Counts the statements the second import executes, then makes each of them fail in turn. Every
// failure must leave the database exactly as it was before that import.
void tst_AuditfileImport::foutLaatAllesZoals() {
    const QByteArray eerste = Auditfile(Transactie("2024-03-10", Regel("4425", "", "10.00", "D"))).toUtf8();
    const QByteArray tweede =
        Auditfile(Transactie("2024-05-10", Regel("4425", "", "1.00", "D") + Regel("4950", "", "2.00", "D"))).toUtf8();
    // The second import of ADM1 replaces the first one's entries, so the first is imported again
    // below to restore the baseline that each failing run is compared with.
    QCOMPARE(Importeer(eerste).Status, TUitwisselingStatus::Uitgevoerd);
    const qint64 begin = ExecutedStatements();
    QCOMPARE(Importeer(tweede).Status, TUitwisselingStatus::Uitgevoerd);
    const int aantal = int(ExecutedStatements() - begin);
    // At least eight statements, so the loop exercises more than a trivial path.
    QVERIFY(aantal >= 8);
    QCOMPARE(Importeer(eerste).Status, TUitwisselingStatus::Uitgevoerd);
    const QString herkomst = QStringLiteral("SELECT WerkgeverId, Administratie, Bestand FROM AuditfileKosten");
    const QStringList voor = Rijen(FZemlo, kKosten) + Rijen(FZemlo, herkomst);
    // Each statement of the second import in turn fails: nothing of it stays.
    for (int n = 1; n <= aantal; ++n) {
        // Makes statement n of the next run fail. It is set back to 0 before the comparison
        // queries run.
        FailStatementExecution(n);
        // A failed statement surfaces as an EOrvError thrown out of the run, not as a status.
        QVERIFY_THROWS_EXCEPTION(EOrvError, Importeer(tweede));
        FailStatementExecution(0);
        QCOMPARE(Rijen(FZemlo, kKosten) + Rijen(FZemlo, herkomst), voor);
    }
}

void tst_AuditfileImport::onleesbaar_data() {
    QTest::addColumn<QByteArray>("inhoud");
    QTest::addColumn<QString>("waarom");
    const QByteArray goed = Auditfile(Transactie("2024-03-10", Regel("4425", "", "10.00", "D"))).toUtf8();
    QTest::newRow("truncated") << goed.left(goed.indexOf("</trLine>")) << "is onvolledig: het houdt op in regel 7";
    QTest::newRow("not XML") << QByteArray("Datum;Rekening;Bedrag\n2024-01-01;4425;10\n")
                             << "is geen geldig XML-bestand (regel 1, kolom 1)";
    QTest::newRow("empty") << QByteArray() << "is leeg";
    // A complete file without transactions whose namespace is only changed to 3.0.
    QTest::newRow("other namespace") << QString(Auditfile("")).replace(k32, "http://www.auditfiles.nl/XAF/3.0").toUtf8()
                                     << "is geen XML Auditfile Financieel versie 3.1 of 3.2";
    QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><factuur/>")
                               << "is geen XML Auditfile Financieel versie 3.1 of 3.2";
    // Entities are never expanded: a billion of them in the company name is refused where it stands.
    QString bom = QStringLiteral("<!DOCTYPE auditfile [<!ENTITY l0 \"lol\">");
    // Each of the nine levels repeats the previous entity ten times.
    for (int i = 1; i <= 9; ++i)
        bom += QStringLiteral("<!ENTITY l%1 \"%2\">").arg(i).arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10));
    QTest::newRow("entity expansion")
        << QString(Auditfile("")).replace("?>\n", "?>" + bom + "]>\n").replace("Bakkerij Test BV", "&l9;").toUtf8()
        << "is geen geldig XML-bestand (regel 4, kolom 60)";
    // A decimal comma is refused, and the message quotes the value and its line.
    QTest::newRow("amount with a comma")
        << Auditfile(Transactie("2024-03-10", Regel("4425", "", "10,00", "D"))).toUtf8()
        << "kan niet worden gelezen: in regel 7 staat \"10,00\" als bedrag";
    // An empty trDt together with an omitted effDate leaves no date. The error comes even though
    // account 1000 would have been left out anyway, so the date is checked before accounts are
    // matched.
    QTest::newRow("no date") << Auditfile(Transactie("", Regel("1000", "", "10.00", "D"))).toUtf8()
                             << "kan niet worden gelezen: de boeking in regel 7 heeft geen datum";
    QTest::newRow("debit or credit unknown")
        << Auditfile(Transactie("2024-03-10", Regel("1000", "", "1", "X"))).toUtf8()
        << "kan niet worden gelezen: de boeking in regel 7 is niet als debet (D) "
           "of credit (C) aangeduid";
    // Each line alone is accepted. The two March amounts together make 1,200,000,000.00, which the
    // message shows in Dutch notation with the month name.
    QTest::newRow("a sum larger than an amount can be")
        << Auditfile(Transactie("2024-03-10",
                                Regel("4425", "", "600000000.00", "D") + Regel("4425", "", "600000000.00", "D")))
               .toUtf8()
        << "kan niet worden geïmporteerd: de kosten van \"Kerstpakket\" in Maart komen op 1.200.000.000,00, meer dan "
           "een bedrag kan zijn";
}

void tst_AuditfileImport::onleesbaar() {
    QFETCH(QByteArray, inhoud);
    QFETCH(QString, waarom);
    // An explicit employer keeps employer detection from being the cause. The message repeats the
    // file's full path.
    const TUitwisselingResultaat r = Importeer(inhoud, FMaand, QStringLiteral("klant.xaf"));
    QCOMPARE(r.Status, TUitwisselingStatus::NietMogelijk);
    QCOMPARE(r.Tekst, QStringLiteral("Het bestand \"%1\" %2.").arg(FDir.filePath("klant.xaf"), waarom));
    QCOMPARE(Rijen(FZemlo, kKosten), QStringList());
}

void tst_AuditfileImport::ouderDatabaseKrijgtDeTabel() {
    const QString kolommen =
        QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info('AuditfileKosten')");
    const QStringList geleverd = Rijen(FZemlo, kolommen);
    QVERIFY(!geleverd.isEmpty());
    // Dropping the table makes the database look like one created before the table existed. The
    // import must then create it again with exactly the same columns.
    Exec(FZemlo, QStringLiteral("DROP TABLE AuditfileKosten"));
    QCOMPARE(Importeer(Auditfile(Transactie("2024-03-10", Regel("4425", "", "1.00", "D"))).toUtf8()).Status,
             TUitwisselingStatus::Uitgevoerd);
    QCOMPARE(Rijen(FZemlo, kolommen), geleverd);
}

QTEST_GUILESS_MAIN(tst_AuditfileImport)
#include "tst_AuditfileImport.moc"
