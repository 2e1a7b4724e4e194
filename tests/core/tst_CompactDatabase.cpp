/*
 * Tests the compaction of a program database, both called directly and run by the data module's
 * shutdown. A recording file-operations object sits between the compaction and the file system: it
 * logs each file step relative to the database's directory and refuses the steps a test names.
 * Tests can then check the order of the steps and what each failure leaves behind. A helper
 * process ends abruptly at a chosen step to show that a later start still finds every row. Checks
 * compare table rows, raw file bytes and directory listings taken before and after each run.
 */
#include "binding/OrvADOConnection.h"
#include "core/dMain.h"
#include "core/uCompactDatabase.h"
#include "core/uGlobals.h"
#include "platform/ProgramDirectory.h"
#include "platform/SqliteEngine.h"
#include "support/OrvErrors.h"
#include "testlib/BadDatabaseFiles.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/TestDatabase.h"

#include <QtTest>

#include <unistd.h>

namespace {
// File operations that record what the compaction asks, in order, and refuse what a test names: an
// operation ("Link") or one call as recorded ("Remove Zemlo2024.new"). Paths are recorded relative to the
// database's directory, the directory itself as ".".
class TRecordingFiles : public TCompactFileOperations {
public:
    // Registering in the constructor and clearing in the destructor ties the interception to this
    // object's scope, so a test declares it before calling the compaction. With no directory
    // given, each call is recorded as the bare operation name, so only operation-wide refusals can
    // match.
    explicit TRecordingFiles(const QString& directory = QString()) : FDirectory(directory) {
        SetCompactFileOperations(this);
    }
    ~TRecordingFiles() override { SetCompactFileOperations(nullptr); }

    // The checks run in this order: a refused call, then a preset FreeBytes, then the real query,
    // and FreeSpaceError only when the real query is skipped. The optional is tested for presence,
    // not value, so FreeBytes = 0 is still returned, and the compaction sees no free space.
    std::optional<qint64> FreeSpace(const QString& directory, QString& error) override {
        if (!Allowed("FreeSpace", {directory})) return std::nullopt;
        if (FreeBytes) return FreeBytes;
        if (FreeSpaceError.isEmpty()) return TCompactFileOperations::FreeSpace(directory, error);
        error = FreeSpaceError;
        return std::nullopt;
    }
    bool Remove(const QString& path) override {
        return Allowed("Remove", {path}) && TCompactFileOperations::Remove(path);
    }
    // A refused flush reports "Input/output error" as a failed write would, which is why the
    // expected messages below end in that text.
    bool Flush(const QString& path, QString& error) override {
        if (Allowed("Flush", {path})) return TCompactFileOperations::Flush(path, error);
        error = QStringLiteral("Input/output error");
        return false;
    }
    bool Link(const QString& from, const QString& to) override {
        return Allowed("Link", {from, to}) && TCompactFileOperations::Link(from, to);
    }
    bool Copy(const QString& from, const QString& to) override {
        return Allowed("Copy", {from, to}) && TCompactFileOperations::Copy(from, to);
    }
    bool Rename(const QString& from, const QString& to) override {
        return Allowed("Rename", {from, to}) && TCompactFileOperations::Rename(from, to);
    }
    bool FlushDirectory(const QString& directory, QString& error) override {
        if (Allowed("FlushDirectory", {directory})) return TCompactFileOperations::FlushDirectory(directory, error);
        error = QStringLiteral("Input/output error");
        return false;
    }

