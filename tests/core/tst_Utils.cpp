/*
 * Runs a Qt Test suite against the core utility functions, using a fresh test database for each
 * test function. The functions covered are number validation, reading, writing and deleting rows
 * in the dbparams settings table, date settings, uniqueness checks, id lookups, the stored Quelt
 * link and directory helpers. init opens a new TTestDatabase through a new TOrvADOConnection
 * before every test, and cleanup deletes both and clears the program directory. ParamRows and
 * ErrorOf turn the table contents and raised EOrvError messages into plain values that QCOMPARE
 * can check.
 */
#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "core/uUtils.h"
#include "platform/ProgramDirectory.h"
#include "support/OrvErrors.h"
#include "testlib/TestDatabase.h"

#include <QtTest>

namespace {
// The settings rows besides the delivered database version.
int ParamRows(TOrvADOConnection& connection) {
    // The query has no owner and runs on the caller's connection, so it is destroyed when this
    // function returns.
    TOrvQuery query(nullptr, &connection);
    // The two excluded codes are left out so that an untouched test database counts 0, and a test
    // sees only the rows it wrote itself.
    query.SetSQL("select count(*) from dbparams where param_cd not in ('db_versie', 'belastingjaar')");
    query.Open();
    return query.FieldValue(0).toInt();
}

// The message of the EOrvError that body raises; fails the test when it raises none.
template <class Body> QString ErrorOf(Body&& body) {
    // Only EOrvError is caught here. Any other exception leaves ErrorOf and reaches the test
    // framework.
    try {
        body();
    } catch (const EOrvError& e) {
        return e.Message();
    }
    // This marker matches no expected message and no startsWith or endsWith check below, so a call
    // that should have thrown makes the comparison fail.
    return QStringLiteral("<no error>");
}
}

// QtTest runs each private slot with init before it and cleanup after it. A slot ending in _data
// supplies the rows for the slot of the same name.
class TestUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void lhNummer_data();
    void lhNummer();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void settingsKeysIgnoreCase();
    void emptyValueRefusedAndNothingStored();
    void emptyValueInsideCallersTransaction();
    void settingsWithoutConnection();
    void deleteParam();
    void dateParams();
    void checkValueExists();
    void checkLoonsomUniek();
    void lookUps();
    void concernGegevens();
    void queltKoppeling();
    void laatsteKeyWaarde();
    void tempDirectory();

private:
    // Both pointers are owned by the test. They are recreated in init and deleted in cleanup.
    TTestDatabase* FDb = nullptr;
    TOrvADOConnection* FConnection = nullptr;
};

void TestUtils::init() {
    FDb = new TTestDatabase;
    FConnection = new TOrvADOConnection;
    FDb->Open(*FConnection);
}

void TestUtils::cleanup() {
    // The connection is deleted before the database it was opened on.
    delete FConnection;
    delete FDb;
    // This undoes the directory that queltKoppeling sets, so later tests see the default again.
    SetProgramDirectory(QString());
}

void TestUtils::lhNummer_data() {
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<bool>("lhValid");
    QTest::addColumn<bool>("elfproef");  // Elfproef of the same text
    // Elfproef gets the whole text. Here "123456782L01" passes IsValidLHNummer yet fails Elfproef,
    // while the bare nine-digit "123456782" fails IsValidLHNummer and passes Elfproef.
    QTest::newRow("normal") << "123456782L01" << true << false;
    QTest::newRow("lower l") << "123456782l01" << true << false;
    // A sequence of a single digit after L is refused, so "L1" must be written as "L01".
    QTest::newRow("one-digit sequence shifts") << "123456782L1" << false << false;
    QTest::newRow("without L") << "12345678201" << true << false;
    QTest::newRow("bad check digit") << "123456789L01" << false << false;
    QTest::newRow("temporary short") << "TYDELYKL01" << true << false;
    QTest::newRow("temporary lower") << "tydelykL01" << true << false;
    QTest::newRow("temporary long") << "TYDELYK12L34" << true << false;
    QTest::newRow("temporary alone") << "TYDELYK" << false << false;
    QTest::newRow("temporary sign") << "TYDELYKL-1" << false << false;
    QTest::newRow("temporary letters") << "TYDELYKAAL34" << false << false;
    QTest::newRow("nine digits padded") << "123456782" << false << true;
    QTest::newRow("eight digits") << "12345678" << false << false;
    QTest::newRow("too long") << "1234567820101" << false << false;
    QTest::newRow("letters") << "12345678XL01" << false << false;
    // QChar::isDigit accepts Arabic-Indic digits, yet both checks must refuse them.
    QTest::newRow("arabic digits") << QString::fromUtf8("١٢٣٤٥٦٧٨٢L01") << false << false;
    QTest::newRow("signed") << "+23456782L01" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("elfproef below a million") << "000123457" << false << false;
    QTest::newRow("elfproef remainder 10") << "100000008" << false << false;
    QTest::newRow("nine digits padded, both valid") << "111222333" << true << true;
}

