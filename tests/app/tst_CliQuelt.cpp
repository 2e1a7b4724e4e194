// zemlo-cli's payroll commands as a process: the demo with its payroll database, the link, and the two
// imports and the export with their messages and exit codes.

#include "binding/OrvADOConnection.h"
#include "exchange/QueltFixture.h"
#include "testlib/CliProcess.h"

#include <QDir>
#include <QTest>

namespace {
// Text the three exchange commands print on stdout, with exit code 1, when the stored link points
// at a folder without a usable payroll database.
const QString kOngeldig =
    QStringLiteral("U dient de Quelt koppeling voor Quelt2024 aanpassen. De huidige koppeling is niet geldig.\n");

// Opens a new connection with Share Deny None for every query, so each count shows what the CLI
// processes have written by then.
QStringList Rows(const QString& path, const QString& sql) {
    TOrvADOConnection connection;
    ConnectDatabase(connection, path, QString(), QStringLiteral("Share Deny None"));
    return RowsOf(connection, sql);
}

// Runs a command against a database given with --db; further arguments follow the database path.
TCliRun Cli(const QString& command, const QString& database, const QStringList& more = {}) {
    return RunCli(QStringList{command, QStringLiteral("--db"), database} + more);
}
}

// Runs the payroll commands of zemlo-cli as separate processes and checks their stdout, stderr,
// exit codes and the databases they change.
class tst_CliQuelt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoWithPayrollRunsEveryExchange();
    void link();
    void invalidLinkExitsWithItsMessage_data();
    void invalidLinkExitsWithItsMessage();
};

void tst_CliQuelt::demoWithPayrollRunsEveryExchange() {
    QTemporaryDir dir;
    const QString zemlo = dir.filePath(QStringLiteral("Zemlo2024.mdb"));
    const QString quelt = dir.filePath(QStringLiteral("QueltX2024.mdb"));
    // With --quelt the demo also writes the payroll database next to the program database. The
    // link it stores is that folder, printed with a trailing slash.
    QCOMPARE(RunCli({QStringLiteral("demo"), zemlo, QStringLiteral("--quelt")}).ExitCode, 0);
    QCOMPARE(Cli(QStringLiteral("koppeling"), zemlo).Out, QDir(dir.path()).absolutePath() + QStringLiteral("/\n"));

    // Part of the program's employers are in the payroll, some payroll employers are not in the program.
    const int zemloWerkgevers = Rows(zemlo, QStringLiteral("SELECT COUNT(*) FROM Werkgevers")).first().toInt();
    // The number of distinct wage tax numbers in the payroll is the upper bound for how many
    // employers the import may add.
    const QStringList bekend = Rows(quelt, QStringLiteral("SELECT COUNT(DISTINCT Loonbelastingnummer) FROM Werkgever"));
    // Checks that the payroll fixture is varied enough, with the four results returned as one row.
    // There are repeated employer numbers, two return period kinds, both outcomes of Kolomboeking
    // = 14, and booking dates before 2024 and in 2025 or later.
    const QStringList checks = Rows(
        quelt, QStringLiteral("SELECT (SELECT COUNT(*) FROM Werkgever) > (SELECT COUNT(DISTINCT Werkgeversnummer) FROM "
                              "Werkgever), (SELECT COUNT(DISTINCT Bericht_TijdvakSoort) FROM Werkgever), (SELECT "
                              "COUNT(DISTINCT Kolomboeking = 14) FROM BoekingsKolommen), (SELECT MIN(Boekingsdatum) < "
                              "'2024-01-01' AND MAX(Boekingsdatum) >= '2025-01-01' FROM BoekingsKolommen)"));
    QCOMPARE(checks, QStringList{QStringLiteral("1|2|2|1")});

    const TCliRun werkgevers = Cli(QStringLiteral("importeer-werkgevers"), zemlo);
    QCOMPARE(werkgevers.Err, QString());
    QCOMPARE(werkgevers.ExitCode, 0);
    const int nieuw = Rows(zemlo, QStringLiteral("SELECT COUNT(*) FROM Werkgevers")).first().toInt() - zemloWerkgevers;
    // More than one employer, but fewer than the payroll knows, must be new, because part of them
    // are already in the demo.
    QVERIFY(nieuw > 1 && nieuw < bekend.first().toInt());
    QCOMPARE(werkgevers.Out, QStringLiteral("%1 nieuwe werkgevers zijn geïmporteerd.\n").arg(nieuw));
    // A second import finds no new employers and says so.
    QCOMPARE(Cli(QStringLiteral("importeer-werkgevers"), zemlo).Out,
             QStringLiteral("Geen nieuwe werkgevers beschikbaar.\n"));

    // The rows are taken before the import so the test can tell the import changed at least one
    // wage sum.
    const QStringList loonsommenVoor = Rows(zemlo, QStringLiteral("SELECT * FROM Loonsommen ORDER BY LoonsomId"));
    const TCliRun loonsommen = Cli(QStringLiteral("importeer-loonsommen"), zemlo);
    QCOMPARE(loonsommen.ExitCode, 0);
    QCOMPARE(loonsommen.Out, QStringLiteral("Loonsommen zijn geïmporteerd.\n"));
    QVERIFY(Rows(zemlo, QStringLiteral("SELECT * FROM Loonsommen ORDER BY LoonsomId")) != loonsommenVoor);

    const TCliRun export_ = Cli(QStringLiteral("exporteer-kosten"), zemlo);
    QCOMPARE(export_.ExitCode, 0);
    // The demo's employers that the payroll does not know are named after the message.
    QVERIFY2(export_.Out.startsWith(QStringLiteral("De kosten zijn geëxporteerd.\n\r\n\rNiet geëxporteerd zijn de "
                                                   "kosten van deze werkgevers")),
             qPrintable(export_.Out));
    // The export must have written at least one row into the payroll's Werkkosten table.
    QVERIFY(Rows(quelt, QStringLiteral("SELECT COUNT(*) FROM Werkkosten")).first().toInt() > 0);
}

