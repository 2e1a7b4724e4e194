// Opening the program's own database and the payroll database: every failure with its message chain, and
// the exclusive open that keeps a second process out.

#include "core/dMain.h"
#include "core/uGlobals.h"
#include "platform/ProgramDirectory.h"
#include "testlib/BadDatabaseFiles.h"
#include "testlib/CaughtError.h"
#include "testlib/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace {
// Runs zemlo-cli overzicht on the file as a second process; returns its exit code and stderr.
std::pair<int, QString> OverviewInOtherProcess(const QString& path) {
    QProcess cli;
    // Starts the executable named by the ZEMLO_CLI environment variable, so these tests need it
    // set to the command-line program; because it is a separate process, the lock tests see a
    // second process and not a second connection.
    cli.start(qEnvironmentVariable("ZEMLO_CLI"), {QStringLiteral("overzicht"), QStringLiteral("--db"), path});
    // A process that does not finish within 10000 ms gives exit code -1. That matches neither the
    // 1 nor the 0 the callers expect, so a hang fails the test instead of stalling it.
    if (!cli.waitForFinished(10000)) return {-1, QStringLiteral("no answer within 10 s")};
    // Only standard error is kept, because the callers look for the refusal text there.
    return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardError())};
}
}

class tst_ConnectDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs cleanup after each test function and each data row. Clearing the program
    // directory undoes SetProgramDirectory, so no later test looks for its default database in a
    // temporary directory that has already been removed.
    void cleanup() { SetProgramDirectory(QString()); }
    void failures_data();
    void failures();
    void badDatabaseFiles_data();
    void badDatabaseFiles();
    void accessForTheCurrentUser_data();
    void accessForTheCurrentUser();
    void zemloDatabaseDefaultsToProgramDirectory();
    void zemloFailureLeavesConnectionUnusable();
    void queltFailureLeavesConnectionReusable();
    void exclusiveOpenKeepsOtherProcessesOut();
    void sharedOpenLetsOthersRead();
};

// Each row gives the file name, how to prepare it and the expected message. In failures only the
// value garbage writes anything to disk, so the missing-file row points at a file that was never
// written.
void tst_ConnectDatabase::failures_data() {
    QTest::addColumn<QString>("fileName");  // "" = no location at all
    QTest::addColumn<QString>("prepare");   // missing, readonly, hidden
    QTest::addColumn<QString>("expected");  // %1 = the location
    QTest::newRow("no location")
        << ""
        << ""
        << "ConnectDatabase: No database location was specified (sDatabaseLocation cannot be empty).";
    QTest::newRow("missing file") << "Zemlo2024.mdb"
                                  << "missing"
                                  << "ConnectDatabase: Database does not exists or is not accessable: %1";
    QTest::newRow("not a database")
        << "Zemlo2024.mdb"
        << "garbage"
        << "ConnectDatabase: Het bestand \"%1\" is geen Pavenda-database: file is not a database";
}

void tst_ConnectDatabase::failures() {
    QFETCH(QString, fileName);
    QFETCH(QString, prepare);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QString location;
    // With an empty fileName the location stays an empty string, which is the no-location case.
    if (!fileName.isEmpty()) {
        location = dir.filePath(fileName);
        if (prepare == u"garbage") {
            QFile file(location);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' make a file that exists and can be read, but that the expected
            // message says is not a database.
            file.write(QByteArray(4096, 'x'));
        }
    }
    TOrvADOConnection connection;
    QCOMPARE(CaughtError([&] {
                 ConnectDatabase(connection, location, QStringLiteral("geheim"), QStringLiteral("Share Exclusive"));
             }),
             QString(expected).replace(QStringLiteral("%1"), location));
    // A failed open must leave the connection closed and its connection string at
    // kNoImplicitConnection, so nothing of the attempted location stays on the object.
    QVERIFY(!connection.Connected());
    QCOMPARE(connection.ConnectionString(), QLatin1String(kNoImplicitConnection));
}

// At the default location, as the start-up opens it: refused with what is wrong, the file byte for byte as
// it was, nothing beside it, and no compaction when the data module goes.
void tst_ConnectDatabase::badDatabaseFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");  // %1: the file
    // One row per entry of BadDatabaseFiles, named after it. Entries flagged RefusedByEngine
    // expect their message behind a ConnectDatabase prefix, the others expect Message alone, and
    // both later get the ConnectToZemloDatabase prefix.
    for (const TBadDatabaseFile& bad : BadDatabaseFiles())
        QTest::newRow(qPrintable(bad.Name))
            << bad.Content << (bad.RefusedByEngine ? QStringLiteral("ConnectDatabase: ") : QString()) + bad.Message;
}

