// The cost export to the payroll database: which costs go, under which payroll employer, the concern's
// wage sum on its representative, and a rebuilt table at every run.

#include "binding/OrvQuery.h"
#include "core/DemoData.h"
#include "core/uFilter.h"
#include "core/uUtils.h"
#include "exchange/QueltFixture.h"
#include "exchange/uQueltExport.h"
#include "platform/Clock.h"
#include "testlib/ScriptedPresenter.h"

#include <QFile>
#include <QTest>

namespace {
// Checks the export of counting, definitive costs from the program's database into the payroll
// table Werkkosten, with both databases filled through TQueltFixture and the run confirmed through
// Export. Costs of an employer outside a concern are summed per period under the payroll employer
// with the same loonheffingennummer. A concern's costs go under the payroll employer of its member
// with the largest wage sum, and that payroll employer's AfwijkendeLoonsomVoorZemlo gets the
// concern's total wage sum. Earlier Werkkosten rows and deviating sums, such as employer 400's in
// kQuelt, must be gone after every run. init fixes the clock at kNu, so every exported row's
// WijzigDatum is known in advance.
const QString kNu = QStringLiteral("2024-06-01 12:00:00");
const QString kWerkkosten =
    QStringLiteral("SELECT Werkgeversnummer, Periode, Bedrag, WijzigDatum FROM Werkkosten ORDER BY WerkkostenId");
const QString kAfwijkend = QStringLiteral("SELECT Werkgeversnummer, Ingangsdatum, AfwijkendeLoonsomVoorZemlo FROM "
                                          "Werkgever WHERE AfwijkendeLoonsomVoorZemlo IS NOT NULL ORDER BY rowid");

// Only a run with status Uitgevoerd gives its text. Any other outcome gives the fixed marker, so a
// comparison with an expected message fails and shows "<not run>".
QString Export(TQueltFixture& f) {
    const TUitwisselingResultaat resultaat = f.Bevestigd<TKostenExport>();
    return resultaat.Status == TUitwisselingStatus::Uitgevoerd ? resultaat.Tekst : QStringLiteral("<not run>");
}

// Builds a row for all seven columns in order. The name is "W" plus the id, which is how the
// messages name employers, for example "W5 (555555550L01)". The concern is pasted unquoted, so
// "NULL" puts the employer outside any concern and "7" makes it a member of kConcern.
QString Werkgever(int id, const char* lhnr, const char* concern) {
    return QStringLiteral("INSERT INTO Werkgevers VALUES (%1, '%2', 'W%1', 1, %3, NULL, NULL)")
        .arg(id)
        .arg(QLatin1String(lhnr), QLatin1String(concern));
}

// Type 1 counts, type 2 does not.
QString Kosten(int werkgever, int periode, double bedrag, int proforma = 0, int type = 1) {
    // With the defaults, proforma 0 and type 1, the cost is definitive and counts. The amount goes
    // in through QString::arg(double), so 25.5 is written as 25.5.
    return QStringLiteral("INSERT INTO Kosten (WerkgeverId, Periode, Proforma, Bedrag, KostenTypeId) VALUES (%1, %2, "
                          "%3, %4, %5)")
        .arg(werkgever)
        .arg(periode)
        .arg(proforma)
        .arg(bedrag)
        .arg(type);
}

// Proforma 1 makes the sum provisional. The representative cases show that a definitive sum for
// the same period replaces it.
QString Loonsom(int werkgever, int periode, double bedrag, int proforma = 0) {
    return QStringLiteral("INSERT INTO Loonsommen (WerkgeverId, Periode, Proforma, Bedrag) VALUES (%1, %2, %3, %4)")
        .arg(werkgever)
        .arg(periode)
        .arg(proforma)
        .arg(bedrag);
}

// The payroll side of every case: A (two versions), B, D, and a former export that must go.
const QStringList kQuelt = {
    QueltWerkgever(100, "2023-01-01", "111111110L01", "A oud", "1"),
    QueltWerkgever(100, "2024-01-01", "111111110L01", "A", "1"),
    QueltWerkgever(200, "2024-01-01", "222222220L01", "B", "1"),
    QueltWerkgever(400, "2024-01-01", "444444440L01", "D", "1"),
    QStringLiteral("INSERT INTO Werkkosten (Werkgeversnummer, Periode, Bedrag) VALUES (400, 1, 9999)"),
    QStringLiteral("UPDATE Werkgever SET AfwijkendeLoonsomVoorZemlo = 1 WHERE Werkgeversnummer = 400"),
};
// Concern 7 is named "C", the name that the concern messages print.
const QString kConcern = QStringLiteral("INSERT INTO Concerns (ConcernId, Naam) VALUES (7, 'C')");
}