// With no link stored, the command prints a notice on stderr with exit code 0. Storing a folder
// echoes it. An empty value fails with exit code 1 and keeps the stored link, as the final read
// shows.
void tst_CliQuelt::link() {
    TTestDatabase database;
    QTemporaryDir folder;
    const TCliRun none = Cli(QStringLiteral("koppeling"), database.Path());
    QCOMPARE(none.ExitCode, 0);
    QCOMPARE(none.Out, QString());
    QCOMPARE(none.Err, QStringLiteral("Geen Quelt koppeling ingesteld.\n"));
    const TCliRun stored = Cli(QStringLiteral("koppeling"), database.Path(), {folder.path() + u'/'});
    QCOMPARE(stored.ExitCode, 0);
    QCOMPARE(stored.Out, folder.path() + QStringLiteral("/\n"));
    const TCliRun empty = Cli(QStringLiteral("koppeling"), database.Path(), {QString()});
    QCOMPARE(empty.ExitCode, 1);
    QVERIFY2(empty.Err.contains(QStringLiteral("Parameter waarde is een lege string")), qPrintable(empty.Err));
    QCOMPARE(Cli(QStringLiteral("koppeling"), database.Path()).Out, folder.path() + QStringLiteral("/\n"));
    // Without --db the folder argument cannot serve as the database, and the run is a usage error
    // with exit code 2.
    QCOMPARE(RunCli({QStringLiteral("koppeling"), folder.path()}).ExitCode, 2);
}

// One data row per exchange command, each named after the command.
void tst_CliQuelt::invalidLinkExitsWithItsMessage_data() {
    QTest::addColumn<QString>("command");
    for (const char* command : {"importeer-werkgevers", "importeer-loonsommen", "exporteer-kosten"})
        QTest::newRow(command) << command;
}

// Storing an empty folder as the link succeeds, but every exchange command then reports the link
// as invalid, on stdout with exit code 1. The same command without --db exits 2.
void tst_CliQuelt::invalidLinkExitsWithItsMessage() {
    QFETCH(QString, command);
    TTestDatabase database;
    QTemporaryDir folder;
    QCOMPARE(Cli(QStringLiteral("koppeling"), database.Path(), {folder.path()}).ExitCode, 0);
    const TCliRun run = Cli(command, database.Path());
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, kOngeldig);
    QCOMPARE(RunCli({command}).ExitCode, 2);
}

QTEST_GUILESS_MAIN(tst_CliQuelt)
#include "tst_CliQuelt.moc"