void TestUtils::lhNummer() {
    QFETCH(QString, nummer);
    QFETCH(bool, lhValid);
    QFETCH(bool, elfproef);
    // Both functions get the same text, so each row pins the two results side by side.
    QCOMPARE(IsValidLHNummer(nummer), lhValid);
    QCOMPARE(Elfproef(nummer), elfproef);
}

void TestUtils::settingsRoundTrip_data() {
    QTest::addColumn<QString>("value");
    // Each value must come back unchanged after a write and an overwrite, including quotes,
    // backslashes, statement-like text and a character outside the BMP.
    QTest::newRow("plain") << "12345";
    QTest::newRow("quotes") << "O'Brien's ''dir'' \"x\"";
    QTest::newRow("path") << "C:\\Programma's\\Quelt\\";
    QTest::newRow("statement-like") << "x'); delete from dbparams; --";
    QTest::newRow("unicode") << QString::fromUtf8("café ☕ 𝄞");
}

void TestUtils::settingsRoundTrip() {
    QFETCH(QString, value);
    SetDBParamValue(FConnection, "Sleutel", value);
    QCOMPARE(GetDBParamValue(FConnection, "Sleutel"), value);
    // A second write to the same key overwrites the value. It is read back under a lower-case key,
    // and ParamRows stays at 1, so no second row is inserted.
    SetDBParamValue(FConnection, "Sleutel", value + "2");
    QCOMPARE(GetDBParamValue(FConnection, "sleutel"), value + "2");
    QCOMPARE(ParamRows(*FConnection), 1);
}

void TestUtils::settingsKeysIgnoreCase() {
    SetDBParamValue(FConnection, "SelSysColor", "255");
    // The same key in other capitals updates the single row. The query below shows that the code
    // is stored in lower case.
    SetDBParamValue(FConnection, "SELSYSCOLOR", "256");
    QCOMPARE(GetDBParamValue(FConnection, "selsyscolor"), QStringLiteral("256"));
    QCOMPARE(ParamRows(*FConnection), 1);
    TOrvQuery query(nullptr, FConnection);
    query.SetSQL("select param_cd from dbparams where param_cd like 'sel%'");
    query.Open();
    QCOMPARE(query.FieldValue(0).toString(), QStringLiteral("selsyscolor"));
    // An absent key gives an empty QString, not an error.
    QCOMPARE(GetDBParamValue(FConnection, "absent"), QString());
}

void TestUtils::emptyValueRefusedAndNothingStored() {
    // An empty value is refused with a message that names the key.
    QCOMPARE(ErrorOf([&] { SetDBParamValue(FConnection, "Leeg", QString()); }),
             QStringLiteral("SetDBParamValue (Leeg): Parameter waarde is een lege string"));
    // After the refusal no row was written and no transaction was left open.
    QCOMPARE(ParamRows(*FConnection), 0);
    QVERIFY(!FConnection->InTransaction());
    SetDBParamValue(FConnection, "Leeg", "a");
    // An empty literal is refused just like a null QString, and the stored "a" is kept.
    QVERIFY(ErrorOf([&] { SetDBParamValue(FConnection, "Leeg", ""); }).endsWith("lege string"));
    QCOMPARE(GetDBParamValue(FConnection, "Leeg"), QStringLiteral("a"));
}

void TestUtils::emptyValueInsideCallersTransaction() {
    // The transaction is opened by the caller, not by SetDBParamValue.
    FConnection->BeginTrans();
    SetDBParamValue(FConnection, "Eerst", "1");
    QVERIFY(ErrorOf([&] { SetDBParamValue(FConnection, "Tweede", ""); }).endsWith("lege string"));
    // The caller's transaction stays open and keeps its work.
    QVERIFY(FConnection->InTransaction());
    // Committing after the refused write still stores the earlier "Eerst" row.
    FConnection->CommitTrans();
    QCOMPARE(GetDBParamValue(FConnection, "Eerst"), QStringLiteral("1"));
}