void tst_ConnectDatabase::badDatabaseFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zemlo2024.mdb"));
    WriteBytes(path, content);
    // ConnectToZemloDatabase is called with an empty location, so pointing the program directory
    // here makes it take the Zemlo2024.mdb just written.
    SetProgramDirectory(dir.path());
    {
        // The data module lives only inside this block, so its destruction, and whatever it does
        // to the database on the way out, has happened before the file and the directory are
        // checked.
        TdmMain data;
        QCOMPARE(CaughtError([&] {
                     data.ConnectToZemloDatabase(*data.ADOConnectionZemlo, QLatin1String(kScrambledPassword),
                                                 QString());
                 }),
                 QStringLiteral("ConnectToZemloDatabase: ") + expected.arg(path));
        QVERIFY(!data.ADOConnectionZemlo->Connected());
        // Shutdown must still report 0 after the refused connection.
        QCOMPARE(data.Shutdown(), 0);
    }
    QCOMPARE(ReadBytes(path), content);
    // QDir::Hidden is included so that a leftover file with a leading dot would also show up and
    // fail the comparison.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Zemlo2024.mdb")});
}

// Whether this process may write the file decides, and the read-only mark itself: another user's file is
// refused although its owner may write it, and a file marked read-only also for root, who may write any file.
void tst_ConnectDatabase::accessForTheCurrentUser_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("otherUser");  // the file belongs to another user than the one opening it
    QTest::addColumn<bool>("refused");
    // Read bits for owner, group and others only; ownerWrites adds the owner's write bit and
    // nothing else.
    const int readOnly = int(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const int ownerWrites = readOnly | int(QFileDevice::WriteOwner);
    QTest::newRow("writable") << "Zemlo2024.mdb" << ownerWrites << false << false;
    QTest::newRow("read-only bits") << "Zemlo2024.mdb" << readOnly << false << true;
    QTest::newRow("another user's file") << "Zemlo2024.mdb" << ownerWrites << true << true;
    // The hidden row keeps the writable bits and differs only by its leading dot, so the refusal
    // comes from the name alone.
    QTest::newRow("hidden") << ".Zemlo2024.mdb" << ownerWrites << false << true;
}

void tst_ConnectDatabase::accessForTheCurrentUser() {
    QFETCH(QString, fileName);
    QFETCH(int, permissions);
    QFETCH(bool, otherUser);
    QFETCH(bool, refused);
    const QString refusal = QStringLiteral("ConnectDatabase: The file attributes of file \"%1\" prevent the file from "
                                           "being accessed.");
    TTestDatabase database(fileName);
    QVERIFY(QFile::setPermissions(database.Path(), QFileDevice::Permissions(permissions)));
    TOrvADOConnection connection;
    // Rows without another user open the file in this process in exclusive mode. An empty
    // CaughtError result means no error was raised, which is what the writable row expects.
    if (!otherUser) {
        QCOMPARE(CaughtError([&] {
                     ConnectDatabase(connection, database.Path(), QString(), QStringLiteral("Share Exclusive"));
                 }),
                 refused ? refusal.arg(database.Path()) : QString());
        QCOMPARE(connection.Connected(), !refused);
        return;
    }
    // A process that is not root cannot give a file to another user, so the refusal is checked on
    // an existing file of root instead, opened in Share Deny None mode.
    if (geteuid() != 0) {
        // Any user but root finds files of root that its owner may write and nobody else: /etc/passwd.
        QCOMPARE(CaughtError([&] {
                     ConnectDatabase(connection, QStringLiteral("/etc/passwd"), QString(),
                                     QStringLiteral("Share Deny None"));
                 }),
                 refusal.arg(QStringLiteral("/etc/passwd")));
        return;
    }
    // As root: the file stays root's, and the user nobody opens it through zemlo-cli.
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) QSKIP("running as root without setpriv: no other user can be asked to open the file");
    QVERIFY(QFile::setPermissions(database.Directory(), QFileDevice::Permissions(0x7755)));
    QProcess cli;
    // setpriv sets the real and effective user and group ids and clears the supplementary groups
    // before running the command-line program, so a different user opens the file, which root
    // still owns.
    cli.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                        QStringLiteral("--clear-groups"), qEnvironmentVariable("ZEMLO_CLI"),
                        QStringLiteral("overzicht"), QStringLiteral("--db"), database.Path()});
    QVERIFY(cli.waitForFinished(10000));
    const QString message = QString::fromUtf8(cli.readAllStandardError());
    // The program must exit with 1 and print the same refusal as the in-process check; the whole
    // standard error text is shown if it does not.
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY2(message.contains(refusal.arg(database.Path())), qPrintable(message));
}