    // Holds every call in order, including refused ones, because Allowed records before it
    // decides.
    QStringList Calls;
    // Each entry is either an operation name, which refuses all its calls, or one full recorded
    // call.
    QStringList Refused;
    // When set, this overrides the real free space, whatever the directory.
    std::optional<qint64> FreeBytes;
    // Used only when FreeBytes is unset; it makes the free-space query fail with this text.
    QString FreeSpaceError;

private:
    // Builds the call text from the operation and each path made relative. For example, Link of
    // <dir>/Zemlo2024.mdb to <dir>/Zemlo2024.bak gives "Link Zemlo2024.mdb Zemlo2024.bak". That
    // call is refused if Refused holds either "Link" or that whole string.
    bool Allowed(const char* operation, const QStringList& paths) {
        QString call = QLatin1String(operation);
        if (!FDirectory.isEmpty())
            for (const QString& path : paths) call += u' ' + QDir(FDirectory).relativeFilePath(path);
        Calls.append(call);
        return !Refused.contains(QLatin1String(operation)) && !Refused.contains(call);
    }
    QString FDirectory;
};

// The helper program that compacts a database and ends the process abruptly at a chosen point.
int RunCrashHelper(const QStringList& arguments) {
    // Returns -1 when the helper runs past 60 seconds or does not exit normally, so a hang or a
    // crash fails the comparison with 77. Any exit code other than 77 also prints the helper's
    // stderr.
    QProcess helper;
    helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/compact_crash_helper"), arguments);
    if (!helper.waitForFinished(60000) || helper.exitStatus() != QProcess::NormalExit) return -1;
    if (helper.exitCode() != 77) qWarning("%s", helper.readAllStandardError().constData());
    return helper.exitCode();
}

QStringList FilesIn(const QString& directory) {
    // Lists hidden files too, so a leftover journal or a dot file is seen. Directories are
    // excluded, and names are sorted so lists compare in alphabetical order.
    return QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Returns the first row of SQLite's integrity check, which reads "ok" for a sound file, or an
// empty string when the check yields no row.
QString IntegrityOf(const QString& path) {
    TSqliteDatabase db;
    db.Open(path, TShareMode::DenyNone);
    TSqliteStatement check(db.Handle(), QStringLiteral("PRAGMA integrity_check"));
    return check.Step() ? check.ColumnValue(0).toString() : QString();
}
// Every row of every table, in key order: what must survive the compaction.
QStringList Contents(const QString& path) {
    TSqliteDatabase db;
    db.Open(path, TShareMode::DenyNone);
    QStringList tables;
    {
        // Tables are taken in name order and rows in rowid order, so two snapshots of the same
        // data compare equal line by line.
        TSqliteStatement list(db.Handle(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (list.Step()) tables.append(list.ColumnValue(0).toString());
    }
    QStringList rows;
    for (const QString& table : tables) {
        TSqliteStatement select(db.Handle(), "SELECT * FROM " + table + " ORDER BY rowid");
        while (select.Step()) {
            // Each row becomes "table|value|value…". The table name comes first, so equal rows in
            // different tables stay distinct.
            QStringList values{table};
            for (int c = 0; c < select.ColumnCount(); ++c) values.append(select.ColumnValue(c).toString());
            rows.append(values.join('|'));
        }
    }
    return rows;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // QVERIFY returns only from this helper on failure, so the calling test goes on and fails at
    // its later comparisons.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Fills a database with rows and deletes most of them again, so compaction has space to give back.
void FillWithHoles(const QString& path) {
    // Inserts 3000 rows with a 200-character filler inside one transaction, then keeps only rows
    // whose ConcernId is a multiple of ten. The freed pages let the compacted file come out
    // smaller.
    TOrvADOConnection connection;
    connection.Open(path, QString(), "Share Deny None");
    connection.BeginTrans();
    for (int i = 0; i < 3000; ++i)
        Exec(connection, QStringLiteral("INSERT INTO Concerns (Naam) VALUES ('Concern %1 %2')")
                             .arg(i)
                             .arg(QString(200, QChar(u'x'))));
    connection.CommitTrans();
    Exec(connection, "DELETE FROM Concerns WHERE ConcernId % 10 <> 0");
}

// Turns an EOrvError into its message and a normal return into the marker "<no error>", so success
// and failure share one QCOMPARE. Other exception types propagate.
QString ErrorOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const EOrvError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// Replaces everything from the last dot onward: "/t/Zemlo2024.mdb" with ".bak" gives
// "/t/Zemlo2024.bak". A name with no dot keeps its whole path, because left(-1) returns the whole
// string.
QString Sibling(const QString& path, const QString& extension) { return path.left(path.lastIndexOf('.')) + extension; }
}

class TestCompactDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void compactsAndKeepsBackup();
    void leftOverNewAndBakAreReplaced();
    void upperCaseExtension();
    void wrongExtension_data();
    void wrongExtension();
    void missingFile();
    void newFileCannotBeDeleted();
    void notEnoughFreeSpace();
    void freeSpaceUnknown();
    void notADatabaseLeavesFileUntouched_data();
    void notADatabaseLeavesFileUntouched();
    void markedReadOnlyIsRefused_data();
    void markedReadOnlyIsRefused();
    void fileOperationsInOrder_data();
    void fileOperationsInOrder();
    void interruptedAtEveryStep_data();
    void interruptedAtEveryStep();
    void journalOfAnEndedSession_data();
    void journalOfAnEndedSession();
    void dataModuleCompactsOwnDatabase();
    void dataModuleLeavesOtherDatabases();
    void dataModuleReportsFailure();
};

// Resets the program directory after each test, so a data-module test cannot point a later test at
// its database.
void TestCompactDatabase::cleanup() { SetProgramDirectory(QString()); }

void TestCompactDatabase::compactsAndKeepsBackup() {
    TTestDatabase db;
    FillWithHoles(db.Path());
    const QStringList before = Contents(db.Path());
    const QByteArray original = FileBytes(db.Path());

    CompactJetDatabase(db.Path(), kJetEngineType, "geheim", QString(), false);

    // The rows survive, the backup is byte-for-byte the previous file, no temporary copy remains,
    // and the freed space has been given back.
    QCOMPARE(Contents(db.Path()), before);
    QCOMPARE(FileBytes(Sibling(db.Path(), ".bak")), original);
    QVERIFY(!QFileInfo::exists(Sibling(db.Path(), ".new")));
    QVERIFY(QFileInfo(db.Path()).size() < original.size());
}

void TestCompactDatabase::leftOverNewAndBakAreReplaced() {
    TTestDatabase db;
    // Stale files that are not databases stand in the copy's and the backup's places; the
    // compaction must overwrite both.
    WriteFile(Sibling(db.Path(), ".new"), "half a database");
    WriteFile(Sibling(db.Path(), ".bak"), "old backup");
    const QByteArray original = FileBytes(db.Path());
    const QStringList before = Contents(db.Path());

    CompactJetDatabase(db.Path(), kJetEngineType, QString(), QString(), false);

    QCOMPARE(Contents(db.Path()), before);
    QCOMPARE(FileBytes(Sibling(db.Path(), ".bak")), original);
    QVERIFY(!QFileInfo::exists(Sibling(db.Path(), ".new")));
}

void TestCompactDatabase::upperCaseExtension() {
    // An upper-case ".MDB" is accepted, and the backup still gets the lower-case ".bak":
    // Zemlo2024.MDB gives Zemlo2024.bak.
    TTestDatabase db("Zemlo2024.MDB");
    CompactJetDatabase(db.Path(), kJetEngineType, QString(), QString(), false);
    QVERIFY(QFileInfo::exists(db.Directory() + "/Zemlo2024.bak"));
    QVERIFY(QFileInfo::exists(db.Path()));
}

void TestCompactDatabase::wrongExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // The message repeats the extension with its case as given, shows nothing after the colon when
    // there is no extension, and refuses ".bak" itself.
    QTest::newRow("db") << "Zemlo2024.db"
                        << "File extension unknown: .db";
    QTest::newRow("case kept") << "Zemlo2024.Txt"
                               << "File extension unknown: .Txt";
    QTest::newRow("none") << "Zemlo2024"
                          << "File extension unknown: ";
    QTest::newRow("bak") << "Zemlo2024.bak"
                         << "File extension unknown: .bak";
}

void TestCompactDatabase::wrongExtension() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    TTestDatabase db(name);
    const QByteArray original = FileBytes(db.Path());
    QCOMPARE(ErrorOf([&] { CompactJetDatabase(db.Path(), kJetEngineType, QString(), QString(), false); }), message);
    // A refused name leaves the file unchanged.
    QCOMPARE(FileBytes(db.Path()), original);
}

void TestCompactDatabase::missingFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Zemlo2024.mdb");
    QCOMPARE(ErrorOf([&] { CompactJetDatabase(path, kJetEngineType, QString(), QString(), false); }),
             "Could not compact database, because the specified database file does not exists: " + path);
}

