/*
 * Tests the period helpers, which take a period kind and number. They cover the Dutch period names
 * and the picklist built from them, the SQL expressions that give the same names and Ja or Nee
 * inside a query, and the first and last day of a period in the tax year set through
 * Belastingjaar::Stel. Kind 1 is months and kind 2 is thirteen four-week periods counted from the
 * Monday of ISO week 1, which StartWeek1 computes. The tax year is process-wide state that cleanup
 * resets after every test and row, and tests that do not set it rely on that reset.
 */
#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "core/uBelastingjaar.h"
#include "core/uUtils.h"
#include "exchange/uQueltImport.h"
#include "testlib/TestDatabase.h"

#include <QtTest>

class TestPerioden : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Reset after every test and data row, so the year one row sets never leaks into another.
    // andereSoortEnAfkappen relies on the year left here, under which its dates fall in 2024.
    void cleanup() { Belastingjaar::Stel(kJaarZonderVastlegging); }
    void periodeTeksten_data();
    void periodeTeksten();
    void populatePeriode();
    void sqlTextsRunOnDatabase();
    void vierWekenTabel_data();
    void vierWekenTabel();
    void maandGrenzen_data();
    void maandGrenzen();
    void andereSoortEnAfkappen();
    void startWeek1_data();
    void startWeek1();
    void schrikkeljaar();
};

void TestPerioden::periodeTeksten_data() {
    QTest::addColumn<int>("soort");
    QTest::addColumn<int>("periode");
    QTest::addColumn<QString>("tekst");
    const QStringList maanden = {"Januari", "Februari", "Maart",     "April",   "Mei",      "Juni",
                                 "Juli",    "Augustus", "September", "Oktober", "November", "December"};
    for (int p = 1; p <= 12; ++p) {
        // PeriodeTekst treats kind 1 and kind 0 alike, so each month gets a row for both.
        QTest::addRow("maand %d", p) << 1 << p << maanden[p - 1];
        // Kind 0 (or anything but 2) is a month.
        QTest::addRow("soort 0, %d", p) << 0 << p << maanden[p - 1];
    }
    // A four-week name is the number followed by e vier weken, for periods 1 to 13.
    for (int p = 1; p <= 13; ++p) QTest::addRow("vier weken %d", p) << 2 << p << QString::number(p) + "e vier weken";
    // Numbers outside the kind's range give an empty text: month 13, and four-week periods 0 and
    // 14.
    QTest::newRow("maand 13") << 1 << 13 << QString();
    QTest::newRow("vier weken 0") << 2 << 0 << QString();
    QTest::newRow("vier weken 14") << 2 << 14 << QString();
}

void TestPerioden::periodeTeksten() {
    QFETCH(int, soort);
    QFETCH(int, periode);
    QFETCH(QString, tekst);
    QCOMPARE(PeriodeTekst(soort, periode), tekst);
}

void TestPerioden::populatePeriode() {
    // The stale entry checks that PopulatePeriode replaces the list instead of adding to it.
    QStringList items = {"stale=entry"};
    PopulatePeriode(items, 2, true);
    // With the third argument true the list starts with an X=Alle tijdvakken entry, so kind 2
    // gives 1 + 13 = 14 items. Without it, kind 1 has just its 12 months, and kind 0 with it has 1
    // + 12 = 13.
    QCOMPARE(items.size(), 14);
    QCOMPARE(items.first(), QStringLiteral("X=Alle tijdvakken"));
    QCOMPARE(items[1], QStringLiteral("1=1e vier weken"));
    QCOMPARE(items.last(), QStringLiteral("13=13e vier weken"));

    PopulatePeriode(items, 1, false);
    QCOMPARE(items.size(), 12);
    QCOMPARE(items.first(), QStringLiteral("1=Januari"));
    QCOMPARE(items.last(), QStringLiteral("12=December"));

    PopulatePeriode(items, 0, true);
    QCOMPARE(items.size(), 13);
    QCOMPARE(items[1], QStringLiteral("1=Januari"));
}