// Each slot fills a fresh TQueltFixture of its own, so no test sees the rows of another.
class tst_QueltExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every Werkkosten row gets this time as its WijzigDatum. exportRows appends kNu to each
    // expected row, and twiceGivesTheSameRows relies on both runs writing the same date.
    void init() { Clock::SetFixed(QDateTime::fromString(kNu, QLatin1String(kDateTimeFormat))); }
    void cleanup() { Clock::SetFixed(QDateTime()); }
    void exportRows_data();
    void exportRows();
    void representative_data();
    void representative();
    void payrollEmployerAsGetQueltWerkgeverIdFindsIt();
    void twiceGivesTheSameRows();
    void sameAsTheSelectsOneByOne();
    void notConfirmedChangesNothing();
};

// The expected Werkkosten rows are listed without their date, in WerkkostenId order. The afwijkend
// rows list every payroll version that carries a deviating wage sum.
void tst_QueltExport::exportRows_data() {
    QTest::addColumn<QStringList>("zemlo");
    QTest::addColumn<QStringList>("quelt");       // besides kQuelt
    QTest::addColumn<QStringList>("werkkosten");  // Werkgeversnummer|Periode|Bedrag, exported now
    QTest::addColumn<QStringList>("afwijkend");   // Werkgeversnummer|Ingangsdatum|AfwijkendeLoonsomVoorZemlo
    QTest::addColumn<QString>("message");
    const QStringList none;
    // Every section after the first line opens with a blank line ("\n\r\n\r"), and each name
    // follows on its own "\n\r" line. The expected messages are built by concatenating these
    // pieces.
    const QString onbekend = QStringLiteral("\n\r\n\rNiet geëxporteerd zijn de kosten van deze werkgevers, omdat "
                                            "Quelt2024 hun loonheffingennummer niet kent:");
    const QString zonderVertegenwoordiger =
        QStringLiteral("\n\r\n\rNiet geëxporteerd zijn de kosten van deze concerns, omdat Quelt2024 het "
                       "loonheffingennummer van hun werkgever met de grootste loonsom niet kent:");
    const QString zonderLoonsom = QStringLiteral("\n\r\n\rNiet geëxporteerd zijn de kosten van deze concerns, omdat "
                                                 "geen van hun werkgevers een loonsom heeft:");
    // Member 1 sums 200000 + 100000 = 300000 and member 2 has 100000, so member 1 (payroll 100)
    // represents concern 7. Its costs, 1000 + 500 in period 3, give "100|3|1500". The concern
    // total of 400000 lands on both versions of payroll employer 100. Employer 4 is outside the
    // concern, so it goes per period under 400. Employer 400's former 9999 row and its deviating
    // sum of 1 disappear. The employer rows come before the concern row.
    QTest::newRow("the worked example") << QStringList{kConcern,
                                                       Werkgever(1, "111111110L01", "7"),
                                                       Werkgever(2, "222222220L01", "7"),
                                                       Werkgever(4, "444444440L01", "NULL"),
                                                       Loonsom(1, 1, 200000),
                                                       Loonsom(1, 2, 100000),
                                                       Loonsom(2, 1, 100000),
                                                       Kosten(1, 3, 1000),
                                                       Kosten(2, 3, 500),
                                                       Kosten(4, 3, 200),
                                                       Kosten(4, 5, 50)}
                                        << none << QStringList{"400|3|200", "400|5|50", "100|3|1500"}
                                        << QStringList{"100|2023-01-01 00:00:00|400000",
                                                       "100|2024-01-01 00:00:00|400000"}
                                        << "De kosten zijn geëxporteerd.";
    // Only a proforma cost and a cost of type 2 are present, so nothing is exported. Kquelt's old
    // Werkkosten row and its deviating sum must still be removed.
    QTest::newRow("provisional and not counting never go; nothing left clears the table")
        << QStringList{Werkgever(4, "444444440L01", "NULL"), Kosten(4, 3, 200, 1), Kosten(4, 3, 300, 0, 2)} << none
        << none << none << "Geen kosten beschikbaar.";
    // In period 3, 200 + 25.5 = 225.5. The 80 is proforma and type 3 does not count, so both are
    // left out. Period 13 gets its own row.
    QTest::newRow("per period the total of what counts")
        << QStringList{Werkgever(4, "444444440L01", "NULL"),
                       Kosten(4, 3, 200),
                       Kosten(4, 3, 25.5),
                       Kosten(4, 3, 80, 1),
                       Kosten(4, 3, 70, 0, 3),
                       Kosten(4, 13, 1)}
        << none << QStringList{"400|3|225.5", "400|13|1"} << none << "De kosten zijn geëxporteerd.";
    // Employer 5 has costs in two periods but is named only once. Employer 4's number ends in a
    // lower-case "l01" and still finds payroll employer 400, so the number match ignores case.
    QTest::newRow("employer not in the payroll is named once; the number matches in any case")
        << QStringList{Werkgever(5, "555555550L01", "NULL"), Kosten(5, 3, 200), Kosten(5, 4, 20),
                       Werkgever(4, "444444440l01", "NULL"), Kosten(4, 1, 10)}
        << none << QStringList{"400|1|10"} << none
        << "De kosten zijn geëxporteerd." + onbekend + "\n\rW5 (555555550L01)";
    // Both payroll rows match 555555550L01, one of them only without regard to case. The costs go
    // to 550, the row inserted first.
    QTest::newRow("a number under two payroll employers: the first row's")
        << QStringList{Werkgever(5, "555555550L01", "NULL"), Kosten(5, 3, 200)}
        << QStringList{QueltWerkgever(550, "2024-01-01", "555555550L01", "E", "1"),
                       QueltWerkgever(500, "2024-01-01", "555555550l01", "E", "1")}
        << QStringList{"550|3|200"} << none << "De kosten zijn geëxporteerd.";
    // No member has a wage sum, so no representative can be chosen. The whole concern is left out
    // and is named by its Naam alone.
    QTest::newRow("concern without wage sums goes nowhere, named")
        << QStringList{kConcern, Werkgever(1, "111111110L01", "7"), Kosten(1, 3, 1000)} << none << none << none
        << "Geen kosten beschikbaar." + zonderLoonsom + "\n\rC";
    // Member 5 has the larger sum (900 against 100), so it represents the concern, but the payroll
    // does not know its number. All of the concern's costs are dropped, including member 1's, and
    // the concern is named with the representative's number.
    QTest::newRow("concern whose representative is not in the payroll goes nowhere, named")
        << QStringList{kConcern,
                       Werkgever(1, "111111110L01", "7"),
                       Werkgever(5, "555555550L01", "7"),
                       Loonsom(5, 1, 900),
                       Loonsom(1, 1, 100),
                       Kosten(1, 3, 1000),
                       Kosten(5, 3, 10),
                       Kosten(5, 4, 10)}
        << none << none << none << "Geen kosten beschikbaar." + zonderVertegenwoordiger + "\n\rC (555555550L01)";
    // Twelve employers, ids 10 to 21, each with a cost of 1 in period 1 and a number that kQuelt
    // lacks.
    QStringList veel;
    QString genoemd;
    for (int i = 0; i < 12; ++i) {
        // The number is "90000" followed by the id, for example 9000010L01, so each of the twelve
        // numbers is distinct.
        veel << QStringLiteral("INSERT INTO Werkgevers VALUES (%1, '90000%1L01', 'W%1', 1, NULL, NULL, NULL)")
                    .arg(10 + i)
             << Kosten(10 + i, 1, 1);
        // Only the first ten are listed. The remaining two appear as "en nog 2." at the end of the
        // message.
        if (i < 10) genoemd += QStringLiteral("\n\rW%1 (90000%1L01)").arg(10 + i);
    }
    QTest::newRow("more than ten left out: the first ten and how many more")
        << veel << none << none << none << "Geen kosten beschikbaar." + onbekend + genoemd + "\n\ren nog 2.";
}

