// The employer and wage sum imports from the payroll database: what is taken over, what is never touched,
// and which bookings count for which period.

#include "binding/OrvQuery.h"
#include "core/DemoData.h"
#include "core/uConst.h"
#include "core/uUtils.h"
#include "exchange/QueltFixture.h"
#include "exchange/uQueltImport.h"
#include "platform/Clock.h"
#include "testlib/ScriptedPresenter.h"

#include <QFile>
#include <QMap>
#include <QTest>

namespace {
// The fixed clock time set in init; every row an import creates or changes is expected to carry
// exactly this text as its AanmaakDatum and WijzigDatum.
const QString kNu = QStringLiteral("2024-06-01 12:00:00");

// Both questions are compared character for character, with %1 filled from f.Koppeling(), so any
// change to the wording or the \n\r line breaks of the real question must be made here too.
const QString kWerkgeversVraag =
    QStringLiteral("Alle werkgevers worden vanuit \"%1\" overgenomen. \n\r\n\rWilt u doorgaan?");
const QString kLoonsommenVraag = QStringLiteral(
    "Alle loonsommen worden vanuit \"%1\" overgenomen. De bestaande loonsommen worden overgeschreven. \n\r\n\rWilt u "
    "doorgaan?");

// The result message of a confirmed run.
template <class TRun> QString RunConfirmed(TQueltFixture& f, QString* question = nullptr) {
    // Whatever status is not Uitgevoerd turns into the marker "<not run>", so a declined or failed
    // run shows up as a readable mismatch in the QCOMPARE of the message instead of as a wrong or
    // empty text.
    const TUitwisselingResultaat resultaat = f.Bevestigd<TRun>(question);
    return resultaat.Status == TUitwisselingStatus::Uitgevoerd ? resultaat.Tekst : QStringLiteral("<not run>");
}

// The column order here fixes the layout of the expected "a|b|c" strings below; ordering by
// WerkgeverId makes imported employers appear in the order they were inserted, after the existing
// one.
const QString kWerkgeverRij =
    QStringLiteral("SELECT Loonheffingennummer, Naam, AangifteTijdvak, ConcernId, AanmaakDatum, "
                   "WijzigDatum FROM Werkgevers ORDER BY WerkgeverId");
// With this ordering a definitive sum (Proforma 0) always comes before a provisional one (Proforma
// 1) of the same employer and period in the expected lists.
const QString kLoonsomRij = QStringLiteral("SELECT WerkgeverId, Periode, Proforma, Bedrag, WijzigDatum FROM Loonsommen "
                                           "ORDER BY WerkgeverId, Periode, Proforma");
}

class tst_QueltImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixing the clock per test function makes kNu predictable in every expected row; cleanup
    // hands Clock a null QDateTime afterwards.
    void init() { Clock::SetFixed(QDateTime::fromString(kNu, QLatin1String(kDateTimeFormat))); }
    void cleanup() { Clock::SetFixed(QDateTime()); }
    void werkgevers_data();
    void werkgevers();
    void werkgeversTwiceFindsNothingNew();
    void notConfirmedChangesNothing();
    void periodBorders_data();
    void periodBorders();
    void existingWageSums_data();
    void existingWageSums();
    void payrollDecidesKindAndEmployer();
    void sameAsThePerPeriodSelect();
};