void TestCompactDatabase::newFileCannotBeDeleted() {
    TTestDatabase db;
    TRecordingFiles files(db.Directory());
    // Refuses only the removal of the stale copy. The error then names its full path, and no
    // backup is made, so this check comes before the backup step.
    files.Refused = QStringList{"Remove Zemlo2024.new"};
    WriteFile(Sibling(db.Path(), ".new"), "locked");
    QCOMPARE(ErrorOf([&] { CompactJetDatabase(db.Path(), kJetEngineType, QString(), QString(), false); }),
             "A temporary file could not be deleted: " + Sibling(db.Path(), ".new"));
    QVERIFY(!QFileInfo::exists(Sibling(db.Path(), ".bak")));
}

void TestCompactDatabase::notEnoughFreeSpace() {
    TTestDatabase db;
    TRecordingFiles files;
    const qint64 size = QFileInfo(db.Path()).size();
    // The compaction needs the file's size plus 1048576 bytes. One byte short fails with a message
    // that quotes the free bytes; exactly that much succeeds, as the second call shows.
    files.FreeBytes = size + 1048575;
    const QByteArray original = FileBytes(db.Path());
    QCOMPARE(ErrorOf([&] { CompactJetDatabase(db.Path(), kJetEngineType, QString(), QString(), false); }),
             QStringLiteral("Directory %1 does not have enough free space to perform this operation: %2")
                 .arg(db.Directory())
                 .arg(size + 1048575));
    QCOMPARE(FileBytes(db.Path()), original);
    // After the refusal only the database remains, so the space check comes before the copy is
    // written.
    QCOMPARE(QDir(db.Directory()).entryList(QDir::Files), QStringList{"Zemlo2024.mdb"});

    // Exactly enough is enough.
    files.FreeBytes = size + 1048576;
    CompactJetDatabase(db.Path(), kJetEngineType, QString(), QString(), false);
    QVERIFY(QFileInfo::exists(Sibling(db.Path(), ".bak")));
}