// Besides the Quelt tables, this checks that the export leaves the program's database exactly as
// it was and that the payroll connection is closed once the run is over.
void tst_QueltExport::exportRows() {
    QFETCH(QStringList, zemlo);
    QFETCH(QStringList, quelt);
    QFETCH(QStringList, werkkosten);
    QFETCH(QStringList, afwijkend);
    QFETCH(QString, message);
    TQueltFixture f;
    f.InZemlo(zemlo);
    f.InQuelt(kQuelt + quelt);
    const QStringList zemloBefore = AllRowsOf(f.Zemlo());
    QCOMPARE(Export(f), message);
    // Adds the fixed clock time as the WijzigDatum that each written row must carry.
    for (QString& row : werkkosten) row += u'|' + kNu;
    QCOMPARE(f.QueltRows(kWerkkosten), werkkosten);
    QCOMPARE(f.QueltRows(kAfwijkend), afwijkend);
    QCOMPARE(AllRowsOf(f.Zemlo()), zemloBefore);
    QVERIFY(!f.Data.ADOConnectionQuelt->Connected());
}

// Concern 7 has members 1 (number 111111110L01, payroll 100) and 2 (payroll 200). The wage sums in
// each row decide which of the two represents the concern.
void tst_QueltExport::representative_data() {
    QTest::addColumn<QStringList>("loonsommen");  // WerkgeverId, period, amount, proforma: members 1 and 2
    QTest::addColumn<int>("nummer");              // the payroll employer that gets the concern's costs
    QTest::addColumn<QString>("loonsom");         // and the concern's wage sum
    // Member 1 has 100 + 100 = 200 and member 2 has 150, so 100 represents the concern and the
    // total is 350.
    QTest::newRow("largest total") << QStringList{Loonsom(1, 1, 100), Loonsom(1, 2, 100), Loonsom(2, 1, 150)} << 100
                                   << "350";
    // Member 2's definitive 50 replaces its provisional 60 in period 1. That leaves member 2 at 50
    // against member 1's 100, so the total is 150.
    QTest::newRow("a definitive sum replaces the provisional one of its period")
        << QStringList{Loonsom(1, 1, 100), Loonsom(2, 1, 50), Loonsom(2, 1, 60, 1)} << 100 << "150";
    // The definitive 0 still replaces the provisional 500. Member 2 counts 0, so the
    // representative is 100 and the total is 100.
    QTest::newRow("also a definitive sum of 0")
        << QStringList{Loonsom(1, 1, 100), Loonsom(2, 1, 0), Loonsom(2, 1, 500, 1)} << 100 << "100";
    // Member 2 has 50, plus 60 from period 2, which has no definitive sum, making 110. That beats
    // member 1's 100, so 200 represents the concern and the total is 210.
    QTest::newRow("a provisional sum counts while its period has no definitive one")
        << QStringList{Loonsom(1, 1, 100), Loonsom(2, 1, 50), Loonsom(2, 2, 60, 1)} << 200 << "210";
    QTest::newRow("a member without sums") << QStringList{Loonsom(2, 4, 1)} << 200 << "1";
}