void tst_QueltImport::werkgevers_data() {
    QTest::addColumn<QStringList>("quelt");
    QTest::addColumn<QStringList>("expected");  // Werkgevers after the import
    QTest::addColumn<QString>("message");
    const QString bestaand =
        QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak, "
                       "WijzigDatum) VALUES ('111111110L01', 'Eigen naam', 2, '2023-05-05 00:00:00')");
    // The expected row of the employer that exists before the import: its name, kind and
    // WijzigDatum of 2023-05-05 must survive every case, which shows that a known employer is
    // never updated.
    const QString eigen = QStringLiteral("111111110L01|Eigen naam|2|NULL|NULL|2023-05-05 00:00:00");
    // The tail of a newly imported employer: ConcernId stays NULL and both dates are the fixed
    // clock time.
    const QString nieuw = QStringLiteral("|NULL|") + kNu + u'|' + kNu;
    QTest::newRow("no payroll employers")
        << QStringList{} << QStringList{eigen} << "Geen nieuwe werkgevers beschikbaar.";
    // The number differs from the existing one only in letter case, yet it counts as known, so the
    // payroll name is not taken over.
    QTest::newRow("known number under another name, other case")
        << QStringList{QueltWerkgever(1, "2024-01-01", "111111110l01", "Quelt naam", "1")} << QStringList{eigen}
        << "Geen nieuwe werkgevers beschikbaar.";
    // Three versions of payroll employer 5 in mixed order: the one with the latest start date,
    // 2024-03-01, supplies name "Nieuw" and kind 2, regardless of insert order.
    QTest::newRow("one new, its current version")
        << QStringList{QueltWerkgever(5, "2022-01-01", "222222220L01", "Oud", "1"),
                       QueltWerkgever(5, "2024-03-01", "222222220L01", "Nieuw", "2"),
                       QueltWerkgever(5, "2023-01-01", "222222220L01", "Tussen", "1")}
        << QStringList{eigen, QStringLiteral("222222220L01|Nieuw|2") + nieuw} << "Eén nieuw werkgever is geïmporteerd.";
    // Payroll employers 7 and 8 share a number and only employer 7's row ("Eerste") is imported;
    // its NULL kind is stored as 0, and the already known number is left out of the count of 2.
    QTest::newRow("number twice in the payroll comes in once; an empty kind is 0")
        << QStringList{QueltWerkgever(7, "2024-01-01", "333333330L01", "Eerste", "NULL"),
                       QueltWerkgever(8, "2024-01-01", "333333330L01", "Tweede", "1"),
                       QueltWerkgever(9, "2024-01-01", "444444440L01", "Derde", "1"),
                       QueltWerkgever(1, "2024-01-01", "111111110L01", "Quelt naam", "1")}
        << QStringList{eigen, QStringLiteral("333333330L01|Eerste|0") + nieuw,
                       QStringLiteral("444444440L01|Derde|1") + nieuw}
        << "2 nieuwe werkgevers zijn geïmporteerd.";
    // Employer 4's newest version starts 2024-07-01, after the fixed clock of 2024-06-01, and is
    // still the one taken over ("Vier", kind 1); employer 6's single old version from 2019 is also
    // imported.
    QTest::addRow("current version of the one with a later start only")
        << QStringList{QueltWerkgever(3, "2024-01-01", "555555550L01", "Drie", "1"),
                       QueltWerkgever(4, "2020-01-01", "666666660L01", "Vier oud", "2"),
                       QueltWerkgever(4, "2024-07-01", "666666660L01", "Vier", "1"),
                       QueltWerkgever(6, "2019-01-01", "777777770L01", "Zes", "2")}
        << QStringList{eigen, QStringLiteral("555555550L01|Drie|1") + nieuw,
                       QStringLiteral("666666660L01|Vier|1") + nieuw, QStringLiteral("777777770L01|Zes|2") + nieuw}
        << "3 nieuwe werkgevers zijn geïmporteerd.";
}

void tst_QueltImport::werkgevers() {
    QFETCH(QStringList, quelt);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);
    TQueltFixture f;
    // This is the same employer that the expected row eigen describes.
    f.InZemlo({QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak, WijzigDatum) VALUES "
                              "('111111110L01', 'Eigen naam', 2, '2023-05-05 00:00:00')")});
    f.InQuelt(quelt);
    QString question;
    QCOMPARE(RunConfirmed<TWerkgeversImport>(f, &question), message);
    QCOMPARE(question, kWerkgeversVraag.arg(f.Koppeling()));
    QCOMPARE(f.ZemloRows(kWerkgeverRij), expected);
    // After every run no transaction may be left open on the program's database and the payroll
    // connection must be closed again.
    QVERIFY(!f.Zemlo().InTransaction());
    QVERIFY(!f.Data.ADOConnectionQuelt->Connected());
}

void tst_QueltImport::werkgeversTwiceFindsNothingNew() {
    TQueltFixture f;
    f.InQuelt({QueltWerkgever(1, "2024-01-01", "222222220L01", "Een", "1"),
               QueltWerkgever(2, "2024-01-01", "333333330L01", "Twee", "2")});
    QCOMPARE(RunConfirmed<TWerkgeversImport>(f), QStringLiteral("2 nieuwe werkgevers zijn geïmporteerd."));
    // AllRows takes a snapshot of every table, so the second run must write nothing at all, not
    // even a new WijzigDatum.
    const QStringList after = f.AllRows();
    QCOMPARE(RunConfirmed<TWerkgeversImport>(f), QStringLiteral("Geen nieuwe werkgevers beschikbaar."));
    QCOMPARE(f.AllRows(), after);
}