void TestPerioden::sqlTextsRunOnDatabase() {
    TTestDatabase db;
    TOrvADOConnection connection;
    db.Open(connection);
    // One employer with AangifteTijdvak 2 holds wage sums for periods 0 to 14, with every odd
    // period provisional.
    Exec(connection, "INSERT INTO Werkgevers (WerkgeverId, Loonheffingennummer, Naam, AangifteTijdvak) "
                     "VALUES (1, '123456782L01', 'A', 2)");
    for (int p = 0; p <= 14; ++p)
        Exec(connection, QStringLiteral("INSERT INTO Loonsommen (WerkgeverId, Periode, Proforma, Bedrag) "
                                        "VALUES (1, %1, %2, 100)")
                             .arg(p)
                             .arg(p % 2));
    // Kind 0 (not yet known) shows the month texts.
    for (int soort : {0, 1, 2}) {
        // For each kind the SQL expression must give PeriodeTekst row by row, and NULL where the
        // text is empty: periods 0, 13 and 14 for months, and 0 and 14 for four weeks.
        TOrvQuery query(nullptr, &connection);
        query.SetSQL("SELECT LS.Periode, " + GetSQLVoorPerioden("LS.Periode", soort) + " AS PeriodeStr, " +
                     GetSQLVoorJaNee("LS.Proforma") + " AS Proforma FROM Loonsommen LS ORDER BY LS.Periode");
        query.Open();
        QCOMPARE(query.RecordCount(), 15);
        for (int row = 0; row < query.RecordCount(); ++row) {
            query.SetRecNo(row);
            const int p = query.FieldByName("Periode").toInt();
            const QVariant tekst = query.FieldByName("PeriodeStr");
            if (PeriodeTekst(soort, p).isEmpty())
                QVERIFY2(tekst.isNull(), qPrintable(QStringLiteral("periode %1").arg(p)));
            else
                QCOMPARE(tekst.toString(), PeriodeTekst(soort, p));
            // GetSQLVoorJaNee maps the stored 1 to Ja and 0 to Nee.
            QCOMPARE(query.FieldByName("Proforma").toString(), p % 2 ? QStringLiteral("Ja") : QStringLiteral("Nee"));
        }
    }
}

void TestPerioden::vierWekenTabel_data() {
    QTest::addColumn<int>("jaar");
    QTest::addColumn<int>("periode");
    QTest::addColumn<QDate>("van");
    QTest::addColumn<QDate>("tot");
    // The 2024 periods are 28 days each from Monday 1 January. Period p starts 28 × (p − 1) days
    // later, so period 13 starts 336 days on, on 2 December.
    const char* const tabel[13][2] = {
        {"2024-01-01", "2024-01-28"}, {"2024-01-29", "2024-02-25"}, {"2024-02-26", "2024-03-24"},
        {"2024-03-25", "2024-04-21"}, {"2024-04-22", "2024-05-19"}, {"2024-05-20", "2024-06-16"},
        {"2024-06-17", "2024-07-14"}, {"2024-07-15", "2024-08-11"}, {"2024-08-12", "2024-09-08"},
        {"2024-09-09", "2024-10-06"}, {"2024-10-07", "2024-11-03"}, {"2024-11-04", "2024-12-01"},
        {"2024-12-02", "2024-12-29"}};
    for (int p = 1; p <= 13; ++p)
        QTest::addRow("2024 periode %d", p) << 2024 << p << QDate::fromString(tabel[p - 1][0], Qt::ISODate)
                                            << QDate::fromString(tabel[p - 1][1], Qt::ISODate);
    // The other years at their borders: ISO week 1 begins in the December before for 2025 and 2026, and
    // after New Year's Day for 2023 and 2027; 2026 has 53 weeks; the last period ends at the year's end.
    QTest::newRow("2023 periode 1") << 2023 << 1 << QDate(2023, 1, 2) << QDate(2023, 1, 29);
    QTest::newRow("2023 periode 13") << 2023 << 13 << QDate(2023, 12, 4) << QDate(2023, 12, 31);
    QTest::newRow("2025 periode 1") << 2025 << 1 << QDate(2024, 12, 30) << QDate(2025, 1, 26);
    QTest::newRow("2025 periode 13") << 2025 << 13 << QDate(2025, 12, 1) << QDate(2025, 12, 28);
    QTest::newRow("2026 periode 1") << 2026 << 1 << QDate(2025, 12, 29) << QDate(2026, 1, 25);
    QTest::newRow("2026 periode 2") << 2026 << 2 << QDate(2026, 1, 26) << QDate(2026, 2, 22);
    // In 2026 week 1 begins on 29 December 2025, so period 13 ends on 27 December, before the
    // year's end, and is not stretched to it.
    QTest::newRow("2026 periode 13") << 2026 << 13 << QDate(2026, 11, 30) << QDate(2026, 12, 27);
    QTest::newRow("2027 periode 1") << 2027 << 1 << QDate(2027, 1, 4) << QDate(2027, 1, 31);
    // The 2027 period 13 starts on 6 December. Counting 28 days would end it on 2 January 2028, so
    // it is cut off at 31 December.
    QTest::newRow("2027 periode 13") << 2027 << 13 << QDate(2027, 12, 6) << QDate(2027, 12, 31);
}

void TestPerioden::vierWekenTabel() {
    QFETCH(int, jaar);
    QFETCH(int, periode);
    QFETCH(QDate, van);
    QFETCH(QDate, tot);
    Belastingjaar::Stel(jaar);
    // The third argument asks for the last day instead of the first; both use the start of week 1
    // of the year just set.
    QCOMPARE(HerleidDagInTijdvak(2, periode, false, StartWeek1VanHetJaar()), van);
    QCOMPARE(HerleidDagInTijdvak(2, periode, true, StartWeek1VanHetJaar()), tot);
    // The payroll import reads the last period's bookings up to the end of January of the next year.
    const TImportTijdvak import = ImportTijdvak(2, periode);
    QCOMPARE(import.Begin, van);
    QCOMPARE(import.Eind, periode == 13 ? QDate(jaar + 1, 1, 31) : tot);
}