// Both members' costs are summed per period under the representative: 30 + 12 = 42 in period 2,
// and 5 in period 4.
void tst_QueltExport::representative() {
    QFETCH(QStringList, loonsommen);
    QFETCH(int, nummer);
    QFETCH(QString, loonsom);
    TQueltFixture f;
    f.InZemlo(QStringList{kConcern, Werkgever(1, "111111110L01", "7"), Werkgever(2, "222222220L01", "7"),
                          Kosten(1, 2, 30), Kosten(2, 2, 12), Kosten(2, 4, 5)} +
              loonsommen);
    f.InQuelt(kQuelt);
    QCOMPARE(Export(f), QStringLiteral("De kosten zijn geëxporteerd."));
    QCOMPARE(f.QueltRows(kWerkkosten),
             (QStringList{QStringLiteral("%1|2|42|").arg(nummer) + kNu, QStringLiteral("%1|4|5|").arg(nummer) + kNu}));
    // Drops the Ingangsdatum, so that both versions of one payroll employer give the same row.
    QStringList afwijkend;
    for (const QString& row : f.QueltRows(kAfwijkend))
        afwijkend.append(row.section(u'|', 0, 0) + u'|' + row.section(u'|', 2));
    // Payroll employer 100 has two versions in kQuelt, so its two rows collapse into one, while
    // 200 has a single version. The next comparison also proves that employer 400's old deviating
    // sum is gone.
    QCOMPARE(afwijkend.removeDuplicates(), nummer == 100 ? 1 : 0);
    QCOMPARE(afwijkend, QStringList{QStringLiteral("%1|%2").arg(nummer).arg(loonsom)});
}