// Not confirmed: nothing changes and the run itself shows nothing.
void tst_QueltImport::notConfirmedChangesNothing() {
    // Both imports get the same check, each on a fresh fixture.
    for (const bool loonsommen : {false, true}) {
        TQueltFixture f;
        f.InZemlo({QStringLiteral("INSERT INTO Werkgevers VALUES (1, '222222220L01', 'Een', 1, NULL, NULL, NULL)")});
        f.InQuelt({QueltWerkgever(1, "2024-01-01", "222222220L01", "Een", "1"),
                   QueltWerkgever(2, "2024-01-01", "333333330L01", "Twee", "1"), Boeking(1, 14, 10, "2024-01-05")});
        const QStringList before = f.AllRows();
        const TScriptedPresenter noMessages;
        int asked = 0;
        // The confirmation callback counts how often it is asked and always declines.
        const auto nee = [&] {
            ++asked;
            return false;
        };
        const TUitwisselingResultaat resultaat =
            loonsommen ? TLoonsommenImport(f.Data).Uitvoeren(nee) : TWerkgeversImport(f.Data).Uitvoeren(nee);
        // The question must be asked exactly once, and a declined run must return an empty text
        // and leave every table as it was.
        QCOMPARE(asked, 1);
        QCOMPARE(resultaat.Status, TUitwisselingStatus::NietBevestigd);
        QCOMPARE(resultaat.Tekst, QString());
        QCOMPARE(f.AllRows(), before);
    }
}

void tst_QueltImport::periodBorders_data() {
    QTest::addColumn<int>("soort");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<int>("periode");  // 0: counts for no period
    // Month periods for 2024: a date before the year counts for no period, and period 12 runs on
    // past 2024-12-31 up to 2025-01-31, so 2025-02-01 is the first date that counts for no period
    // again.
    const std::pair<const char*, int> maand[] = {
        {"2023-12-31", 0},  {"2024-01-01", 1},  {"2024-01-31", 1},  {"2024-02-01", 2},  {"2024-02-29", 2},
        {"2024-03-01", 3},  {"2024-11-30", 11}, {"2024-12-01", 12}, {"2024-12-31", 12}, {"2025-01-01", 12},
        {"2025-01-15", 12}, {"2025-01-31", 12}, {"2025-02-01", 0}};
    for (const auto& [datum, periode] : maand)
        QTest::addRow("month %s", datum) << 1 << QString::fromLatin1(datum) << periode;
    // Four-week periods start on 2024-01-01 and last 28 days each, so period n begins 28*(n-1)
    // days later: period 2 on 2024-01-29, period 13 on 2024-12-02 (336 days on in the leap year),
    // and period 13 is extended to 2025-01-31 like the last month.
    const std::pair<const char*, int> vierWeken[] = {
        {"2023-12-31", 0},  {"2024-01-01", 1},  {"2024-01-28", 1},  {"2024-01-29", 2},  {"2024-02-25", 2},
        {"2024-02-26", 3},  {"2024-12-01", 12}, {"2024-12-02", 13}, {"2024-12-29", 13}, {"2024-12-30", 13},
        {"2024-12-31", 13}, {"2025-01-15", 13}, {"2025-01-31", 13}, {"2025-02-01", 0}};
    for (const auto& [datum, periode] : vierWeken)
        QTest::addRow("four weeks %s", datum) << 2 << QString::fromLatin1(datum) << periode;
    // A booking counts by its day, whatever its time of day.
    QTest::newRow("month, last day in the morning") << 1 << "2024-01-31 08:00:00" << 1;
    QTest::newRow("month, last second of the last day") << 1 << "2024-01-31 23:59:59" << 1;
    QTest::newRow("month, first day in the morning") << 1 << "2024-02-01 08:00:00" << 2;
    QTest::newRow("four weeks, last day in the evening") << 2 << "2024-01-28 20:00:00" << 1;
    QTest::newRow("four weeks, last day of the extension in the morning") << 2 << "2025-01-31 08:00:00" << 13;
    // Midnight of 2025-02-01 already lies outside the extension, so the booking counts for no
    // period.
    QTest::newRow("four weeks, the day after the extension at midnight") << 2 << "2025-02-01 00:00:00" << 0;
}