void TestCompactDatabase::freeSpaceUnknown() {
    TTestDatabase db;
    TRecordingFiles files;
    // The reason from the failed query is passed through at the end of the message.
    files.FreeSpaceError = "No such device";
    QCOMPARE(ErrorOf([&] { CompactJetDatabase(db.Path(), kJetEngineType, QString(), QString(), false); }),
             "Internal error. The free space for directory " + db.Directory() +
                 " cannot be determined: No such device");
}

// A file that is no database of the program is refused before anything is written: an empty file, above
// all, must not come back as a database, nor another program's database as a compacted one.
void TestCompactDatabase::notADatabaseLeavesFileUntouched_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // One row for each bad file. Its message holds %1, which the test fills with the path.
    for (const TBadDatabaseFile& bad : BadDatabaseFiles())
        QTest::newRow(qPrintable(bad.Name)) << bad.Content << bad.Message;
}

void TestCompactDatabase::notADatabaseLeavesFileUntouched() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("Zemlo2024.mdb");
    WriteFile(path, content);
    QCOMPARE(ErrorOf([&] { CompactJetDatabase(path, kJetEngineType, QString(), QString(), false); }),
             message.arg(path));
    QCOMPARE(FileBytes(path), content);
    // Nothing is created beside the refused file, not even a temporary copy.
    QCOMPARE(FilesIn(dir.path()), QStringList{"Zemlo2024.mdb"});
}