// The export finds all payroll numbers at once; each must be the one the single look-up gives.
void tst_QueltExport::payrollEmployerAsGetQueltWerkgeverIdFindsIt() {
    // Each employer i+1 has a cost of i+1 in period 1. The lone look-up decides which payroll
    // employer each number belongs to, and the export must agree.
    TQueltFixture f;
    const char* const nummers[] = {"111111110L01", "222222220L01", "333333330L01", "444444440L01", "555555550L01"};
    for (int i = 0; i < 5; ++i) f.InZemlo({Werkgever(i + 1, nummers[i], "NULL"), Kosten(i + 1, 1, i + 1)});
    // The payroll rows are inserted out of order on purpose. 222222220L01 appears first in lower
    // case (900) and then as 200, and 333333330L01 appears in two years (300 and 301).
    // 444444440L01 carries a trailing space and does not match, so W4 is named as unknown.
    // 555555550L01 does not occur at all.
    f.InQuelt({QueltWerkgever(900, "2024-01-01", "222222220l01", "B", "1"),
               QueltWerkgever(300, "2024-01-01", "333333330L01", "C", "1"),
               QueltWerkgever(100, "2023-01-01", "111111110L01", "A", "1"),
               QueltWerkgever(200, "2024-01-01", "222222220L01", "B", "1"),
               QueltWerkgever(100, "2024-01-01", "111111110L01", "A", "1"),
               QueltWerkgever(301, "2023-01-01", "333333330L01", "C", "1"),
               QueltWerkgever(400, "2024-01-01", "444444440L01 ", "D", "1")});
    QCOMPARE(Export(f), QStringLiteral("De kosten zijn geëxporteerd.\n\r\n\rNiet geëxporteerd zijn de kosten van deze "
                                       "werkgevers, omdat Quelt2024 hun loonheffingennummer niet kent:\n\rW4 "
                                       "(444444440L01)\n\rW5 (555555550L01)"));
    TOrvADOConnection quelt;
    ConnectDatabase(quelt, f.QueltPath(), QString(), QStringLiteral("Share Deny None"));
    QStringList expected;
    // A result of -1 means the number was not found. Those employers must not appear among the
    // written rows.
    for (int i = 0; i < 5; ++i)
        if (const qint64 nummer = GetQueltWerkgeverId(&quelt, QLatin1String(nummers[i])); nummer != -1)
            expected.append(QStringLiteral("%1|1|%2|").arg(nummer).arg(i + 1) + kNu);
    // Three of the five numbers are found: the first three.
    QCOMPARE(expected.size(), 3);
    QCOMPARE(RowsOf(quelt, kWerkkosten), expected);
}