void tst_ConnectDatabase::zemloDatabaseDefaultsToProgramDirectory() {
    TTestDatabase database;
    SetProgramDirectory(database.Directory());
    TdmMain data;
    // With an empty location the connection's DatabaseLocation must equal the test database's full
    // path, so the default resolves to the file in the program directory.
    QVERIFY(data.ConnectToZemloDatabase(*data.ADOConnectionZemlo, QLatin1String(kScrambledPassword), QString()));
    QCOMPARE(data.ADOConnectionZemlo->DatabaseLocation(), database.Path());
}

void tst_ConnectDatabase::zemloFailureLeavesConnectionUnusable() {
    QTemporaryDir empty;
    SetProgramDirectory(empty.path());
    TdmMain data;
    // The expected path is the program directory joined with Zemlo2024.mdb, and the message
    // carries both prefixes, the outer call first.
    const QString expected = QStringLiteral("ConnectToZemloDatabase: ConnectDatabase: Database does not exists or is "
                                            "not accessable: ") +
                             empty.path() + QStringLiteral("/Zemlo2024.mdb");
    QCOMPARE(CaughtError([&] {
                 data.ConnectToZemloDatabase(*data.ADOConnectionZemlo, QLatin1String(kScrambledPassword), QString());
             }),
             expected);
    // After the failure the connection string is back at kNoImplicitConnection, the same state a
    // direct ConnectDatabase failure leaves.
    QCOMPARE(data.ADOConnectionZemlo->ConnectionString(), QLatin1String(kNoImplicitConnection));
}

void tst_ConnectDatabase::queltFailureLeavesConnectionReusable() {
    TdmMain data;
    QCOMPARE(CaughtError([&] { data.ConnectToQueltDatabase(QString()); }),
             QStringLiteral("ConnectToQueltDatabase: ConnectDatabase: No database location was specified "
                            "(sDatabaseLocation cannot be empty)."));

    // The same TdmMain then connects to a real payroll file, so the failed call must not have left
    // any state that blocks a second attempt.
    TTestDatabase payroll(QStringLiteral("QueltX2024.mdb"), true);
    QVERIFY(data.ConnectToQueltDatabase(payroll.Path()));
}

void tst_ConnectDatabase::exclusiveOpenKeepsOtherProcessesOut() {
    TTestDatabase database;
    TOrvADOConnection holder;
    // holder keeps its exclusive connection open until Close below; that open connection is what
    // the other process runs into.
    ConnectDatabase(holder, database.Path(), QString(), QStringLiteral("Share Exclusive"));
    const auto [exitCode, message] = OverviewInOtherProcess(database.Path());
    QCOMPARE(exitCode, 1);
    QVERIFY2(message.contains(QStringLiteral("The database is in use by another process: ") + database.Path()),
             qPrintable(message));

    // A second connection of this process is refused the same way.
    TOrvADOConnection second;
    // A second connection in this process that asks only for Share Deny None is still refused
    // while holder is open, with the same message behind the ConnectDatabase prefix.
    QCOMPARE(
        CaughtError([&] { ConnectDatabase(second, database.Path(), QString(), QStringLiteral("Share Deny None")); }),
        QStringLiteral("ConnectDatabase: The database is in use by another process: ") + database.Path());

    holder.Close();
    // Once holder is closed, the other process opens the file and exits with 0, so the lock ends
    // at Close, before the object itself is destroyed.
    QCOMPARE(OverviewInOtherProcess(database.Path()).first, 0);
}

void tst_ConnectDatabase::sharedOpenLetsOthersRead() {
    TTestDatabase database;
    TOrvADOConnection reader;
    // Share Deny None keeps the file open here while the other process runs; that process must
    // exit with 0, and its standard error is shown if it does not.
    ConnectDatabase(reader, database.Path(), QString(), QStringLiteral("Share Deny None"));
    const auto [exitCode, message] = OverviewInOtherProcess(database.Path());
    QVERIFY2(exitCode == 0, qPrintable(message));
}

QTEST_GUILESS_MAIN(tst_ConnectDatabase)
#include "tst_ConnectDatabase.moc"
