// The free-space overview: the worked example column by column, its filters and its edge cases.

#include "binding/OrvADOConnection.h"
#include "core/dMain.h"
#include "core/uFilter.h"
#include "testlib/CaughtError.h"
#include "testlib/TestDatabase.h"

#include <QTest>

namespace {
// One employer to insert: its name, an optional concern name, and tuples for its wage sums and
// costs. Employers with the same Concern text share one Concerns row.
struct TEmployerSpec {
    QString Name;
    QString Concern;                                // empty: none
    QList<std::tuple<int, bool, double>> WageSums;  // period, proforma, amount
    QList<std::tuple<int, bool, double>> Costs;     // cost type, proforma, amount
};

class TOverviewFixture {
public:
    // Opens the test database on the data module's Zemlo connection and fills it from the specs in
    // order. Each distinct concern name is inserted once, and the hash keeps its generated key.
    // Each employer gets its position as Loonheffingennummer, AangifteTijdvak 1 and either its
    // concern key or NULL, and Ids keeps its key by name.
    explicit TOverviewFixture(const QList<TEmployerSpec>& employers) {
        FDatabase.Open(*FData.ADOConnectionZemlo);
        TOrvADOConnection& c = *FData.ADOConnectionZemlo;
        QHash<QString, qint64> concerns;
        int number = 0;
        for (const TEmployerSpec& e : employers) {
            QVariant concernId;
            if (!e.Concern.isEmpty()) {
                if (!concerns.contains(e.Concern)) {
                    Exec(c, QStringLiteral("INSERT INTO Concerns (Naam) VALUES ('%1')").arg(e.Concern));
                    concerns.insert(e.Concern, c.LastInsertId());
                }
                concernId = concerns.value(e.Concern);
            }
            Exec(c, QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak, ConcernId) "
                                   "VALUES ('%1', '%2', 1, %3)")
                        .arg(++number)
                        .arg(e.Name, concernId.isNull() ? QStringLiteral("NULL") : concernId.toString()));
            const qint64 id = c.LastInsertId();
            Ids.insert(e.Name, id);
            for (const auto& [period, proforma, amount] : e.WageSums)
                Exec(c, QStringLiteral("INSERT INTO Loonsommen (WerkgeverId, Periode, Proforma, Bedrag) VALUES "
                                       "(%1, %2, %3, %4)")
                            .arg(id)
                            .arg(period)
                            .arg(proforma ? 1 : 0)
                            .arg(amount, 0, 'f', 2));
            // Every cost row uses category 1 and period 1 and varies only in type, proforma flag
            // and amount.
            for (const auto& [type, proforma, amount] : e.Costs)
                Exec(c, QStringLiteral("INSERT INTO Kosten (WerkgeverId, KostenCategorieId, Periode, Proforma, Bedrag, "
                                       "KostenTypeId) VALUES (%1, 1, 1, %2, %3, %4)")
                            .arg(id)
                            .arg(proforma ? 1 : 0)
                            .arg(amount, 0, 'f', 2)
                            .arg(type));
        }
    }

    // The overview rows by employer name.
    QHash<QString, QVariantMap> Open(const TFilter& filter) {
        // Each call reopens qryWerkgevers with the given filter and copies every field of every
        // record into a map keyed by its Naam value. Two employers with the same name would end up
        // in one entry, so the specs keep names unique.
        FData.OpenWerkgevers(filter);
        QHash<QString, QVariantMap> rows;
        const TDataSet& q = *FData.qryWerkgevers;
        for (int r = 0; r < q.RecordCount(); ++r) {
            QVariantMap row;
            for (int f = 0; f < q.FieldCount(); ++f) row.insert(q.FieldDef(f).Name, q.Value(r, f));
            rows.insert(row.value(QStringLiteral("Naam")).toString(), row);
        }
        return rows;
    }

    TdmMain& Data() { return FData; }
    QHash<QString, qint64> Ids;

private:
    // Declared before FData, so the test database exists before the data module is built and is
    // destroyed only after it.
    TTestDatabase FDatabase;
    TdmMain FData;
};

