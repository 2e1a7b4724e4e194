// Every tax year from one build: zemlo-cli makes a database for a year and computes with that database's own
// year; the program and the conversion refuse a database of another year and change nothing.

#include "binding/OrvADOConnection.h"
#include "core/dMain.h"
#include "core/uBelastingjaar.h"
#include "core/uConst.h"
#include "core/uGlobals.h"
#include "core/uUtils.h"
#include "testlib/CaughtError.h"
#include "testlib/CliProcess.h"
#include "testlib/TestDatabase.h"

#include <QCryptographicHash>
#include <QtTest>

namespace {
// Returns the SHA-256 of the file, or an empty array when it cannot be opened. Comparing two
// results tells whether the file changed.
QByteArray Inhoud(const QString& pad) {
    QFile file(pad);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// The rows of a CSV on stdout by their header names.
QList<QHash<QString, QString>> Csv(const QString& tekst) {
    // Lines are split on CRLF, and empty lines are dropped, so a trailing line end adds no row.
    // Fields are split at every comma, and a row shorter than the header leaves the missing names
    // out of its hash.
    QStringList regels = tekst.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList kop = regels.takeFirst().split(u',');
    QList<QHash<QString, QString>> rijen;
    for (const QString& regel : regels) {
        const QStringList velden = regel.split(u',');
        QHash<QString, QString> rij;
        for (int i = 0; i < kop.size() && i < velden.size(); ++i) rij.insert(kop[i], velden[i]);
        rijen.append(rij);
    }
    return rijen;
}

// Opens the database with Share Exclusive and runs the statements in order on that one connection.
void Vul(const QString& pad, const QStringList& statements) {
    TOrvADOConnection connection;
    connection.Open(pad, QString(), QStringLiteral("Share Exclusive"));
    for (const QString& sql : statements) Exec(connection, sql);
}

// A month and a four-week employer, each with a definitive wage sum of 1,000,000 and costs of 20,000 that
// count against the free space.
const QStringList kTweeWerkgevers = {
    "INSERT INTO Werkgevers (WerkgeverId, Loonheffingennummer, Naam, AangifteTijdvak) VALUES "
    "(1, '123456782L01', 'Maand', 1), (2, '111111110L01', 'Vier weken', 2)",
    "INSERT INTO Loonsommen (WerkgeverId, Periode, Proforma, Bedrag) VALUES (1, 1, 0, 1000000), (2, 1, 0, 1000000)",
    "INSERT INTO Kosten (WerkgeverId, KostenCategorieId, Periode, Proforma, Bedrag, KostenTypeId) VALUES "
    "(1, 1, 1, 0, 20000, 1), (2, 1, 1, 0, 20000, 1)"};
}

// Runs zemlo-cli for each supported year and also connects the in-process data module, setting the
// year that module serves for each case.
class tst_Jaren : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every year test starts zemlo-cli from ZEMLO_CLI, so the suite stops at once when that path
    // is not an executable file.
    void initTestCase() { QVERIFY(QFileInfo(qEnvironmentVariable("ZEMLO_CLI")).isExecutable()); }
    // The year set with Belastingjaar::Stel stays for the whole process, so it is reset after
    // every test to keep the cases independent.
    void cleanup() { Belastingjaar::Stel(kJaarZonderVastlegging); }
    void figuren_data();
    void figuren();
    void geweigerd_data();
    void geweigerd();
    void programmaOpentAlleenZijnJaar_data();
    void programmaOpentAlleenZijnJaar();
    void conversie2025Naar2026();
};

// Each row gives the year's free space on a wage sum of 1,000,000 and the levy on 20,000 of costs.
// For 2024, 20,000 − 14,760 = 5,240 over, and 80 % of that is 4,192. For 2023, 920 over gives 736.
void tst_Jaren::figuren_data() {
    QTest::addColumn<QString>("jaar");
    QTest::addColumn<QString>("vrijeRuimte");
    QTest::addColumn<QString>("eindheffing");  // 80 % of 20,000 minus the free space
    QTest::newRow("2023") << "2023"
                          << "19080.00"
                          << "736.00";
    QTest::newRow("2024") << "2024"
                          << "14760.00"
                          << "4192.00";
    QTest::newRow("2025") << "2025"
                          << "15080.00"
                          << "3936.00";
    QTest::newRow("2026") << "2026"
                          << "15080.00"
                          << "3936.00";
    QTest::newRow("2027") << "2027"
                          << "15720.00"
                          << "3424.00";
}