void tst_QueltImport::periodBorders() {
    QFETCH(int, soort);
    QFETCH(QString, datum);
    QFETCH(int, periode);
    TQueltFixture f;
    f.InZemlo({QStringLiteral("INSERT INTO Werkgevers VALUES (1, '222222220L01', 'Een', 1, NULL, NULL, NULL)")});
    // Two bookings of the wage column on the day, and one of another column that never counts.
    f.InQuelt({QueltWerkgever(10, "2024-01-01", "222222220L01", "Een", soort == 1 ? "1" : "2"),
               Boeking(10, 14, 100.25, datum), Boeking(10, 14, 50, datum), Boeking(10, 13, 999, datum)});
    QCOMPARE(RunConfirmed<TLoonsommenImport>(f), QStringLiteral("Loonsommen zijn geïmporteerd."));
    // The two column-14 bookings add up to 100.25 + 50 = 150.25 under Zemlo employer 1, not
    // payroll employer 10; a date outside every period must produce no row at all rather than a
    // row of 0.
    const QStringList expected =
        periode == 0 ? QStringList{} : QStringList{QStringLiteral("1|%1|0|150.25|%2").arg(periode).arg(kNu)};
    QCOMPARE(f.ZemloRows(kLoonsomRij), expected);
}

void tst_QueltImport::existingWageSums_data() {
    QTest::addColumn<QStringList>("existing");  // Periode|Proforma|Bedrag, changed on 2024-01-01
    QTest::addColumn<QStringList>("expected");  // after a booking of 500 in March and none in April
    // Rows the import leaves alone keep their WijzigDatum of 2024-01-01.
    const QString old = QStringLiteral("|2024-01-01 00:00:00");
    // The 500 booked on 2024-03-10 becomes the definitive sum of Zemlo employer 1 for month period
    // 3.
    const QString imported = QStringLiteral("1|3|0|500|") + kNu;
    QTest::newRow("none") << QStringList{} << QStringList{imported};
    // An existing definitive sum is overwritten with 500 and gets the new WijzigDatum.
    QTest::newRow("definitive") << QStringList{"3|0|100"} << QStringList{imported};
    // A provisional sum is never changed; the import adds a definitive one next to it.
    QTest::newRow("provisional only: a definitive one beside it")
        << QStringList{"3|1|100"} << QStringList{imported, "1|3|1|100" + old};
    QTest::newRow("both: only the definitive one")
        << QStringList{"3|0|100", "3|1|200"} << QStringList{imported, "1|3|1|200" + old};
    // April has no bookings, so neither its definitive nor its provisional sum is deleted or set
    // to 0.
    QTest::newRow("a period without bookings keeps its sums")
        << QStringList{"4|0|100", "4|1|50"} << QStringList{imported, "1|4|0|100" + old, "1|4|1|50" + old};
}

void tst_QueltImport::existingWageSums() {
    QFETCH(QStringList, existing);
    QFETCH(QStringList, expected);
    TQueltFixture f;
    f.InZemlo({QStringLiteral("INSERT INTO Werkgevers VALUES (1, '222222220L01', 'Een', 1, NULL, NULL, NULL)")});
    for (const QString& row : existing) {
        // Each case row is split into Periode, Proforma and Bedrag and inserted with the old
        // dates.
        const QStringList v = row.split(u'|');
        f.InZemlo({QStringLiteral("INSERT INTO Loonsommen (WerkgeverId, Periode, Proforma, Bedrag, AanmaakDatum, "
                                  "WijzigDatum) VALUES (1, %1, %2, %3, '2024-01-01 00:00:00', '2024-01-01 00:00:00')")
                       .arg(v[0], v[1], v[2])});
    }
    f.InQuelt({QueltWerkgever(10, "2024-01-01", "222222220L01", "Een", "1"), Boeking(10, 14, 500, "2024-03-10")});
    QCOMPARE(RunConfirmed<TLoonsommenImport>(f), QStringLiteral("Loonsommen zijn geïmporteerd."));
    QCOMPARE(f.ZemloRows(kLoonsomRij), expected);
}