void TestUtils::settingsWithoutConnection() {
    // A null connection is refused by each function with its own message format. DeleteDBParam's
    // message has no colon and no key, and the test pins each message exactly.
    QCOMPARE(ErrorOf([] { GetDBParamValue(nullptr, "K"); }),
             QStringLiteral("GetDBParamValue (K): No DB connection specified"));
    QCOMPARE(ErrorOf([] { SetDBParamValue(nullptr, "K", "v"); }),
             QStringLiteral("SetDBParamValue (K): No DB connection specified"));
    QCOMPARE(ErrorOf([] { DeleteDBParam(nullptr, "K"); }), QStringLiteral("DeleteDBParam No DB connection specified"));
    QCOMPARE(ErrorOf([] { GetZemloWerkgeverId(nullptr, "K"); }),
             QStringLiteral("GetZemloWerkgeverId: No DB connection specified"));
}

void TestUtils::deleteParam() {
    SetDBParamValue(FConnection, "Zemlo_Conversie", "Y");
    // Deleting matches the key whatever its capitals, and deleting a key that no longer exists
    // raises no error.
    DeleteDBParam(FConnection, "ZEMLO_CONVERSIE");
    QCOMPARE(ParamRows(*FConnection), 0);
    DeleteDBParam(FConnection, "Zemlo_Conversie");
    // An empty key name is refused.
    QCOMPARE(ErrorOf([&] { DeleteDBParam(FConnection, ""); }), QStringLiteral("DeleteDBParam No param name specified"));
}