void TestPerioden::maandGrenzen_data() {
    QTest::addColumn<int>("jaar");
    QTest::addColumn<int>("maand");
    QTest::addColumn<QDate>("van");
    QTest::addColumn<QDate>("tot");
    QTest::newRow("januari") << 2024 << 1 << QDate(2024, 1, 1) << QDate(2024, 1, 31);
    QTest::newRow("februari schrikkeljaar") << 2024 << 2 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("februari 2025") << 2025 << 2 << QDate(2025, 2, 1) << QDate(2025, 2, 28);
    QTest::newRow("april") << 2024 << 4 << QDate(2024, 4, 1) << QDate(2024, 4, 30);
    QTest::newRow("december") << 2024 << 12 << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    QTest::newRow("december 2027") << 2027 << 12 << QDate(2027, 12, 1) << QDate(2027, 12, 31);
    // Month 13 and month 0 fall back to the whole year, from 1 January to 31 December.
    QTest::newRow("maand 13") << 2024 << 13 << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    QTest::newRow("maand 0 in 2023") << 2023 << 0 << QDate(2023, 1, 1) << QDate(2023, 12, 31);
}

void TestPerioden::maandGrenzen() {
    QFETCH(int, jaar);
    QFETCH(int, maand);
    QFETCH(QDate, van);
    QFETCH(QDate, tot);
    Belastingjaar::Stel(jaar);
    QCOMPARE(HerleidDagInTijdvak(1, maand, false, StartWeek1VanHetJaar()), van);
    QCOMPARE(HerleidDagInTijdvak(1, maand, true, StartWeek1VanHetJaar()), tot);
}

void TestPerioden::andereSoortEnAfkappen() {
    // Kinds other than 1 and 2 give 1 January of the year, whether the first or the last day is
    // asked for.
    QCOMPARE(HerleidDagInTijdvak(0, 5, true, StartWeek1VanHetJaar()), QDate(2024, 1, 1));
    QCOMPARE(HerleidDagInTijdvak(3, 5, false, StartWeek1VanHetJaar()), QDate(2024, 1, 1));
    // A four-week period beyond the year ends on its last day.
    QCOMPARE(HerleidDagInTijdvak(2, 14, false, StartWeek1VanHetJaar()), QDate(2024, 12, 30));
    QCOMPARE(HerleidDagInTijdvak(2, 14, true, StartWeek1VanHetJaar()), QDate(2024, 12, 31));
    // Period 15 would start 392 days after 1 January, beyond the year, so even its first day is
    // cut back to 31 December.
    QCOMPARE(HerleidDagInTijdvak(2, 15, false, StartWeek1VanHetJaar()), QDate(2024, 12, 31));
}

void TestPerioden::startWeek1_data() {
    QTest::addColumn<int>("jaar");
    QTest::addColumn<QDate>("maandag");
    // ISO week 1 is the week holding the year's first Thursday, so its Monday can fall in the
    // December before, as for 2020 and 2026.
    QTest::newRow("2020") << 2020 << QDate(2019, 12, 30);
    QTest::newRow("2021") << 2021 << QDate(2021, 1, 4);
    QTest::newRow("2024") << 2024 << QDate(2024, 1, 1);
    QTest::newRow("2023") << 2023 << QDate(2023, 1, 2);
    QTest::newRow("2026") << 2026 << QDate(2025, 12, 29);
}

void TestPerioden::startWeek1() {
    QFETCH(int, jaar);
    QFETCH(QDate, maandag);
    QCOMPARE(StartWeek1(jaar), maandag);
    QCOMPARE(StartWeek1(jaar).dayOfWeek(), 1);
    QCOMPARE(StartWeek1(jaar).weekNumber(), 1);
}

void TestPerioden::schrikkeljaar() {
    // Leap years follow the Gregorian rule: divisible by 4, except centuries unless divisible by
    // 400, so 2000 is one and 1900 is not.
    QVERIFY(IsSchrikkeljaar(2024));
    QVERIFY(IsSchrikkeljaar(2000));
    QVERIFY(!IsSchrikkeljaar(1900));
    QVERIFY(!IsSchrikkeljaar(2023));
    // DagenInMaand depends only on the date's month and year; the day within the month does not
    // matter.
    QCOMPARE(DagenInMaand(QDate(2023, 2, 10)), 28);
    QCOMPARE(DagenInMaand(QDate(2024, 2, 10)), 29);
    QCOMPARE(DagenInMaand(QDate(1900, 2, 1)), 28);
    QCOMPARE(DagenInMaand(QDate(2024, 11, 30)), 30);
}

QTEST_GUILESS_MAIN(TestPerioden)
#include "tst_Perioden.moc"