// A database marked read-only is refused as the program refuses it, also for root, who may write any file:
// compacted, it would come back writable.
void TestCompactDatabase::markedReadOnlyIsRefused_data() {
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("refused");
    // Every row is readable by all and differs only in its write bits. The group-writable row is
    // still refused, so group write does not count as writable for this check.
    const int readable = int(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QTest::newRow("writable") << (readable | int(QFileDevice::WriteOwner)) << false;
    QTest::newRow("read-only") << readable << true;
    QTest::newRow("read-only, the group may write") << (readable | int(QFileDevice::WriteGroup)) << true;
}

void TestCompactDatabase::markedReadOnlyIsRefused() {
    QFETCH(int, permissions);
    QFETCH(bool, refused);
    TTestDatabase db;
    const QFileDevice::Permissions mode(permissions);
    QVERIFY(QFile::setPermissions(db.Path(), mode));
    const QByteArray original = FileBytes(db.Path());
    QCOMPARE(ErrorOf([&] { CompactJetDatabase(db.Path(), kJetEngineType, QString(), QString(), false); }),
             refused ? "The file attributes of file \"" + db.Path() + "\" prevent the file from being accessed."
                     : QStringLiteral("<no error>"));
    // A writable database is compacted and leaves its backup; a refused one leaves the directory
    // as it was.
    const QStringList after = refused ? QStringList{"Zemlo2024.mdb"} : QStringList{"Zemlo2024.bak", "Zemlo2024.mdb"};
    QCOMPARE(FilesIn(db.Directory()), after);
    if (refused) {
        QCOMPARE(FileBytes(db.Path()), original);
        // The flags of "the current user" repeat the owner's here; the mode is the rest.
        const QFileDevice::Permissions user = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        // Masking off the current-user flags leaves the mode the test set, so a refusal also
        // leaves the permissions unchanged.
        QCOMPARE(QFile::permissions(db.Path()) & ~user, mode);
    }
}

// The order of the file operations, with what each failure leaves: the database keeps its name and its
// rows throughout; the copy is flushed before it takes the name, the directory after.
void TestCompactDatabase::fileOperationsInOrder_data() {
    QTest::addColumn<QStringList>("leftOvers");  // files of earlier runs
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("error");  // %1: the directory; empty: none
    QTest::addColumn<bool>("replaced");  // the compacted copy is the database afterwards, the previous one the .bak
    // Each call is spelled as TRecordingFiles records it for the database's directory.
    const QString freeSpace = "FreeSpace .", flushCopy = "Flush Zemlo2024.new",
                  link = "Link Zemlo2024.mdb Zemlo2024.bak", copy = "Copy Zemlo2024.mdb Zemlo2024.bak",
                  flushBackup = "Flush Zemlo2024.bak", rename = "Rename Zemlo2024.new Zemlo2024.mdb",
                  flushDirectory = "FlushDirectory .", dropCopy = "Remove Zemlo2024.new";
    const QString noBackup = "Could not backup the current database.";
    // On success the copy is flushed, the backup linked, the copy renamed onto the database and
    // the directory flushed. No removal of the copy follows, since the rename uses it up.
    QTest::newRow("nothing left over") << QStringList{} << QStringList{}
                                       << QStringList{freeSpace, flushCopy, link, rename, flushDirectory} << "" << true;
    // A stale copy is removed before the space check, a stale journal after it, and a stale backup
    // just before the new backup is linked.
    QTest::newRow("left-overs of earlier runs")
        << QStringList{"Zemlo2024.new", "Zemlo2024.bak", "Zemlo2024.mdb-journal"} << QStringList{}
        << QStringList{dropCopy, freeSpace,     "Remove Zemlo2024.mdb-journal", flushCopy, "Remove Zemlo2024.bak", link,
                       rename,   flushDirectory}
        << "" << true;
    // When hard links are refused, the backup falls back to a copy, which is then flushed before
    // the rename.
    QTest::newRow("no hard links") << QStringList{} << QStringList{"Link"}
                                   << QStringList{freeSpace, flushCopy, link, copy, flushBackup, rename, flushDirectory}
                                   << "" << true;
    // When the copy cannot be flushed, it is removed and nothing else is touched, so the database
    // stays the original.
    QTest::newRow("copy cannot be flushed")
        << QStringList{} << QStringList{flushCopy} << QStringList{freeSpace, flushCopy, dropCopy}
        << "Het gecomprimeerde bestand %1/Zemlo2024.new kon niet naar de schijf worden geschreven: Input/output error"
        << false;
    // With neither link nor copy possible, the copy is dropped and the database keeps its previous
    // bytes.
    QTest::newRow("no backup possible") << QStringList{} << QStringList{"Link", "Copy"}
                                        << QStringList{freeSpace, flushCopy, link, copy, dropCopy} << noBackup << false;
    QTest::newRow("backup copy cannot be flushed")
        << QStringList{} << QStringList{"Link", flushBackup}
        << QStringList{freeSpace, flushCopy, link, copy, flushBackup, dropCopy} << noBackup << false;
    // A refused rename drops the copy; the database keeps its name and its previous contents.
    QTest::newRow("copy cannot take the name")
        << QStringList{} << QStringList{"Rename"} << QStringList{freeSpace, flushCopy, link, rename, dropCopy}
        << "Could not copy the new database file to it's destination. Your database configuration is unstable and "
           "requires technical maintenance."
        << false;
    // A failed directory flush comes after the rename, so the error is reported while the
    // compacted file is already in place.
    QTest::newRow("directory cannot be flushed")
        << QStringList{} << QStringList{"FlushDirectory"}
        << QStringList{freeSpace, flushCopy, link, rename, flushDirectory}
        << "De map %1 kon niet naar de schijf worden geschreven: Input/output error" << true;
}

void TestCompactDatabase::fileOperationsInOrder() {
    QFETCH(QStringList, leftOvers);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, calls);
    QFETCH(QString, error);
    QFETCH(bool, replaced);
    TTestDatabase db;
    FillWithHoles(db.Path());
    const QStringList before = Contents(db.Path());
    const QByteArray original = FileBytes(db.Path());
    // A journal left by an earlier session has its header zeroed: the engine ignores it.
    for (const QString& name : leftOvers)
        WriteFile(db.Directory() + '/' + name,
                  name.endsWith("-journal") ? QByteArray(512, '\0') : QByteArray("earlier"));

    // Installed after the left-overs are written, so only the compaction's own calls are recorded.
    TRecordingFiles files(db.Directory());
    files.Refused = refused;
    QCOMPARE(ErrorOf([&] { CompactJetDatabase(db.Path(), kJetEngineType, QString(), QString(), false); }),
             error.isEmpty() ? QStringLiteral("<no error>") : error.replace("%1", db.Directory()));
    QCOMPARE(files.Calls, calls);
    QCOMPARE(Contents(db.Path()), before);
    // Whatever the row, neither the copy nor the journal is left afterward.
    QVERIFY(!FilesIn(db.Directory()).contains("Zemlo2024.new"));
    QVERIFY(!FilesIn(db.Directory()).contains("Zemlo2024.mdb-journal"));
    if (replaced) {
        QVERIFY(FileBytes(db.Path()) != original);
        QCOMPARE(FileBytes(Sibling(db.Path(), ".bak")), original);
    } else {
        QCOMPARE(FileBytes(db.Path()), original);
    }
}