// The worked example: A without concern; B, C and D in concern X.
QList<TEmployerSpec> WorkedExample(double wageSumC = 200000) {
    // A has a provisional 150000 and a definitive 160000 in period 2 and only a provisional 180000
    // in period 3. Its costs are 3000 and a provisional 500 of type 1 plus 1000 of type 2. D has
    // costs but no wage sums, and wageSumC lets the tie rows give C the same 300000 as B.
    return {
        {QStringLiteral("A"),
         QString(),
         {{1, false, 200000}, {2, true, 150000}, {2, false, 160000}, {3, true, 180000}},
         {{1, false, 3000}, {1, true, 500}, {2, false, 1000}}},
        {QStringLiteral("B"), QStringLiteral("X"), {{1, false, 300000}}, {{1, false, 2000}}},
        {QStringLiteral("C"), QStringLiteral("X"), {{1, false, wageSumC}}, {{1, false, 1500}}},
        {QStringLiteral("D"), QStringLiteral("X"), {}, {{1, false, 100}}},
    };
}

// The nine amount columns that CompareAmounts checks, in the order every TAmounts list follows.
const QStringList kAmountColumns = {QStringLiteral("TotLoonsom"),        QStringLiteral("TotKosten"),
                                    QStringLiteral("TotVrijeRuimte"),    QStringLiteral("TotRestVrijeRuimte"),
                                    QStringLiteral("TotConcernLoonsom"), QStringLiteral("TotConcernVrijeRuimte"),
                                    QStringLiteral("TotConcernKosten"),  QStringLiteral("TotConcernRestVrijeRuimte"),
                                    QStringLiteral("MaxConcernLoonsom")};

using TAmounts = QList<QVariant>;  // in the order of kAmountColumns; a null QVariant means NULL

// Compares each amount column by name to within 1e-6. A null expectation demands NULL, anything
// else demands a number that is not NULL. A missing employer gives an empty map, so every non-null
// expectation fails on it.
void CompareAmounts(const QVariantMap& row, const TAmounts& expected) {
    for (int i = 0; i < kAmountColumns.size(); ++i) {
        const QVariant actual = row.value(kAmountColumns[i]);
        const QString where = row.value(QStringLiteral("Naam")).toString() + u'.' + kAmountColumns[i];
        if (expected[i].isNull()) {
            QVERIFY2(actual.isNull(), qPrintable(where + QStringLiteral(" should be NULL")));
        } else {
            QVERIFY2(!actual.isNull(), qPrintable(where + QStringLiteral(" is NULL")));
            QVERIFY2(qAbs(actual.toDouble() - expected[i].toDouble()) < 1e-6,
                     qPrintable(QStringLiteral("%1: %2 instead of %3")
                                    .arg(where)
                                    .arg(actual.toDouble(), 0, 'f', 7)
                                    .arg(expected[i].toDouble(), 0, 'f', 7)));
        }
    }
}

TFilter ExclusiefProforma() {
    TFilter filter;
    filter.SetFilterField(QStringLiteral("ExclusiefProforma"), true, TFieldType::ftBoolean);
    return filter;
}

// A default QVariant is null, which CompareAmounts reads as an expected NULL.
const QVariant kNull;
}

class tst_OpenWerkgevers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workedExample_data();
    void workedExample();
    void rowFiltersKeepTotals();
    void filterKeysAreBound_data();
    void filterKeysAreBound();
    void amountColumnsAreFloatingPoint();
    void edgeCases_data();
    void edgeCases();
    void concernKeyIsValidated();
    void errorsCarryThePrefix();
};