// The payroll's current kind decides the periods, not the program's; a number matches as the database
// compares text; an employer the program does not know is skipped without a message.
void tst_QueltImport::payrollDecidesKindAndEmployer() {
    // Zemlo says month for employer 1 and four weeks for employer 2, while the payroll's current
    // versions say the opposite; the expected periods prove the payroll kind is used.
    TQueltFixture f;
    f.InZemlo({QStringLiteral("INSERT INTO Werkgevers VALUES (1, '222222220L01', 'Een', 1, NULL, NULL, NULL)"),
               QStringLiteral("INSERT INTO Werkgevers VALUES (2, '333333330L01', 'Twee', 2, NULL, NULL, NULL)")});
    // Employer 10 switched to four weeks on 2024-02-01, so 2024-01-02 falls in four-week period 1
    // and 2024-12-30 in period 13; employer 20's booking of 2024-01-30 lands in month period 1,
    // where four weeks would have given period 2.
    f.InQuelt({QueltWerkgever(10, "2023-01-01", "222222220l01", "Een", "1"),
               QueltWerkgever(10, "2024-02-01", "222222220l01", "Een", "2"),
               QueltWerkgever(20, "2024-01-01", "333333330L01", "Twee", "1"),
               QueltWerkgever(30, "2024-01-01", "999999990L01", "Onbekend", "1"), Boeking(10, 14, 10, "2024-01-02"),
               Boeking(10, 14, 20, "2024-12-30"), Boeking(20, 14, 30, "2024-01-30"),
               Boeking(30, 14, 40, "2024-01-30")});
    QCOMPARE(RunConfirmed<TLoonsommenImport>(f), QStringLiteral("Loonsommen zijn geïmporteerd."));
    // Payroll employer 30 has no Zemlo counterpart, so its 40 appears nowhere and the message
    // stays the same.
    QCOMPARE(f.ZemloRows(kLoonsomRij), (QStringList{"1|1|0|10|" + kNu, "1|13|0|20|" + kNu, "2|1|0|30|" + kNu}));
    QString question;
    // The second run only serves to capture the question; its result is not checked.
    RunConfirmed<TLoonsommenImport>(f, &question);
    QCOMPARE(question, kLoonsommenVraag.arg(f.Koppeling()));
}