// For each year, a database made for that year gets the two employers. The overview and the report
// CSV must then both show that year's free space, with the report's levy and return.
void tst_Jaren::figuren() {
    QFETCH(QString, jaar);
    QFETCH(QString, vrijeRuimte);
    QFETCH(QString, eindheffing);
    QTemporaryDir dir;
    const QString db = dir.filePath("Zemlo" + jaar + ".mdb");
    QCOMPARE(RunCli({"nieuwe-database", db, "--jaar", jaar}).ExitCode, 0);
    Vul(db, kTweeWerkgevers);

    const TCliRun overzicht = RunCli({"overzicht", "--db", db});
    QCOMPARE(overzicht.ExitCode, 0);
    const auto werkgevers = Csv(overzicht.Out);
    QCOMPARE(werkgevers.size(), 2);
    // Both employers have the same wage sum, so one expected free space fits both rows.
    for (const auto& w : werkgevers) QCOMPARE(w.value("TotVrijeRuimte"), vrijeRuimte);

    const TCliRun rapport = RunCli({"rapport", "--db", db, "--csv"});
    QCOMPARE(rapport.ExitCode, 0);
    const auto regels = Csv(rapport.Out);
    QCOMPARE(regels.size(), 2);
    // The levy is due in the return over the second period of the next year: "februari" for the
    // month employer and "2e vier weken" for the four-week one.
    const QString volgendJaar = QString::number(jaar.toInt() + 1);
    for (const auto& r : regels) {
        QCOMPARE(r.value("VrijeRuimte"), vrijeRuimte);
        QCOMPARE(r.value("Eindheffing"), eindheffing);
        const QString soort = r.value("Naam") == "Maand" ? "februari " : "2e vier weken ";
        QCOMPARE(r.value("Aangifte"), soort + volgendJaar);
    }
}

// Years outside the supported range and years that are not numbers are refused. Only the first row
// checks the full message with the range 2023 to 2027.
void tst_Jaren::geweigerd_data() {
    QTest::addColumn<QStringList>("argumenten");  // DIR stands for a fresh folder
    QTest::addColumn<QString>("melding");
    QTest::newRow("new database of 2030") << QStringList{"nieuwe-database", "DIR/Zemlo2030.mdb", "--jaar", "2030"}
                                          << "Het belastingjaar \"2030\" wordt niet ondersteund; kies een jaar van "
                                             "2023 tot en met 2027.";
    QTest::newRow("demo of 2022") << QStringList{"demo", "DIR/Zemlo2022.mdb", "--jaar", "2022"}
                                  << "Het belastingjaar \"2022\" wordt niet ondersteund";
    QTest::newRow("year in words") << QStringList{"demo", "DIR/Zemlo.mdb", "--jaar", "volgend"}
                                   << "Het belastingjaar \"volgend\" wordt niet ondersteund";
}

// A refusal exits 1 and must leave the fresh folder empty, so no partial database file is created.
void tst_Jaren::geweigerd() {
    QFETCH(QStringList, argumenten);
    QFETCH(QString, melding);
    QTemporaryDir dir;
    // Every DIR in the arguments is replaced by this test's own temporary folder.
    argumenten.replaceInStrings("DIR", dir.path());
    const TCliRun run = RunCli(argumenten);
    QCOMPARE(run.ExitCode, 1);
    QVERIFY2(run.Err.contains(melding), qPrintable(run.Err));
    QVERIFY(QDir(dir.path()).isEmpty());
}

// A database without a recorded year counts as 2024: it opens in the 2024 edition and is refused
// by the 2025 edition as being of 2024.
void tst_Jaren::programmaOpentAlleenZijnJaar_data() {
    QTest::addColumn<QString>("vastgelegd");  // the database's recorded year; empty: none, as before editions
    QTest::addColumn<int>("editie");
    QTest::addColumn<QString>("melding");  // empty: opened
    QTest::newRow("its own year") << "2026" << 2026 << "";
    QTest::newRow("last year's") << "2025" << 2026
                                 << "is van het belastingjaar 2025; hier kan alleen een database van 2026 worden "
                                    "gebruikt. Er is niets gewijzigd.";
    QTest::newRow("none recorded is 2024") << "" << 2024 << "";
    QTest::newRow("none recorded, edition 2025") << "" << 2025 << "is van het belastingjaar 2024; hier kan alleen";
    QTest::newRow("a year no edition serves")
        << "1999" << 2024 << "is van een belastingjaar dat dit programma niet kent";
}