void tst_OpenWerkgevers::workedExample_data() {
    QTest::addColumn<bool>("exclusiefProforma");
    QTest::addColumn<double>("wageSumC");
    QTest::addColumn<QString>("employer");
    QTest::addColumn<TAmounts>("expected");
    // TotLoonsom, TotKosten, TotVrijeRuimte, TotRest, ConcernLoonsom, ConcernVrijeRuimte, ConcernKosten,
    // ConcernRest, MaxConcernLoonsom
    const TAmounts concernX = {500000.0, 8860.0, 3600.0, 5260.0, 300000.0};
    // concernX follows from B, C and D: wage sums 300000 + 200000 = 500000, free space 400000 ×
    // 0.0192 + 100000 × 0.0118 = 8860, costs 2000 + 1500 + 100 = 3600, rest 8860 − 3600 = 5260,
    // and the largest wage sum is B's 300000. member puts one employer's own four amounts in front
    // of these.
    const auto member = [&](double w, double k, double vr, double rest, const TAmounts& concern) {
        return TAmounts{w, k, vr, rest} + concern;
    };
    // Per period a definitive sum replaces the provisional one, so A's wage sum is 200000 + 160000
    // + 180000 = 540000. Costs are 3000 + 500 of type 1 = 3500, since type 2 does not count. Free
    // space is 7680 + 140000 × 0.0118 = 9332 and the rest is 9332 − 3500 = 5832. A has no concern,
    // so every concern column is NULL.
    QTest::newRow("A") << false << 200000.0 << "A"
                       << TAmounts{540000.0, 3500.0, 9332.0, 5832.0, kNull, kNull, kNull, kNull, kNull};
    // Without provisional amounts A has 200000 + 160000 = 360000 and costs of 3000, giving free
    // space 360000 × 0.0192 = 6912 and a rest of 3912.
    QTest::newRow("A exclusief proforma")
        << true << 200000.0 << "A" << TAmounts{360000.0, 3000.0, 6912.0, 3912.0, kNull, kNull, kNull, kNull, kNull};
    // B has the concern's largest wage sum, so its rest column carries the concern's 5260, while
    // its own free space is 300000 × 0.0192 = 5760.
    QTest::newRow("B carries the concern") << false << 200000.0 << "B" << member(300000, 2000, 5760, 5260, concernX);
    // C and D are not at the concern's maximum and show a rest of 0. D, without wage sums, has 0
    // as wage sum and free space, not NULL.
    QTest::newRow("C") << false << 200000.0 << "C" << member(200000, 1500, 3840, 0, concernX);
    QTest::newRow("D without wage sums") << false << 200000.0 << "D" << member(0, 100, 0, 0, concernX);
    // B has no provisional amounts, so the filter changes nothing in its row or in the concern's.
    QTest::newRow("B exclusief proforma") << true << 200000.0 << "B" << member(300000, 2000, 5760, 5260, concernX);
    // With C at 300000 the concern has 600000, free space 7680 + 200000 × 0.0118 = 10040 and rest
    // 10040 − 3600 = 6440. B and C tie at the maximum and both carry that rest.
    const TAmounts tie = {600000.0, 10040.0, 3600.0, 6440.0, 300000.0};
    QTest::newRow("tie: B") << false << 300000.0 << "B" << member(300000, 2000, 5760, 6440, tie);
    QTest::newRow("tie: C") << false << 300000.0 << "C" << member(300000, 1500, 5760, 6440, tie);
    QTest::newRow("tie: D") << false << 300000.0 << "D" << member(0, 100, 0, 0, tie);
}

void tst_OpenWerkgevers::workedExample() {
    QFETCH(bool, exclusiefProforma);
    QFETCH(double, wageSumC);
    QFETCH(QString, employer);
    QFETCH(TAmounts, expected);
    TOverviewFixture fixture(WorkedExample(wageSumC));
    const auto rows = fixture.Open(exclusiefProforma ? ExclusiefProforma() : TFilter());
    // There are four rows in every data row, including those that leave out provisional amounts.
    QCOMPARE(rows.size(), 4);
    CompareAmounts(rows.value(employer), expected);
    const QVariantMap row = rows.value(employer);
    // A has an empty concern name and a null ConcernId; B, C and D belong to X.
    QCOMPARE(row.value(QStringLiteral("Concern")).toString(), employer == u"A" ? QString() : QStringLiteral("X"));
    QCOMPARE(row.value(QStringLiteral("ConcernId")).isNull(), employer == u"A");
}