// The process ends abruptly after each step: the next start finds a sound database with every row under
// the database's name, and its shut-down compacts it again.
void TestCompactDatabase::interruptedAtEveryStep_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("noLinks");
    QTest::addColumn<QStringList>("filesAfter");
    QTest::addColumn<bool>("replaced");
    // These are the file sets in sorted order: the copy beside the database, then the backup too,
    // and after the rename the database and its backup.
    const QStringList copyMade{"Zemlo2024.mdb", "Zemlo2024.new"};
    const QStringList backupMade{"Zemlo2024.bak", "Zemlo2024.mdb", "Zemlo2024.new"};
    const QStringList done{"Zemlo2024.bak", "Zemlo2024.mdb"};
    // Each row names the operation and whether the helper ends before or after it. Only a crash
    // after the rename leaves the compacted file under the database's name.
    QTest::newRow("after the copy") << "Flush"
                                    << "before" << false << copyMade << false;
    QTest::newRow("after its flush") << "Flush"
                                     << "after" << false << copyMade << false;
    QTest::newRow("after the backup link") << "Link"
                                           << "after" << false << backupMade << false;
    QTest::newRow("after the backup copy") << "Copy"
                                           << "after" << true << backupMade << false;
    QTest::newRow("after the rename") << "Rename"
                                      << "after" << false << done << true;
    QTest::newRow("after the directory flush") << "FlushDirectory"
                                               << "after" << false << done << true;
}