void tst_QueltExport::twiceGivesTheSameRows() {
    TQueltFixture f;
    f.InZemlo({kConcern, Werkgever(1, "111111110L01", "7"), Werkgever(2, "222222220L01", "7"),
               Werkgever(4, "444444440L01", "NULL"), Loonsom(1, 1, 500), Loonsom(2, 1, 100), Kosten(1, 3, 1000),
               Kosten(2, 7, 500), Kosten(4, 3, 200)});
    f.InQuelt(kQuelt);
    QCOMPARE(Export(f), QStringLiteral("De kosten zijn geëxporteerd."));
    const QStringList werkkosten = f.QueltRows(kWerkkosten);
    // Covers the whole Werkgever table, deviating sums included, so that the second run must leave
    // those rows as they were too.
    const QStringList werkgevers = f.QueltRows(QStringLiteral("SELECT * FROM Werkgever ORDER BY rowid"));
    // Member 1 (500) represents concern 7, which gives rows for periods 3 and 7. Employer 4 adds
    // its period 3 row.
    QCOMPARE(werkkosten.size(), 3);
    QCOMPARE(Export(f), QStringLiteral("De kosten zijn geëxporteerd."));
    // A second run replaces the rows rather than adding to them. With the clock fixed, even
    // WijzigDatum stays the same.
    QCOMPARE(f.QueltRows(kWerkkosten), werkkosten);
    QCOMPARE(f.QueltRows(QStringLiteral("SELECT * FROM Werkgever ORDER BY rowid")), werkgevers);
}