// The year is written into, or removed from, the database's parameters, and the file is hashed.
// The in-process data module of the chosen edition then connects to it.
void tst_Jaren::programmaOpentAlleenZijnJaar() {
    QFETCH(QString, vastgelegd);
    QFETCH(int, editie);
    QFETCH(QString, melding);
    TTestDatabase db;
    {
        TOrvADOConnection connection;
        db.Open(connection);
        if (vastgelegd.isEmpty())
            DeleteDBParam(&connection, QLatin1String(kParamBelastingjaar));
        else
            SetDBParamValue(&connection, QLatin1String(kParamBelastingjaar), vastgelegd);
    }
    // The hash is taken after the seeding connection's scope has ended, so it covers what was
    // written there.
    const QByteArray voor = Inhoud(db.Path());
    Belastingjaar::Stel(editie);
    TdmMain data;
    // CaughtError gives the text of the error the connect throws, or an empty string when it
    // succeeds.
    const QString fout = CaughtError(
        [&] { data.ConnectToZemloDatabase(*data.ADOConnectionZemlo, QLatin1String(kScrambledPassword), db.Path()); });
    if (melding.isEmpty()) {
        QCOMPARE(fout, QString());
        QVERIFY(data.ADOConnectionZemlo->Connected());
        return;
    }
    // The message starts with the quoted database path. A refused database stays disconnected, and
    // its file hash is unchanged.
    QVERIFY2(fout.contains("\"" + db.Path() + "\" " + melding), qPrintable(fout));
    QVERIFY(!data.ADOConnectionZemlo->Connected());
    QCOMPARE(Inhoud(db.Path()), voor);
}

// Last year's database is found as Zemlo2025.mdb in its folder and must be of 2025; the year of the new
// database stays.
void tst_Jaren::conversie2025Naar2026() {
    // The previous year's folder first holds a database made for 2024 under the name
    // Zemlo2025.mdb. The conversion must refuse it, because the recorded year counts and not the
    // file name.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Zemlo2025"));
    const QString oud = dir.filePath("Zemlo2025/Zemlo2025.mdb");
    const QString nieuw = dir.filePath("Zemlo2026.mdb");
    QCOMPARE(RunCli({"nieuwe-database", oud, "--jaar", "2024"}).ExitCode, 0);
    // Only the employers statement is run, so the previous year holds just the two employers.
    Vul(oud, {kTweeWerkgevers.first()});
    QCOMPARE(RunCli({"nieuwe-database", nieuw, "--jaar", "2026"}).ExitCode, 0);
    // The new database's hash before any conversion, to prove the refused conversion left it
    // untouched.
    const QByteArray leeg = Inhoud(nieuw);

    const TCliRun verkeerd = RunCli({"conversie", "--db", nieuw, "--vorig-jaar", dir.filePath("Zemlo2025")});
    QCOMPARE(verkeerd.ExitCode, 1);
    QVERIFY2(verkeerd.Err.contains("is van het belastingjaar 2024; hier kan alleen een database van 2025"),
             qPrintable(verkeerd.Err));
    QCOMPARE(Inhoud(nieuw), leeg);

    // After the file is replaced by a real 2025 database with the same two employers, the
    // conversion succeeds and imports both.
    QVERIFY(QFile::remove(oud));
    QCOMPARE(RunCli({"nieuwe-database", oud, "--jaar", "2025"}).ExitCode, 0);
    Vul(oud, {kTweeWerkgevers.first()});
    const TCliRun goed = RunCli({"conversie", "--db", nieuw, "--vorig-jaar", dir.filePath("Zemlo2025")});
    QCOMPARE(goed.ExitCode, 0);
    QVERIFY2(goed.Out.contains("2 nieuwe werkgevers zijn geïmporteerd."), qPrintable(goed.Out));
    TOrvADOConnection connection;
    connection.Open(nieuw, QString(), QStringLiteral("Share Deny None"));
    // The imported data does not change the new database's year, which stays 2026.
    QCOMPARE(JaarVanDatabase(&connection, nieuw), 2026);
}

QTEST_GUILESS_MAIN(tst_Jaren)
#include "tst_Jaren.moc"
