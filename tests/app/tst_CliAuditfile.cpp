// zemlo-cli importeer-auditfile: what it prints, its exit codes, and that a refusal writes nothing.

#include "binding/OrvADOConnection.h"
#include "exchange/AuditfileFixture.h"
#include "platform/SqliteEngine.h"
#include "testlib/CliProcess.h"
#include "testlib/TestDatabase.h"

#include <QTest>

// Each data row runs importeer-auditfile as a separate process against a fresh test database that
// holds one employer, then counts the Kosten rows the run left behind.
class tst_CliAuditfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importeer_data();
    void importeer();
};

void tst_CliAuditfile::importeer_data() {
    QTest::addColumn<QByteArray>("inhoud");
    QTest::addColumn<QStringList>("opties");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("uitvoer");  // the start of stdout, or of stderr when the exit code is not 0
    QTest::addColumn<int>("kosten");       // cost entries afterwards
    // One transaction with two debit lines, 12.50 on account 4425 and 3.00 on account 4310; the
    // expected output imports only the first, so a successful run leaves exactly one cost entry.
    const QByteArray goed =
        Auditfile(Transactie("2024-02-10", Regel("4425", "", "12.50", "D") + Regel("4310", "", "3.00", "D"))).toUtf8();
    // Exact stdout of a successful import: the file, administration and employer, the single cost
    // line, and account 4310 listed under omitted bookings because it maps to more than one cost
    // category. Amounts are printed with a decimal comma although the file uses a point.
    const QString resultaat = QStringLiteral(
        "Auditfile \"klant.xaf\": administratie \"ADM1\" (Bakkerij Test BV), boekjaar 2024; werkgever Bakkerij "
        "(123456782L01).\n1 kostenregel, totaal 12,50.\n  Februari | Kerstpakket | Eindheffingsloon (vrije ruimte) | "
        "12,50\nWeggelaten boekingen:\n  rekening 4310 (Reiskostenvergoeding boven 0,23 per km, Reiskostenvergoeding "
        "tot 0,23 per km): meer dan één kostencategorie, 1 boeking, 3,00\n");
    // Without --werkgever the employer is found from the file, and the output matches the row that
    // names it explicitly.
    QTest::newRow("employer proposed by the VAT number") << goed << QStringList{} << 0 << resultaat << 1;
    QTest::newRow("employer given") << goed << QStringList{"--werkgever", "123456782L01"} << 0 << resultaat << 1;
    // An unknown wage tax number is refused with exit code 1, and no cost entry is written.
    QTest::newRow("unknown employer given")
        << goed << QStringList{"--werkgever", "999999990L01"} << 1
        << "zemlo-cli: Er is geen werkgever met loonheffingennummer 999999990L01." << 0;
    QTest::newRow("employer not determined")
        << Auditfile(Transactie("2024-02-10", Regel("4425", "", "1.00", "D")), k32, "A", "NL999999999B01").toUtf8()
        << QStringList{} << 1 << "zemlo-cli: De werkgever kan niet worden bepaald: geen werkgever" << 0;
    // Half of the file is not readable, and only the start of the message is fixed.
    QTest::newRow("truncated") << goed.left(goed.size() / 2) << QStringList{} << 1 << "zemlo-cli: Het bestand" << 0;
    // A second positional file is a usage error with exit code 2, not a refusal with 1.
    QTest::newRow("two files") << goed << QStringList{"tweede.xaf"} << 2
                               << "zemlo-cli: importeer-auditfile: te veel argumenten" << 0;
}

void tst_CliAuditfile::importeer() {
    QFETCH(QByteArray, inhoud);
    QFETCH(QStringList, opties);
    QFETCH(int, exitCode);
    QFETCH(QString, uitvoer);
    QFETCH(int, kosten);
    // The employer is inserted inside its own scope, so the seeding connection is destroyed before
    // the process opens the same file.
    TTestDatabase db;
    {
        TOrvADOConnection c;
        db.Open(c);
        Exec(c, QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak) VALUES "
                               "('123456782L01', 'Bakkerij', 1)"));
    }
    QTemporaryDir dir;
    const QString bestand = Schrijf(dir, inhoud, QStringLiteral("klant.xaf"));
    // Options go between the database and the file path, so the "two files" row passes tweede.xaf
    // ahead of klant.xaf.
    const TCliRun run = RunCli(QStringList{"importeer-auditfile", "--db", db.Path()} + opties + QStringList{bestand});
    QCOMPARE(run.ExitCode, exitCode);
    // Success must match stdout exactly. A failure only has to start stderr with the expected text
    // and must print nothing on stdout.
    if (exitCode == 0) {
        QCOMPARE(run.Out, uitvoer);
    } else {
        QVERIFY2(run.Err.startsWith(uitvoer), qPrintable(run.Err));
        QCOMPARE(run.Out, QString());
    }
    // A new connection after the run shows what the process wrote: one entry on success, none
    // after any refusal or usage error.
    TOrvADOConnection c;
    db.Open(c);
    TSqliteStatement count(c.Handle(), QStringLiteral("SELECT COUNT(*) FROM Kosten"));
    QVERIFY(count.Step());
    QCOMPARE(count.ColumnValue(0).toInt(), kosten);
}

QTEST_GUILESS_MAIN(tst_CliAuditfile)
#include "tst_CliAuditfile.moc"