void TestCompactDatabase::interruptedAtEveryStep() {
    QFETCH(QString, operation);
    QFETCH(QString, moment);
    QFETCH(bool, noLinks);
    QFETCH(QStringList, filesAfter);
    QFETCH(bool, replaced);
    TTestDatabase db;
    FillWithHoles(db.Path());
    const QStringList before = Contents(db.Path());
    const QByteArray original = FileBytes(db.Path());
    // The helper is told to compact, the path, and the step and moment at which to end;
    // "--no-links" makes the backup a copy.
    QStringList arguments{"compact", db.Path(), operation, moment};
    if (noLinks) arguments.append("--no-links");
    QCOMPARE(RunCrashHelper(arguments), 77);
    QCOMPARE(FilesIn(db.Directory()), filesAfter);
    QCOMPARE(FileBytes(db.Path()) != original, replaced);

    // Whatever the step, the file under the database's name is sound and holds every row.
    QCOMPARE(IntegrityOf(db.Path()), QStringLiteral("ok"));
    QCOMPARE(Contents(db.Path()), before);
    // The trailing slash is added to the directory before the data module uses it to find its own
    // database.
    SetProgramDirectory(db.Directory() + '/');
    {
        TdmMain data;
        QVERIFY(data.ConnectToZemloDatabase(*data.ADOConnectionZemlo, QLatin1String(kScrambledPassword), QString()));
        QCOMPARE(data.Shutdown(), 0);
    }
    // The shutdown's compaction clears the copy a crash left, so only the database and its backup
    // remain.
    QCOMPARE(FilesIn(db.Directory()), (QStringList{"Zemlo2024.bak", "Zemlo2024.mdb"}));
    QCOMPARE(Contents(db.Path()), before);
}

// A session of the program keeps the database's journal as long as it lasts (exclusive locking); one that
// ends without closing leaves it. The compaction leaves no journal beside the compacted database, and the
// rows are those that were committed.
void TestCompactDatabase::journalOfAnEndedSession_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("committed");
    QTest::newRow("ended during a session") << "session" << true;
    QTest::newRow("ended inside a transaction") << "transaction" << false;
}

void TestCompactDatabase::journalOfAnEndedSession() {
    QFETCH(QString, ending);
    QFETCH(bool, committed);
    TTestDatabase db;
    const QStringList before = Contents(db.Path());
    // The helper ends either during an open session or inside an open transaction; both leave the
    // journal behind.
    QCOMPARE(RunCrashHelper({ending, db.Path()}), 77);
    QVERIFY(FilesIn(db.Directory()).contains("Zemlo2024.mdb-journal"));

    CompactJetDatabase(db.Path(), kJetEngineType, QString(), QString(), false);
    // The journal is gone after compaction, not only ignored.
    QCOMPARE(FilesIn(db.Directory()), (QStringList{"Zemlo2024.bak", "Zemlo2024.mdb"}));
    QCOMPARE(IntegrityOf(db.Path()), QStringLiteral("ok"));
    const QStringList after = Contents(db.Path());
    if (committed)
        QCOMPARE(after.filter("Toegevoegd voor het einde").size(), 1);
    else
        QCOMPARE(after, before);
}