// The export totals the costs in one pass; its rows must be those of the two selects, each row looked up
// and written in turn, on a demo where part of the employers is missing from the payroll.
void tst_QueltExport::sameAsTheSelectsOneByOne() {
    TQueltFixture f;
    TDemoOptions demo;
    // Enough employers that the comparison below covers more than a hundred exported rows.
    demo.Werkgevers = 100;
    FillDemoDatabase(f.Zemlo(), demo);
    // The fixture's own payroll file is deleted so that CreateDemoQueltDatabase can build one from
    // the demo's employers.
    QVERIFY(QFile::remove(f.QueltPath()));
    CreateDemoQueltDatabase(f.QueltPath(), f.Zemlo(), TDemoQueltOptions{});

    TOrvADOConnection quelt;
    ConnectDatabase(quelt, f.QueltPath(), QString(), QStringLiteral("Share Deny None"));
    // The FROM and WHERE shared by both selects: counting cost types, and definitive costs only.
    // It ends in "AND ", so each select appends its own concern condition.
    const QString where = QStringLiteral(
        "   FROM Kosten K, KostenTypen KT, Werkgevers WG   WHERE K.KostenTypeId = KT.KostenTypeId     AND "
        "K.WerkgeverId = WG.WerkgeverId     AND KT.TeltMee = True     AND K.Proforma = False     AND ");
    TOrvQuery werkgevers(nullptr, &f.Zemlo());
    // One total per number and period for the employers outside any concern. These rows come
    // first, as the export writes them.
    werkgevers.SetSQL(QStringLiteral(" SELECT WG.Loonheffingennummer, Periode, SUM(Bedrag) AS TotBedrag ") + where +
                      QStringLiteral("WG.ConcernId IS NULL   GROUP BY WG.Loonheffingennummer, Periode   ORDER BY "
                                     "WG.Loonheffingennummer, Periode "));
    werkgevers.Open();
    QStringList expected;
    // The amount is formatted with two decimals, so it compares equal to the payroll's stored
    // value however either database holds the double.
    const auto row = [](qint64 nummer, const TOrvQuery& q, int r) {
        return QStringLiteral("%1|%2|%3")
            .arg(nummer)
            .arg(q.Value(r, 1).toInt())
            .arg(QString::number(q.Value(r, 2).toDouble(), 'f', 2));
    };
    // Each number is looked up separately. A number the payroll lacks adds nothing, just as the
    // export drops it.
    for (int r = 0; r < werkgevers.RecordCount(); ++r)
        if (const qint64 n = GetQueltWerkgeverId(&quelt, werkgevers.Value(r, 0).toString()); n != -1)
            expected.append(row(n, werkgevers, r));
    // Per concern member as the overview counts: its wage sum, the concern's largest and the concern's total.
    TOrvQuery overzicht(nullptr, &f.Zemlo());
    // With an empty filter, the overview lists all employers.
    SetWerkgeversSQL(overzicht, TFilter());
    overzicht.Open();
    const auto kolom = [&](const char* naam) { return overzicht.FieldIndexOrRaise(QLatin1String(naam)); };
    // Maps each concern member's loonheffingennummer to three amounts with two decimals: its own
    // wage sum, the largest sum in its concern, and the concern's total.
    QHash<QString, QStringList> leden;
    for (int r = 0; r < overzicht.RecordCount(); ++r)
        if (!overzicht.Value(r, kolom("ConcernId")).isNull())
            for (const char* bedrag : {"TotLoonsom", "MaxConcernLoonsom", "TotConcernLoonsom"})
                leden[overzicht.Value(r, kolom("Loonheffingennummer")).toString()].append(
                    QString::number(overzicht.Value(r, kolom(bedrag)).toDouble(), 'f', 2));
    // The demo replaces provisional wage sums of concern members by definitive ones, which must not count.
    QVERIFY(f.ZemloRows(QStringLiteral("SELECT COUNT(*) FROM Loonsommen P, Loonsommen D, Werkgevers W WHERE "
                                       "P.WerkgeverId = D.WerkgeverId AND P.Periode = D.Periode AND P.Proforma = 1 "
                                       "AND D.Proforma = 0 AND W.WerkgeverId = P.WerkgeverId AND W.ConcernId IS NOT "
                                       "NULL"))
                .first()
                .toInt() > 0);
    // Sorting by ConcernId keeps each concern's periods together, so the loop below can detect the
    // start of each concern.
    TOrvQuery concerns(nullptr, &f.Zemlo());
    concerns.SetSQL(QStringLiteral(" SELECT WG.ConcernId, Periode, SUM(Bedrag) AS TotBedrag ") + where +
                    QStringLiteral("WG.ConcernId IS NOT NULL   GROUP BY WG.ConcernId, Periode   ORDER BY WG.ConcernId, "
                                   "Periode "));
    concerns.Open();
    QStringList afwijkend;
    qint64 concern = -1;
    qint64 vertegenwoordiger = -1;
    for (int r = 0; r < concerns.RecordCount(); ++r) {
        // On the first row of a concern, GetConcernGegevens supplies the representative's number
        // and the concern's wage sum.
        if (concerns.Value(r, 0).toLongLong() != concern) {
            concern = concerns.Value(r, 0).toLongLong();
            QString nummer;
            double loonsom = 0;
            GetConcernGegevens(&f.Zemlo(), concern, nummer, loonsom);
            if (!nummer.isEmpty()) {
                const QStringList lid = leden.value(nummer);
                // The representative's own sum must equal the concern's largest, and the concern
                // sum must equal the overview's total.
                QCOMPARE(lid.value(0), lid.value(1));
                QCOMPARE(QString::number(loonsom, 'f', 2), lid.value(2));
            }
            // A concern without a representative is treated like one whose representative the
            // payroll lacks: none of its rows is expected.
            vertegenwoordiger = nummer.isEmpty() ? -1 : GetQueltWerkgeverId(&quelt, nummer);
            if (vertegenwoordiger != -1)
                afwijkend.append(QStringLiteral("%1|%2").arg(vertegenwoordiger).arg(loonsom, 0, 'f', 2));
        }
        // Each period of the concern is written under the representative, after all the employer
        // rows.
        if (vertegenwoordiger != -1) expected.append(row(vertegenwoordiger, concerns, r));
    }
    quelt.Close();
    // Sorted on both sides, because the deviating sums are compared without regard to their order.
    afwijkend.sort();

    // The employers missing from the payroll are named after it.
    QVERIFY(Export(f).startsWith(QStringLiteral("De kosten zijn geëxporteerd.\n\r\n\rNiet geëxporteerd")));
    // The amounts are brought to two decimals, just as the expected rows were.
    QStringList actual;
    for (const QString& r :
         f.QueltRows(QStringLiteral("SELECT Werkgeversnummer, Periode, Bedrag FROM Werkkosten ORDER BY "
                                    "WerkkostenId"))) {
        QStringList v = r.split(u'|');
        v[2] = QString::number(v[2].toDouble(), 'f', 2);
        actual.append(v.join(u'|'));
    }
    // The comparison could pass with nothing in it, so this first requires more than a hundred
    // rows and at least one deviating sum. On failure it prints the row count.
    QVERIFY2(expected.size() > 100 && !afwijkend.isEmpty(), qPrintable(QString::number(expected.size())));
    QCOMPARE(actual, expected);
    QStringList actualAfwijkend;
    // DISTINCT merges the versions of one payroll employer, which all carry the same deviating
    // sum.
    for (const QString& r :
         f.QueltRows(QStringLiteral("SELECT DISTINCT Werkgeversnummer, AfwijkendeLoonsomVoorZemlo FROM "
                                    "Werkgever WHERE AfwijkendeLoonsomVoorZemlo IS NOT NULL")))
        actualAfwijkend.append(r.section(u'|', 0, 0) + u'|' + QString::number(r.section(u'|', 1).toDouble(), 'f', 2));
    actualAfwijkend.sort();
    QCOMPARE(actualAfwijkend, afwijkend);
}