void TestUtils::dateParams() {
    const QDate fallback(2000, 1, 1);
    // With no row stored, the fallback date comes back.
    QCOMPARE(GetDBParamDateValue(FConnection, "Datum", fallback), fallback);
    // Only a date whose time is midnight is accepted. It is stored as the eight characters
    // yyyyMMdd.
    SetDBParamDateOnlyValue(FConnection, "Datum", QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    QCOMPARE(GetDBParamValue(FConnection, "Datum"), QStringLiteral("20240229"));
    QCOMPARE(GetDBParamDateValue(FConnection, "Datum", fallback), QDate(2024, 2, 29));
    QCOMPARE(ErrorOf([&] { SetDBParamDateOnlyValue(FConnection, "Datum", QDateTime(QDate(2024, 1, 1), QTime(8, 0))); }),
             QStringLiteral("SetDBParamDateOnlyValue (Datum): Datum met tijdsinformatie is niet ondersteund"));
    // The stored text must be eight digits forming a real date. Seven digits, letters and 29
    // February 2023 are each refused, with the function's own prefix on the message.
    SetDBParamValue(FConnection, "Datum", "2024011");
    QCOMPARE(ErrorOf([&] { GetDBParamDateValue(FConnection, "Datum", fallback); }),
             QStringLiteral("GetDBParamDateValue (Datum): Waarde niet geldig: 2024011"));
    SetDBParamValue(FConnection, "Datum", "2024AB01");
    QVERIFY(
        ErrorOf([&] { GetDBParamDateValue(FConnection, "Datum", fallback); }).endsWith("Waarde niet geldig: 2024AB01"));
    SetDBParamValue(FConnection, "Datum", "20230229");
    QVERIFY(ErrorOf([&] {
                GetDBParamDateValue(FConnection, "Datum", fallback);
            }).startsWith("GetDBParamDateValue (Datum): "));
}

void TestUtils::checkValueExists() {
    // The doubled quote stores the name O'Neill Groep.
    Exec(*FConnection, "INSERT INTO Concerns (ConcernId, Naam) VALUES (7, 'O''Neill Groep')");
    Exec(*FConnection, "INSERT INTO Werkgevers (WerkgeverId, Loonheffingennummer, Naam, AangifteTijdvak, ConcernId) "
                       "VALUES (3, '123456782L01', 'A', 1, 7)");
    // Arguments are the table, the column, an extra condition, the id to exclude, the id column
    // and the value. Matching ignores case and accepts the quote in the value.
    QVERIFY(
        CheckValueExists(FConnection, "concerns", "naam", QString(), -1, "concernid", QStringLiteral("o'neill groep")));
    // The concern being edited does not collide with itself.
    QVERIFY(
        !CheckValueExists(FConnection, "concerns", "naam", QString(), 7, "concernid", QStringLiteral("O'Neill Groep")));
    // Excluding id 8 leaves row 7 in play, so the name is taken.
    QVERIFY(
        CheckValueExists(FConnection, "concerns", "naam", QString(), 8, "concernid", QStringLiteral("O'Neill Groep")));
    // The statement-like text finds no row, so the value is matched as a literal.
    QVERIFY(
        !CheckValueExists(FConnection, "concerns", "naam", QString(), -1, "concernid", QStringLiteral("x' or '1'='1")));
    QVERIFY(CheckValueExists(FConnection, "werkgevers", "concernid", QString(), -1, "werkgeverid", qint64(7)));
    QVERIFY(!CheckValueExists(FConnection, "werkgevers", "concernid", QString(), 3, "werkgeverid", qint64(7)));
    // The extra condition narrows the search. With period 2 no employer of concern 7 remains, but
    // with period 1 one does.
    QVERIFY(
        !CheckValueExists(FConnection, "werkgevers", "concernid", "AangifteTijdvak = 2", -1, "werkgeverid", qint64(7)));
    QVERIFY(
        CheckValueExists(FConnection, "werkgevers", "concernid", "AangifteTijdvak = 1", -1, "werkgeverid", qint64(7)));
    // An unknown table raises an EOrvError prefixed with the function name.
    QVERIFY(ErrorOf([&] {
                CheckValueExists(FConnection, "geen_tabel", "x", QString(), -1, "y", qint64(1));
            }).startsWith("CheckValueExists: "));
}

void TestUtils::checkLoonsomUniek() {
    // Employer 5 gets one definitive sum (Proforma 0) for period 3, with id 1.
    Exec(*FConnection,
         "INSERT INTO Loonsommen (LoonsomId, WerkgeverId, Periode, Proforma, Bedrag) VALUES (1, 5, 3, 0, 100)");
    // A new provisional wage sum beside a definitive one is unique; a second definitive one is not.
    QVERIFY(CheckLoonsomUniek(FConnection, 5, -1, true, 3));
    QVERIFY(!CheckLoonsomUniek(FConnection, 5, -1, false, 3));
    // Excluding id 1, the sum being edited, makes a definitive sum for period 3 unique again.
    QVERIFY(CheckLoonsomUniek(FConnection, 5, 1, false, 3));
    QVERIFY(CheckLoonsomUniek(FConnection, 5, -1, false, 4));
    QVERIFY(!CheckLoonsomUniek(FConnection, 5, -1, false, 0));  // all periods
    QVERIFY(CheckLoonsomUniek(FConnection, 6, -1, false, 0));
    Exec(*FConnection,
         "INSERT INTO Loonsommen (LoonsomId, WerkgeverId, Periode, Proforma, Bedrag) VALUES (2, 5, 4, 1, 50)");
    QVERIFY(!CheckLoonsomUniek(FConnection, 5, -1, true, 4));
}

void TestUtils::lookUps() {
    Exec(*FConnection, "INSERT INTO Concerns (ConcernId, Naam) VALUES (4, 'Groep')");
    Exec(*FConnection, "INSERT INTO Werkgevers (WerkgeverId, Loonheffingennummer, Naam, AangifteTijdvak) "
                       "VALUES (9, '123456782L01', 'A', 1)");
    // Each lookup returns the id of the matching row, or -1 when nothing matches.
    QCOMPARE(GetZemloWerkgeverId(FConnection, "123456782L01"), qint64(9));
    QCOMPARE(GetZemloWerkgeverId(FConnection, "111222333L01"), qint64(-1));
    QCOMPARE(GetZemloConcernId(FConnection, "Groep"), qint64(4));
    QCOMPARE(GetZemloConcernId(FConnection, "Ander"), qint64(-1));

    // GetQueltWerkgeverId reads a Werkgever table in this second database, which is opened on its
    // own connection.
    TTestDatabase payroll(QStringLiteral("QueltX2024.mdb"), true);
    TOrvADOConnection quelt;
    payroll.Open(quelt);
    Exec(quelt, "INSERT INTO Werkgever (Werkgeversnummer, Ingangsdatum, Loonbelastingnummer) "
                "VALUES (12, '2024-01-01 00:00:00', '123456782L01')");
    QCOMPARE(GetQueltWerkgeverId(&quelt, "123456782L01"), qint64(12));
    QCOMPARE(GetQueltWerkgeverId(&quelt, "x"), qint64(-1));
    // Asked through the main connection, which has the other schema, the lookup raises an error
    // instead of returning -1.
    QVERIFY(ErrorOf([&] { GetQueltWerkgeverId(FConnection, "x"); }).startsWith("GetQueltWerkgeverId: "));
}

void TestUtils::concernGegevens() {
    // Employers 1 to 3 belong to concern 2, and employer 4 belongs to concern 5.
    Exec(*FConnection,
         "INSERT INTO Werkgevers (WerkgeverId, Loonheffingennummer, Naam, AangifteTijdvak, ConcernId) VALUES "
         "(1, '111222333L01', 'Klein', 1, 2), (2, '123456782L01', 'Groot', 1, 2), "
         "(3, '999999990L01', 'Zonder loonsom', 1, 2), (4, '100000009L01', 'Ander concern', 1, 5)");
    Exec(*FConnection, "INSERT INTO Loonsommen (WerkgeverId, Periode, Proforma, Bedrag) VALUES "
                       "(1, 1, 0, 1000), (1, 2, 1, 500), (2, 1, 0, 2000), (4, 1, 0, 99999)");
    QString nummer = "oud";
    double totaal = -1;
    // The total 3500 is 1000 + 500 + 2000, so provisional sums count too. Employer 4's 99999 is in
    // another concern. The returned number is employer 2's, whose 2000 exceeds employer 1's 1500.
    GetConcernGegevens(FConnection, 2, nummer, totaal);
    QCOMPARE(nummer, QStringLiteral("123456782L01"));
    QCOMPARE(totaal, 3500.0);
    // An unknown concern overwrites both outputs with empty and 0, and does not keep the earlier
    // values.
    GetConcernGegevens(FConnection, 77, nummer, totaal);
    QCOMPARE(nummer, QString());
    QCOMPARE(totaal, 0.0);
}

void TestUtils::queltKoppeling() {
    QTemporaryDir programDir;
    // The trailing slash matches the form that ProgramDirectory returns.
    SetProgramDirectory(programDir.path() + '/');
    // With no Quelt2024.exe in the directory the link is empty, and no settings row is written.
    QCOMPARE(GetQueltKoppeling(FConnection), QString());
    QCOMPARE(ParamRows(*FConnection), 0);

    // An empty file with that name is enough. The program directory becomes the link and is stored
    // under QueltKoppeling.
    QFile exe(programDir.filePath("Quelt2024.exe"));
    QVERIFY(exe.open(QIODevice::WriteOnly));
    exe.close();
    QCOMPARE(GetQueltKoppeling(FConnection), ProgramDirectory());
    QCOMPARE(GetDBParamValue(FConnection, "QueltKoppeling"), ProgramDirectory());

    // A stored link wins over the file.
    SetDBParamValue(FConnection, "QueltKoppeling", "/elders/");
    QCOMPARE(GetQueltKoppeling(FConnection), QStringLiteral("/elders/"));
}

void TestUtils::laatsteKeyWaarde() {
    Exec(*FConnection, "INSERT INTO Concerns (Naam) VALUES ('Een')");
    Exec(*FConnection, "INSERT INTO Concerns (Naam) VALUES ('Twee')");
    // This is the id of the second insert, which GetLaatsteKeyWaarde must report for Concerns.
    const qint64 last = FConnection->LastInsertId();
    QCOMPARE(GetLaatsteKeyWaarde(FConnection, "Concerns"), last);
    // A table without rows gives 0.
    QCOMPARE(GetLaatsteKeyWaarde(FConnection, "Kosten"), qint64(0));
}

void TestUtils::tempDirectory() {
    const QString temp = GetWindowsTempDirectory();
    // The path ends in the native separator and exists as a directory.
    QVERIFY(temp.endsWith(QDir::separator()));
    QVERIFY(QFileInfo(temp).isDir());
}

QTEST_GUILESS_MAIN(TestUtils)
#include "tst_Utils.moc"