void TestCompactDatabase::dataModuleCompactsOwnDatabase() {
    TTestDatabase db;
    SetProgramDirectory(db.Directory() + '/');
    // A second database is connected on the other connection, so shutdown has two open connections
    // to close.
    TTestDatabase payroll("QueltX2024.mdb", true);
    const QStringList before = Contents(db.Path());
    {
        // Both connections open: the shutdown closes them before compacting, and only the shutdown compacts.
        TdmMain data;
        QVERIFY(data.ConnectToZemloDatabase(*data.ADOConnectionZemlo, QLatin1String(kScrambledPassword), QString()));
        QVERIFY(data.ConnectToQueltDatabase(payroll.Path()));
        QCOMPARE(data.Shutdown(), 0);
        // The shutdown has closed the second connection, not only the first.
        QVERIFY(!data.ADOConnectionQuelt->Connected());
    }
    QVERIFY(QFileInfo::exists(Sibling(db.Path(), ".bak")));
    QCOMPARE(Contents(db.Path()), before);
}

void TestCompactDatabase::dataModuleLeavesOtherDatabases() {
    TTestDatabase own;
    SetProgramDirectory(own.Directory() + '/');
    TTestDatabase other;
    {
        TdmMain data;
        // Connecting the main connection to another path, directly or through
        // ConnectToZemloDatabase with an explicit path, does not make the shutdown compact it.
        ConnectDatabase(*data.ADOConnectionZemlo, other.Path(), QString(), "Share Deny None");
        QCOMPARE(data.Shutdown(), 0);
    }
    {
        TdmMain data;
        QVERIFY(data.ConnectToZemloDatabase(*data.ADOConnectionZemlo, QLatin1String(kScrambledPassword), other.Path()));
        QCOMPARE(data.Shutdown(), 0);
    }
    {
        // The own database, but no shutdown: only the shutdown compacts.
        TdmMain data;
        QVERIFY(data.ConnectToZemloDatabase(*data.ADOConnectionZemlo, QLatin1String(kScrambledPassword), QString()));
    }
    // Neither database gets a backup: the other is never compacted, and the own one was opened
    // without a shutdown.
    QVERIFY(!QFileInfo::exists(Sibling(own.Path(), ".bak")));
    QVERIFY(!QFileInfo::exists(Sibling(other.Path(), ".bak")));
}

void TestCompactDatabase::dataModuleReportsFailure() {
    TTestDatabase db;
    SetProgramDirectory(db.Directory() + '/');
    TRecordingFiles files;
    // Zero free bytes make the shutdown's compaction fail on the space check.
    files.FreeBytes = 0;
    TScriptedPresenter presenter;
    // One OK answer is scripted for the error box the failure shows.
    presenter.Expect(TModalResult::mrOk);
    {
        TdmMain data;
        QVERIFY(data.ConnectToZemloDatabase(*data.ADOConnectionZemlo, QLatin1String(kScrambledPassword), QString()));
        // Shutdown returns 1 on a failed compaction, shows one plain error box carrying the space
        // message, and leaves the database in place.
        QCOMPARE(data.Shutdown(), 1);
    }
    QCOMPARE(presenter.Count(), 1);
    QVERIFY(presenter.Last().PlainErrorBox);
    QVERIFY(presenter.Last().Text.contains("does not have enough free space"));
    QVERIFY(QFileInfo::exists(db.Path()));
}

QTEST_GUILESS_MAIN(TestCompactDatabase)
#include "tst_CompactDatabase.moc"