void tst_OpenWerkgevers::rowFiltersKeepTotals() {
    TOverviewFixture fixture(WorkedExample());
    const auto all = fixture.Open(TFilter());

    TFilter onConcern;
    // The concern key is read from B's unfiltered row and passed as text.
    onConcern.SetFilterField(QStringLiteral("ConcernId"),
                             all.value(QStringLiteral("B")).value(QStringLiteral("ConcernId")).toString(),
                             TFieldType::ftString);
    const auto concernRows = fixture.Open(onConcern);
    QCOMPARE(QSet<QString>(concernRows.keyBegin(), concernRows.keyEnd()),
             (QSet<QString>{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
    // Filtering must not change any row: the concern totals and B's rest are still those computed
    // over the whole data set.
    for (const QString& name : concernRows.keys()) QCOMPARE(concernRows.value(name), all.value(name));

    // Each employer alone, in a concern or not, has the row it has among all.
    for (const QString& name : all.keys()) {
        TFilter onEmployer;
        // Even B alone must show concern X's 500000 and its rest of 5260, because its row has to
        // equal the unfiltered one.
        onEmployer.SetFilterField(QStringLiteral("WerkgeverId"), fixture.Ids.value(name), TFieldType::ftInteger);
        const auto employerRows = fixture.Open(onEmployer);
        QCOMPARE(employerRows.keys(), QStringList{name});
        QCOMPARE(employerRows.value(name), all.value(name));
    }

    // An empty concern text is no filter at all.
    TFilter emptyConcern;
    emptyConcern.SetFilterField(QStringLiteral("ConcernId"), QString(), TFieldType::ftString);
    QCOMPARE(fixture.Open(emptyConcern).size(), 4);
}

// The filter's keys reach the statement as bound parameters: a key beyond 32 bits, a list of concerns with
// blanks and one that does not exist, and both together.
void tst_OpenWerkgevers::filterKeysAreBound_data() {
    QTest::addColumn<bool>("onEmployer");   // the filter holds employer E, whose key needs 64 bits
    QTest::addColumn<QString>("concerns");  // the concern text, "X" standing for concern X's key
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("employer beyond 32 bits") << true << QString() << QStringList{"E"};
    // Spaces around the keys and the unknown 999 neither cause an error nor match anything: the
    // list still yields every member of X, E included.
    QTest::newRow("list of concerns") << false << " 999 , X" << QStringList{"B", "C", "D", "E"};
    // With both filters only the rows that match both remain, here E.
    QTest::newRow("both") << true << "X,999" << QStringList{"E"};
}

void tst_OpenWerkgevers::filterKeysAreBound() {
    QFETCH(bool, onEmployer);
    QFETCH(QString, concerns);
    QFETCH(QStringList, rows);
    TOverviewFixture fixture(WorkedExample());
    const QString concernX =
        fixture.Open(TFilter()).value(QStringLiteral("B")).value(QStringLiteral("ConcernId")).toString();
    // 5000000001 is larger than 2^32 = 4294967296, so the key does not fit in 32 bits.
    constexpr qint64 kBigKey = 5000000001;
    // E is inserted directly with that key, in concern X and without amounts. The Open before it
    // served only to learn X's key.
    Exec(*fixture.Data().ADOConnectionZemlo,
         QStringLiteral("INSERT INTO Werkgevers (WerkgeverId, Loonheffingennummer, Naam, AangifteTijdvak, ConcernId) "
                        "VALUES (%1, '9', 'E', 1, %2)")
             .arg(kBigKey)
             .arg(concernX));
    // Reopened after E exists, so the comparison below has E's unfiltered row.
    const auto all = fixture.Open(TFilter());
    TFilter filter;
    if (onEmployer) filter.SetWerkgeverId(kBigKey);
    // The X in the row's text is replaced by concern X's actual key before it goes to
    // SetConcernId.
    if (!concerns.isEmpty()) filter.SetConcernId(QString(concerns).replace(u'X', concernX));
    const auto filtered = fixture.Open(filter);
    QStringList names = filtered.keys();
    names.sort();
    QCOMPARE(names, rows);
    for (const QString& name : rows) QCOMPARE(filtered.value(name), all.value(name));
}

void tst_OpenWerkgevers::amountColumnsAreFloatingPoint() {
    // Every amount is 0 or NULL here: the columns must still be floating point for the lists' formats.
    TOverviewFixture fixture({{QStringLiteral("Leeg"), QStringLiteral("Y"), {}, {}}});
    fixture.Open(TFilter());
    const TDataSet& q = *fixture.Data().qryWerkgevers;
    // There are 15 fields in all. The nine amount columns are looked up by name and must have a
    // floating-point type.
    QCOMPARE(q.FieldCount(), 15);
    for (const QString& column : kAmountColumns) {
        const int f = q.FieldIndex(column);
        QVERIFY2(f >= 0, qPrintable(column));
        QVERIFY2(IsFloatType(q.FieldDef(f).DataType), qPrintable(column));
    }
}

void tst_OpenWerkgevers::edgeCases_data() {
    QTest::addColumn<QList<TEmployerSpec>>("employers");
    QTest::addColumn<QString>("employer");
    QTest::addColumn<TAmounts>("expected");
    // The edge rows mostly use employers without a concern, so the five concern columns stay NULL.
    const TAmounts noConcern = {kNull, kNull, kNull, kNull, kNull};
    QTest::newRow("nothing at all gives zeros, not NULL")
        << QList<TEmployerSpec>{{QStringLiteral("E"), QString(), {}, {}}} << "E"
        << (TAmounts{0.0, 0.0, 0.0, 0.0} + noConcern);
    // 400000 × 0.0192 = 7680: at the boundary itself only the lower rate applies.
    QTest::newRow("exactly 400,000 takes the lower branch")
        << QList<TEmployerSpec>{{QStringLiteral("E"), QString(), {{1, false, 400000}}, {}}} << "E"
        << (TAmounts{400000.0, 0.0, 7680.0, 7680.0} + noConcern);
    // The 0.01 above 400000 adds 0.01 × 0.0118 = 0.000118.
    QTest::newRow("400,000.01 takes the upper branch")
        << QList<TEmployerSpec>{{QStringLiteral("E"), QString(), {{1, false, 400000.01}}, {}}} << "E"
        << (TAmounts{400000.01, 0.0, 7680.000118, 7680.000118} + noConcern);
    // Negative amounts are not dropped: 100000 − 25000 = 75000 gives 1440 of free space, costs are
    // 500 − 200 = 300, and the rest is 1140.
    QTest::newRow("negative amounts are summed as they are")
        << QList<TEmployerSpec>{{QStringLiteral("E"),
                                 QString(),
                                 {{1, false, 100000}, {2, false, -25000}},
                                 {{1, false, 500}, {1, false, -200}}}}
        << "E" << (TAmounts{75000.0, 300.0, 1440.0, 1140.0} + noConcern);
    // A definitive 0 in period 1 wins over the provisional 50000 of the same period, so the total
    // is 0, not 50000.
    QTest::newRow("a definitive 0 replaces the provisional sum")
        << QList<TEmployerSpec>{{QStringLiteral("E"), QString(), {{1, true, 50000}, {1, false, 0}}, {}}} << "E"
        << (TAmounts{0.0, 0.0, 0.0, 0.0} + noConcern);
    // Only cost type 1 counts. Types 2, 3 and 4, definitive or provisional, leave costs at 0 and
    // the rest at 100000 × 0.0192 = 1920.
    QTest::newRow("costs whose type does not count never count")
        << QList<TEmployerSpec>{{QStringLiteral("E"),
                                 QString(),
                                 {{1, false, 100000}},
                                 {{2, false, 700}, {3, true, 800}, {4, false, 900}}}}
        << "E" << (TAmounts{100000.0, 0.0, 1920.0, 1920.0} + noConcern);
    // Concern Z has no wage sums, so its maximum is 0. Both members are at that maximum and each
    // carries the rest 0 − (40 + 60) = −100.
    QTest::newRow("a concern without wage sums shows minus its costs on every member")
        << QList<TEmployerSpec>{{QStringLiteral("E"), QStringLiteral("Z"), {}, {{1, false, 40}}},
                                {QStringLiteral("F"), QStringLiteral("Z"), {}, {{1, false, 60}}}}
        << "F" << TAmounts{0.0, 60.0, 0.0, -100.0, 0.0, 0.0, 100.0, -100.0, 0.0};
    // Replacement works per employer and period: F's definitive 2000 in period 1 leaves E's
    // provisional 1000 alone, giving 1000 × 0.0192 = 19.2.
    QTest::newRow("another employer's definitive sum does not replace this one's provisional")
        << QList<TEmployerSpec>{{QStringLiteral("E"), QString(), {{1, true, 1000}}, {}},
                                {QStringLiteral("F"), QString(), {{1, false, 2000}}, {}}}
        << "E" << (TAmounts{1000.0, 0.0, 19.2, 19.2} + noConcern);
}

void tst_OpenWerkgevers::edgeCases() {
    QFETCH(QList<TEmployerSpec>, employers);
    QFETCH(QString, employer);
    QFETCH(TAmounts, expected);
    TOverviewFixture fixture(employers);
    CompareAmounts(fixture.Open(TFilter()).value(employer), expected);
}

void tst_OpenWerkgevers::concernKeyIsValidated() {
    TOverviewFixture fixture(WorkedExample());
    TFilter filter;
    // A concern text that is not a list of keys is refused with an error that quotes the text,
    // instead of returning rows.
    filter.SetFilterField(QStringLiteral("ConcernId"), QStringLiteral("1) OR (1=1"), TFieldType::ftString);
    QCOMPARE(CaughtError([&] { fixture.Open(filter); }),
             QStringLiteral("TdmMain.OpenWerkgevers: Invalid concern key in filter: 1) OR (1=1"));
}

void tst_OpenWerkgevers::errorsCarryThePrefix() {
    // Without a connection the call must fail with the method prefix in front of the reason.
    TdmMain data;  // never connected
    QCOMPARE(CaughtError([&] { data.OpenWerkgevers(TFilter()); }),
             QStringLiteral("TdmMain.OpenWerkgevers: Connection is not open"));
}

QTEST_GUILESS_MAIN(tst_OpenWerkgevers)
#include "tst_OpenWerkgevers.moc"