// The import computes all periods in one pass; its result must be what the select of the bookings per
// period gives, applied row by row, on a demo with the payroll's odd rows added.
void tst_QueltImport::sameAsThePerPeriodSelect() {
    TQueltFixture f;
    FillDemoDatabase(f.Zemlo(), TDemoOptions{});
    // The fixture's own payroll file is removed so the demo payroll database can be created in its
    // place from the filled Zemlo data.
    QVERIFY(QFile::remove(f.QueltPath()));
    CreateDemoQueltDatabase(f.QueltPath(), f.Zemlo(), TDemoQueltOptions{});
    // The current version of the first payroll employer: number and kind.
    const QStringList eerste =
        f.QueltRows(QStringLiteral("SELECT Loonbelastingnummer, Bericht_TijdvakSoort FROM Werkgever "
                                   "WHERE Werkgeversnummer = 1001 ORDER BY Ingangsdatum DESC"))
            .first()
            .split(u'|');
    // The odd rows: a second employer under the same number in lower case and of the same kind, an
    // unknown number with a NULL kind, zero amounts, bookings at a time of day, a Boekingsdatum
    // given as the integer 20240707, and a booking of employer 7777, which has no Werkgever row
    // and so falls out of the inner join.
    f.InQuelt(
        {// a second payroll employer of that kind under the same number in other letters, one without a kind
         QueltWerkgever(5001, "2024-01-01", qPrintable(eerste[0].toLower()), "Tweede", qPrintable(eerste[1])),
         QueltWerkgever(5002, "2024-01-01", "999999990L01", "Zonder soort", "NULL"),
         Boeking(5001, 14, 11.11, "2024-03-03"), Boeking(5002, 14, 22.22, "2024-03-03"),
         Boeking(1001, 14, 0, "2024-05-05 10:00:00"), Boeking(1001, 14, 7.5, "2024-05-31 16:30:00"),
         Boeking(1001, 14, 0, "2024-05-05"),
         QStringLiteral("INSERT INTO BoekingsKolommen (Werkgeversnummer, Kolomboeking, KolomBedrag, Boekingsdatum) "
                        "VALUES (1001, 14, 5, 20240707), (7777, 14, 5, '2024-07-07 00:00:00')")});

    // The reference: the statements one by one on the databases as they are before the import, each period
    // up to the last second of its last day.
    QMap<std::pair<qint64, int>, std::pair<qint64, double>> definitief;  // (employer, period) -> (key, amount)
    // The reference starts from the existing definitive sums, so a period that gets no bookings
    // keeps its key and amount, as existingWageSums requires.
    for (const QString& row : f.ZemloRows(QStringLiteral("SELECT WerkgeverId, Periode, LoonsomId, Bedrag FROM "
                                                         "Loonsommen WHERE Proforma = 0"))) {
        const QStringList v = row.split(u'|');
        definitief[{v[0].toLongLong(), v[1].toInt()}] = {v[2].toLongLong(), v[3].toDouble()};
    }
    // New sums get keys after the highest existing one, handed out in the order the loops below
    // first meet an (employer, period) pair.
    qint64 volgende = f.ZemloRows(QStringLiteral("SELECT MAX(LoonsomId) FROM Loonsommen")).first().toLongLong() + 1;
    TOrvADOConnection quelt;
    // A second connection of its own reads the payroll file, opened so that other connections to
    // it stay possible.
    ConnectDatabase(quelt, f.QueltPath(), QString(), QStringLiteral("Share Deny None"));
    TOrvQuery select(nullptr, &quelt);
    select.SetSQL(QStringLiteral(
        " SELECT WG.Loonbelastingnummer, SUM(BK.KolomBedrag) AS Bedrag   FROM BoekingsKolommen BK         INNER JOIN "
        "Werkgever WG         ON WG.Werkgeversnummer = BK.Werkgeversnummer   WHERE BK.Kolomboeking = 14     AND "
        "BK.Boekingsdatum BETWEEN :DtBegin AND :DtEind     AND WG.Ingangsdatum IN         (SELECT MAX(WG2.Ingangsdatum)  "
        "         FROM Werkgever WG2          WHERE WG2.Werkgeversnummer = WG.Werkgeversnummer)     AND "
        "WG.Bericht_TijdvakSoort = :AangifteTijdvak   GROUP BY WG.Loonbelastingnummer "));
    for (const int soort : {kAangifteTijdvakMaand, kAangifteTijdvakVierWeken})
        for (int periode = 1; periode <= AantalPerioden(soort); ++periode) {
            const TImportTijdvak tijdvak = ImportTijdvak(soort, periode);
            select.ParamByName(QStringLiteral("DtBegin")).SetAsDateTime(tijdvak.Begin.startOfDay());
            select.ParamByName(QStringLiteral("DtEind")).SetAsDateTime(QDateTime(tijdvak.Eind, QTime(23, 59, 59)));
            select.ParamByName(QStringLiteral("AangifteTijdvak")).SetAsInteger(soort);
            select.Open();
            for (int r = 0; r < select.RecordCount(); ++r) {
                // The payroll number is mapped to the Zemlo employer id; -1 means unknown, and
                // such rows are skipped as the import skips them.
                const qint64 id = GetZemloWerkgeverId(&f.Zemlo(), select.Value(r, 0).toString());
                if (id == -1) continue;
                auto found = definitief.find({id, periode});
                if (found == definitief.end()) found = definitief.insert({id, periode}, {volgende++, 0});
                // The grouped sum replaces the amount, whether the pair was already present or
                // just added with 0.
                found->second = select.Value(r, 1).toDouble();
            }
        }
    quelt.Close();
    QStringList expected;
    // Columns are key, employer, period and amount to two decimals, the same order as the actual
    // select further down.
    for (auto it = definitief.cbegin(); it != definitief.cend(); ++it)
        expected.append(QStringLiteral("%1|%2|%3|%4")
                            .arg(it->first)
                            .arg(it.key().first)
                            .arg(it.key().second)
                            .arg(QString::number(it->second, 'f', 2)));
    // Both lists are sorted as text, so neither the map's key order nor the row order of the table
    // matters.
    expected.sort();

    QCOMPARE(RunConfirmed<TLoonsommenImport>(f), QStringLiteral("Loonsommen zijn geïmporteerd."));
    QStringList actual;
    for (const QString& row : f.ZemloRows(QStringLiteral("SELECT LoonsomId, WerkgeverId, Periode, Bedrag FROM "
                                                         "Loonsommen WHERE Proforma = 0"))) {
        QStringList v = row.split(u'|');
        // The amount is rewritten to two decimals so differences in how the database renders a
        // floating point value do not count as a mismatch.
        v[3] = QString::number(v[3].toDouble(), 'f', 2);
        actual.append(v.join(u'|'));
    }
    actual.sort();
    // The demo must yield more than 300 definitive sums, so the comparison cannot pass on a nearly
    // empty result.
    QVERIFY(expected.size() > 300);
    QCOMPARE(actual, expected);
}

// The test slots run without a GUI application object.
QTEST_GUILESS_MAIN(tst_QueltImport)
#include "tst_QueltImport.moc"