// Not confirmed after its question: nothing changes and the run itself shows nothing.
void tst_QueltExport::notConfirmedChangesNothing() {
    TQueltFixture f;
    f.InZemlo({Werkgever(4, "444444440L01", "NULL"), Kosten(4, 3, 200)});
    f.InQuelt(kQuelt);
    const QStringList before = f.AllRows();
    // Any message the run tries to show while this object lives makes the test fail.
    const TScriptedPresenter noMessages;
    TKostenExport run(f.Data);
    QString question;
    // Uitvoeren asks for confirmation through the callback. Returning false declines, and the
    // callback reads the question text from Vraag on the way.
    const TUitwisselingResultaat resultaat = run.Uitvoeren([&] {
        question = run.Vraag();
        return false;
    });
    QCOMPARE(resultaat.Status, TUitwisselingStatus::NietBevestigd);
    // The question names the current link, f.Koppeling().
    QCOMPARE(
        question,
        QStringLiteral("Alle niet-proforma kosten die meetellen worden naar \"%1\" geëxporteerd. De bestaande kosten "
                       "worden overgeschreven. \n\r\n\rWilt u doorgaan?")
            .arg(f.Koppeling()));
    // Both databases must hold exactly what they held before the question was asked.
    QCOMPARE(f.AllRows(), before);
}

QTEST_GUILESS_MAIN(tst_QueltExport)
#include "tst_QueltExport.moc"
