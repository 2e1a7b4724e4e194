// Output sets: the generated statements, typed parameters, the state rules with their messages, the
// one-row check, and what a failed post leaves behind; the value conversions of TDBValue.

#include "binding/ADOOutSet.h"
#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "testlib/CaughtError.h"
#include "testlib/TestDatabase.h"

#include <QTest>

#include <functional>

namespace {
// Sets a value by the type of the variant; an invalid variant leaves it NULL.
void SetValue(TDBValue& target, const QVariant& value) {
    // Dispatches on the exact meta type. A const char* in a variant list has already become
    // QString. An invalid QVariant, or any type not listed such as qint64, ends in Clear and
    // leaves the value NULL.
    const int type = value.typeId();
    if (type == QMetaType::Bool)
        target.SetAsBoolean(value.toBool());
    else if (type == QMetaType::Int)
        target.SetAsInteger(value.toInt());
    else if (type == QMetaType::Double)
        target.SetAsFloat(value.toDouble());
    else if (type == QMetaType::QDateTime)
        target.SetAsDateTime(value.toDateTime());
    else if (type == QMetaType::QString)
        target.SetAsString(value.toString());
    else if (type == QMetaType::QByteArray)
        target.SetAsBinary(value.toByteArray());
    else
        target.Clear();
}

// Renders a bound parameter as name=type:value, for example "bedrag=double:1234.5", so a test
// checks both the Qt type the value was bound with and the value itself.
QString ParameterText(const TParameter& parameter) {
    return parameter.Name + u'=' + QString::fromLatin1(parameter.Value().typeName()) + u':' +
           parameter.Value().toString();
}
}

// Each test gets a new database, connection and output set bound to Werkgevers in init, and all
// three are destroyed in cleanup.
class tst_OutputSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void dbValue_data();
    void dbValue();
    void generatedStatements_data();
    void generatedStatements();
    void stateRules_data();
    void stateRules();
    void failedPost_data();
    void failedPost();
    void valuesReachTheDatabaseTyped();
    void connectionFlushesSchema();

private:
    void Step(const QString& step);
    QString Rows(const QString& sql);
    qint64 AddWerkgever(const QString& nummer, const QString& naam);
    // Held by unique_ptr so init can build them anew for every test and cleanup can destroy them
    // in a fixed order.
    std::unique_ptr<TTestDatabase> FDatabase;
    std::unique_ptr<TOrvADOConnection> FConnection;
    std::unique_ptr<TOrvADOSQLOutputSet> FSet;
};

// The object name osOnderhoud prefixes the set's own error texts, as the expected messages in
// stateRules and failedPost show.
void tst_OutputSet::init() {
    FDatabase = std::make_unique<TTestDatabase>();
    FConnection = std::make_unique<TOrvADOConnection>();
    FDatabase->Open(*FConnection);
    FSet = std::make_unique<TOrvADOSQLOutputSet>();
    FSet->setObjectName(QStringLiteral("osOnderhoud"));
    FSet->SetConnection(FConnection.get());
    FSet->SetDataReference(QStringLiteral("Werkgevers"));
}

// Destroys the objects in reverse order of creation: the set before the connection it points at,
// and the connection before the test database.
void tst_OutputSet::cleanup() {
    FSet.reset();
    FConnection.reset();
    FDatabase.reset();
}

// Every row of the statement's result, one line each, values separated by '|'.
QString tst_OutputSet::Rows(const QString& sql) {
    // A NULL value is shown as the word NULL so it cannot be mistaken for an empty string. Fields
    // in a row are joined by '|', and rows by line breaks.
    TOrvQuery query(nullptr, FConnection.get());
    query.SetSQL(sql);
    query.Open();
    QStringList lines;
    for (int r = 0; r < query.RecordCount(); ++r) {
        QStringList values;
        for (int f = 0; f < query.FieldCount(); ++f)
            values << (query.Value(r, f).isNull() ? QStringLiteral("NULL") : query.Value(r, f).toString());
        lines << values.join(u'|');
    }
    return lines.join(u'\n');
}

// One step of a scripted use of the output set.
void tst_OutputSet::Step(const QString& step) {
    // The FieldNames step writes into this local list, which lives only for the call.
    QStringList names;
    // Maps each step name of the scripts in stateRules and failedPost to one call on the set.
    // "Unknown" sets a column the table lacks, "NoKey" asks for a non-key column as key, and
    // "Reconnect" sets the same connection again.
    const QHash<QString, std::function<void()>> steps = {
        {QStringLiteral("Open"), [&] { FSet->Open(); }},
        {QStringLiteral("Append"), [&] { FSet->Append(); }},
        {QStringLiteral("Edit"), [&] { FSet->Edit(); }},
        {QStringLiteral("Delete"), [&] { FSet->Delete(); }},
        {QStringLiteral("Cancel"), [&] { FSet->Cancel(); }},
        {QStringLiteral("Post"), [&] { FSet->Post(); }},
        {QStringLiteral("Naam"), [&] { FSet->FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("x")); }},
        {QStringLiteral("Unknown"), [&] { FSet->FieldByName(QStringLiteral("Bestaatniet")).SetAsInteger(1); }},
        {QStringLiteral("NoKey"), [&] { FSet->PrimaryKeyFieldByName(QStringLiteral("Naam")); }},
        {QStringLiteral("NoConnection"), [&] { FSet->SetConnection(nullptr); }},
        {QStringLiteral("Reconnect"), [&] { FSet->SetConnection(FConnection.get()); }},
        {QStringLiteral("FieldNames"), [&] { FSet->GetFieldNames(names); }},
        {QStringLiteral("InTransaction"), [&] { FSet->InTransaction(); }},
    };
    // An unknown step name fails the test here, before anything runs.
    QVERIFY2(steps.contains(step), qPrintable(step));
    steps[step]();
}

// Inserts a month-return employer through the set and returns its key from the connection's last
// insert id. Open comes first every time, since Append on a closed set throws.
qint64 tst_OutputSet::AddWerkgever(const QString& nummer, const QString& naam) {
    FSet->Open();
    FSet->Append();
    FSet->FieldByName(QStringLiteral("Loonheffingennummer")).SetAsString(nummer);
    FSet->FieldByName(QStringLiteral("Naam")).SetAsString(naam);
    FSet->FieldByName(QStringLiteral("AangifteTijdvak")).SetAsInteger(1);
    FSet->Post();
    return FConnection->LastInsertId();
}

// Each row gives a stored value and what every accessor must read back. Floats turn to integers by
// truncating toward zero. Floats and text print with a decimal comma and no grouping, and true
// prints as "Y".
void tst_OutputSet::dbValue_data() {
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<double>("asFloat");
    QTest::addColumn<int>("asInteger");
    QTest::addColumn<QString>("asString");
    QTest::addColumn<bool>("asBoolean");
    QTest::addColumn<QDateTime>("asDateTime");
    // Dates count days from 1899-12-30, so 1.0 is 1899-12-31 and the fraction is the time of day:
    // 0.25 is 06:00, and 45366.5 is 2024-03-15 at 12:00.
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    QTest::newRow("true") << QVariant(true) << 1.0 << 1 << "Y" << true << zero.addDays(1);
    QTest::newRow("integer") << QVariant(-42) << -42.0 << -42 << "-42" << true << zero.addDays(-42);
    // A negative day keeps a forward fraction: -2.75 is day -2, 1899-12-28, at 0.75 of a day,
    // 18:00.
    QTest::newRow("float truncates toward zero")
        << QVariant(-2.75) << -2.75 << -2 << "-2,75" << true << QDateTime(QDate(1899, 12, 28), QTime(18, 0));
    // A number's boolean is whether it is non-zero, so 0.25 is true although its integer is 0.
    QTest::newRow("float below one is true")
        << QVariant(0.25) << 0.25 << 0 << "0,25" << true << QDateTime(zero.date(), QTime(6, 0));
    QTest::newRow("float without groups")
        << QVariant(1234567.5) << 1234567.5 << 1234567 << "1234567,5" << true << QDateTime();
    QTest::newRow("float keeps its whole part")
        << QVariant(2147483646.9) << 2147483646.9 << 2147483646 << "2147483646,9" << true << QDateTime();
    // A float beyond 64 bits gives integer 0. Rows whose float has no date leave asDateTime
    // invalid, and that check is skipped.
    QTest::newRow("float beyond 64 bits") << QVariant(1e19) << 1e19 << 0 << "1e+19" << true << QDateTime();
    QTest::newRow("date") << QVariant(QDateTime(QDate(2024, 3, 15), QTime(12, 0))) << 45366.5 << 45366 << "15-03-2024"
                          << true << QDateTime(QDate(2024, 3, 15), QTime(12, 0));
    // Text with a decimal comma reads as a number even with surrounding spaces, while AsString
    // keeps the spaces.
    QTest::newRow("text with decimal comma")
        << QVariant(QStringLiteral(" 12,5 ")) << 12.5 << 12 << " 12,5 " << true << zero;
    QTest::newRow("text with point is no number")
        << QVariant(QStringLiteral("12.5")) << 0.0 << 0 << "12.5" << false << zero;
    // A text's boolean follows its integer, so "0,5" is false although its float is 0.5, and
    // "12,5" is true.
    QTest::newRow("text half is false") << QVariant(QStringLiteral("0,5")) << 0.5 << 0 << "0,5" << false << zero;
    QTest::newRow("text key") << QVariant(QStringLiteral("2")) << 2.0 << 2 << "2" << true << zero;
    // Text parses as a day-month-year date. A day that does not exist, such as 31-02, reads as the
    // zero date.
    QTest::newRow("text short date") << QVariant(QStringLiteral("5-3-2024")) << 0.0 << 0 << "5-3-2024" << false
                                     << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    QTest::newRow("text no date") << QVariant(QStringLiteral("31-02-2024")) << 0.0 << 0 << "31-02-2024" << false
                                  << zero;
    // AsString turns every LF, CR and CRLF into CRLF.
    QTest::newRow("text line breaks") << QVariant(QStringLiteral("a\nb\r\nc\rd")) << 0.0 << 0 << "a\r\nb\r\nc\r\nd"
                                      << false << zero;
    QTest::newRow("bytes") << QVariant(QByteArray("12,5")) << 0.0 << 0 << "12,5" << false << zero;
}

// Besides the accessors, Assign must copy the value, so clearing the source leaves the copy
// intact. A cleared value reads as empty, zero and false.
void tst_OutputSet::dbValue() {
    QFETCH(QVariant, input);
    QFETCH(double, asFloat);
    QFETCH(int, asInteger);
    QFETCH(QString, asString);
    QFETCH(bool, asBoolean);
    QFETCH(QDateTime, asDateTime);
    TDBValue value;
    QVERIFY(value.IsNull());
    SetValue(value, input);
    QVERIFY(!value.IsNull());
    QCOMPARE(value.AsFloat(), asFloat);
    QCOMPARE(value.AsInteger(), qint64(asInteger));
    QCOMPARE(value.AsString(), asString);
    QCOMPARE(value.AsBoolean(), asBoolean);
    if (asDateTime.isValid()) QCOMPARE(value.AsDateTime(), asDateTime);
    // The binary form of text is the UTF-8 of the text as given, without the line break change
    // AsString makes.
    if (input.typeId() == QMetaType::QString) QCOMPARE(value.AsBinary(), input.toString().toUtf8());

    TDBValue copy;
    copy.Assign(value);
    value.Clear();
    QVERIFY(value.IsNull() && value.AsString().isEmpty() && value.AsFloat() == 0 && !value.AsBoolean());
    QCOMPARE(copy.AsString(), asString);
    QVERIFY(!copy.IsNull());
}

// Values are given as column/value pairs in the order set, and keys the same way. Each row lists
// the statement the set generates and the parameters it binds, in binding order.
void tst_OutputSet::generatedStatements_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QVariantList>("values");  // column, value, column, value, ...
    QTest::addColumn<QVariantList>("keys");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("parameters");
    const QVariant null;
    const QDateTime moment(QDate(2024, 3, 15), QTime(10, 30));
    // A NULL value is written as the NULL literal and gets no parameter. Column names in the
    // statement are lowercased.
    QTest::newRow("insert all NULL") << "Concerns"
                                     << "Append" << QVariantList{"Naam", null, "AanmaakDatum", null} << QVariantList{}
                                     << "INSERT INTO Concerns(naam,aanmaakdatum)\nVALUES (NULL,NULL)" << QStringList{};
    // Text is converted to the column's type before binding: "3" binds as int and "1234,5" as
    // double 1234.5.
    QTest::newRow("insert, text typed by column")
        << "Loonsommen"
        << "Append" << QVariantList{"Periode", "3", "Proforma", null, "Bedrag", "1234,5"} << QVariantList{}
        << "INSERT INTO Loonsommen(periode,proforma,bedrag)\nVALUES (:periode,NULL,:bedrag)"
        << QStringList{"periode=int:3", "bedrag=double:1234.5"};
    // A column set twice under different case keeps its first position and its last value, so
    // Bedrag binds 1.5. Only the non-NULL columns are bound.
    QTest::newRow("insert first NULL, one entry per column")
        << "Kosten"
        << "Append"
        << QVariantList{"KostenTypeId", null, "Proforma", true, "AanmaakDatum", moment, "Bedrag", -5.0, "BEDRAG", 1.5}
        << QVariantList{}
        << "INSERT INTO Kosten(kostentypeid,proforma,aanmaakdatum,bedrag)\n"
           "VALUES (NULL,:proforma,:aanmaakdatum,:bedrag)"
        << QStringList{"proforma=bool:true", "aanmaakdatum=QDateTime:2024-03-15T10:30:00.000", "bedrag=double:1.5"};
    // Key columns take the table's own spelling whatever case was given, so "werkgeverid" becomes
    // WerkgeverId in the WHERE clause and in the parameter name.
    QTest::newRow("update") << "Werkgevers"
                            << "Edit" << QVariantList{"Naam", "Bakkerij", "ConcernId", null}
                            << QVariantList{"werkgeverid", 7}
                            << "UPDATE Werkgevers\nSET naam = :naam, concernid = NULL\nWHERE WerkgeverId = :WerkgeverId"
                            << QStringList{"naam=QString:Bakkerij", "WerkgeverId=int:7"};
    QTest::newRow("update first NULL")
        << "Werkgevers"
        << "Edit" << QVariantList{"ConcernId", null, "Naam", "Bakkerij"} << QVariantList{"WerkgeverId", 7}
        << "UPDATE Werkgevers\nSET concernid = NULL, naam = :naam\nWHERE WerkgeverId = :WerkgeverId"
        << QStringList{"naam=QString:Bakkerij", "WerkgeverId=int:7"};
    QTest::newRow("update all NULL")
        << "Werkgevers"
        << "Edit" << QVariantList{"ConcernId", null, "WijzigDatum", null} << QVariantList{"WerkgeverId", 7}
        << "UPDATE Werkgevers\nSET concernid = NULL, wijzigdatum = NULL\nWHERE WerkgeverId = :WerkgeverId"
        << QStringList{"WerkgeverId=int:7"};
    // An edit that sets no column produces no statement at all, so the handler is never called and
    // the expected text stays empty.
    QTest::newRow("update with nothing changed runs nothing")
        << "Werkgevers"
        << "Edit" << QVariantList{} << QVariantList{"WerkgeverId", 7} << QString() << QStringList{};
    // A key of two columns is joined with AND in the order the keys were set, and "code" is
    // written Code as the table spells it.
    QTest::newRow("update, two-column key")
        << "Tarieven"
        << "Edit" << QVariantList{"Omschrijving", "Laag"} << QVariantList{"Jaar", 2024, "code", "L"}
        << "UPDATE Tarieven\nSET omschrijving = :omschrijving\nWHERE Jaar = :Jaar AND Code = :Code"
        << QStringList{"omschrijving=QString:Laag", "Jaar=int:2024", "Code=QString:L"};
    QTest::newRow("delete") << "Werkgevers"
                            << "Delete" << QVariantList{} << QVariantList{"WerkgeverId", 7}
                            << "DELETE FROM Werkgevers\nWHERE WerkgeverId = :WerkgeverId"
                            << QStringList{"WerkgeverId=int:7"};
    QTest::newRow("delete, two-column key")
        << "VergoedingKosten"
        << "Delete" << QVariantList{} << QVariantList{"vergoedingtypeid", 1, "KOSTENTYPEID", 3}
        << "DELETE FROM VergoedingKosten\nWHERE VergoedingTypeId = :VergoedingTypeId AND KostenTypeId = :KostenTypeId"
        << QStringList{"VergoedingTypeId=int:1", "KostenTypeId=int:3"};
}

// Creates a two-column-key table for one row. The handler records the generated text and the bound
// parameters, then sets execute to false, so no statement reaches the database.
void tst_OutputSet::generatedStatements() {
    QFETCH(QString, table);
    QFETCH(QString, operation);
    QFETCH(QVariantList, values);
    QFETCH(QVariantList, keys);
    QFETCH(QString, sql);
    QFETCH(QStringList, parameters);
    Exec(*FConnection, QStringLiteral("CREATE TABLE Tarieven (Jaar INTEGER NOT NULL, Code VARCHAR(10) NOT NULL, "
                                      "Omschrijving VARCHAR(50), PRIMARY KEY (Jaar, Code))"));
    FSet->SetDataReference(table);
    QString seen;
    QStringList bound;
    FSet->BeforeExecuteSQL = [&](TOrvSQLOutputSet* sender, QString& text, bool& execute) {
        QCOMPARE(sender, FSet.get());
        seen = text;
        for (const TParameter& parameter : FSet->Parameters()) bound << ParameterText(parameter);
        execute = false;  // the rows do not exist; no row check then
    };
    FSet->Open();
    Step(operation);
    // Values are set in the listed order, then the keys.
    for (int i = 0; i < values.size(); i += 2) SetValue(FSet->FieldByName(values[i].toString()), values[i + 1]);
    for (int i = 0; i < keys.size(); i += 2) SetValue(FSet->PrimaryKeyFieldByName(keys[i].toString()), keys[i + 1]);
    FSet->Post();
    QCOMPARE(seen, sql);
    QCOMPARE(bound, parameters);
    // After Post the set is idle, with its field list and its SQL emptied, even when execution was
    // skipped.
    QCOMPARE(FSet->State(), osIdle);
    QCOMPARE(FSet->FieldList().Count(), 0);
    QCOMPARE(FSet->SQL(), QString());
}

// Error texts nest the names of the calls from the outer one inward, each followed by ": ", and
// end with the set's own message.
void tst_OutputSet::stateRules_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("error");  // of the last step; the others succeed
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("active");
    const QString werkgevers = QStringLiteral("Werkgevers");
    const QString ado = QStringLiteral("TOrvADOSQLOutputSet.");
    const QString closed = QStringLiteral("osOnderhoud: Cannot perform this operation on a closed dataset");
    const QString busy = QStringLiteral("osOnderhoud: Dataset already in edit, insert or delete mode");
    const QString noConnection = QStringLiteral("osOnderhoud: Missing connection property");
    QTest::newRow("append on a closed set") << werkgevers << QStringList{"Append"}
                                            << ado + "Append: TOrvOutputSet.Append: " + closed << int(osIdle) << false;
    QTest::newRow("edit twice") << werkgevers << QStringList{"Open", "Edit", "Edit"}
                                << ado + "Edit: TOrvOutputSet.Edit: " + busy << int(osEdit) << true;
    QTest::newRow("cancel") << werkgevers << QStringList{"Open", "Append", "Naam", "Cancel"} << QString() << int(osIdle)
                            << true;
    QTest::newRow("cancel when idle")
        << werkgevers << QStringList{"Open", "Cancel"}
        << ado + "Cancel: TOrvOutputSet.Cancel: osOnderhoud: Dataset not in edit, insert or delete mode" << int(osIdle)
        << true;
    QTest::newRow("post when idle") << werkgevers << QStringList{"Open", "Post"}
                                    << ado + "Post: TOrvOutputSet.Post: Dataset not in edit or insert mode"
                                    << int(osIdle) << true;
    // An Open that fails without a connection leaves the set inactive, even though it was open
    // before.
    QTest::newRow("open without connection") << werkgevers << QStringList{"Open", "NoConnection", "Open"}
                                             << ado + "Open: " + noConnection << int(osIdle) << false;
    QTest::newRow("open an unknown table")
        << "Bestaatniet" << QStringList{"Open"}
        << ado + "Open: TOrvADOSQLOutputSet.GetPrimaryKeyFields: TableByName: DBDescription TableByName: Table "
                 "does not exists: Bestaatniet"
        << int(osIdle) << false;
    QTest::newRow("open a table without key")
        << "dbparams" << QStringList{"Open"}
        << ado + "Open: TOrvADOSQLOutputSet.GetPrimaryKeyFields: GetPrimaryKeyConstraint: Table \"dbparams\" "
                 "does not have a primary key, which is not supported."
        << int(osIdle) << false;
    // Setting the connection again after Open leaves no key columns defined, so Delete, and Post
    // after Edit, throw for the missing primary key.
    QTest::newRow("delete without key columns") << werkgevers << QStringList{"Open", "Reconnect", "Delete"}
                                                << ado + "Delete: No primary key defined" << int(osIdle) << true;
    QTest::newRow("update without key columns")
        << werkgevers << QStringList{"Open", "Reconnect", "Edit", "Naam", "Post"}
        << ado + "Post: TOrvOutputSet.Post: TOrvADOSQLOutputSet.PostEdit: No primary key defined" << int(osIdle)
        << true;
    // A post that fails for lack of a connection still returns the set to idle while it stays
    // active.
    QTest::newRow("post without connection")
        << werkgevers << QStringList{"Open", "Append", "Naam", "NoConnection", "Post"} << ado + "Post: " + noConnection
        << int(osIdle) << true;
    QTest::newRow("no key column")
        << werkgevers << QStringList{"Open", "NoKey"}
        << ado + "PrimaryKeyFieldByName: TOrvSQLOutputSet.PrimaryKeyFieldByName: Invalid primary key field"
        << int(osIdle) << true;
    QTest::newRow("unknown column")
        << werkgevers << QStringList{"Open", "Append", "Unknown", "Post"}
        << ado + "Post: TOrvOutputSet.Post: TOrvADOSQLOutputSet.PostAppend: TOrvADOSQLOutputSet.GetFieldType: "
                 "DBDescription FieldByName: Field: bestaatniet does not exists in table: Werkgevers"
        << int(osIdle) << true;
    // With an empty data reference, GetFieldNames throws before the set is ever opened.
    QTest::newRow("field names without table")
        << QString() << QStringList{"FieldNames"} << ado + "GetFieldNames: osOnderhoud: Missing DataReference property"
        << int(osIdle) << false;
    QTest::newRow("transaction without connection") << werkgevers << QStringList{"NoConnection", "InTransaction"}
                                                    << ado + "InTransaction: " + noConnection << int(osIdle) << false;
}

// All steps but the last must throw nothing, and the last must throw exactly the given error, or
// nothing when it is empty. An idle set holds no fields and no SQL, and no script may have written
// a row.
void tst_OutputSet::stateRules() {
    QFETCH(QString, table);
    QFETCH(QStringList, steps);
    QFETCH(QString, error);
    QFETCH(int, state);
    QFETCH(bool, active);
    FSet->SetDataReference(table);
    const QString last = steps.takeLast();
    for (const QString& step : steps) QCOMPARE(CaughtError([&] { Step(step); }), QString());
    QCOMPARE(CaughtError([&] { Step(last); }), error);
    QCOMPARE(int(FSet->State()), state);
    QCOMPARE(FSet->Active(), active);
    if (state == osIdle) {
        QCOMPARE(FSet->FieldList().Count(), 0);
        QCOMPARE(FSet->SQL(), QString());
    }
    QCOMPARE(Rows(QStringLiteral("SELECT COUNT(*) FROM Werkgevers")), QStringLiteral("0"));
}

// Each row makes a post fail in its own way, and the test checks the error and what is left in the
// table afterwards.
void tst_OutputSet::failedPost_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QVariantList>("values");
    // "delete": another connection deletes the rows first; "widen": a handler widens the statement to every row
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("outer");  // the caller has a transaction open
    QTest::addColumn<QString>("error");
    const QString post = QStringLiteral("TOrvADOSQLOutputSet.Post: TOrvOutputSet.Post: TOrvADOSQLOutputSet.");
    const QString notOne = QStringLiteral("osOnderhoud: More or less than one row is selected");
    // failedPost first adds an employer with this very number, so the insert breaks the unique
    // constraint.
    QTest::newRow("duplicate wage tax number")
        << "Append" << QVariantList{"Loonheffingennummer", "123456782L01", "Naam", "Nieuw", "AangifteTijdvak", 1} << ""
        << false
        << post + "PostAppend: TOrvADOSQLOutputSet.ExecSQL: UNIQUE constraint failed: "
                  "Werkgevers.Loonheffingennummer";
    QTest::newRow("required column NULL")
        << "Append" << QVariantList{"Loonheffingennummer", "999999990L01", "Naam", QVariant(), "AangifteTijdvak", 1}
        << "" << false << post + "PostAppend: TOrvADOSQLOutputSet.ExecSQL: NOT NULL constraint failed: Werkgevers.Naam";
    QTest::newRow("update to NULL")
        << "Edit" << QVariantList{"Naam", QVariant()} << "" << false
        << post + "PostEdit: TOrvADOSQLOutputSet.ExecSQL: NOT NULL constraint failed: Werkgevers.Naam";
    // Another connection deletes every employer before the post, so the update changes no row and
    // the one-row check fails.
    QTest::newRow("update of a row deleted meanwhile")
        << "Edit" << QVariantList{"Naam", "Nieuw"} << "delete" << false << post + "PostEdit: " + notOne;
    QTest::newRow("delete of a row deleted meanwhile")
        << "Delete" << QVariantList{} << "delete" << false << post + "PostDelete: " + notOne;
    // The widened WHERE clause matches both employers, since both keys are at least the first
    // one's id.
    QTest::newRow("update of two rows") << "Edit" << QVariantList{"Naam", "Overal"} << "widen" << false
                                        << post + "PostEdit: " + notOne;
    QTest::newRow("update of two rows, caller's transaction")
        << "Edit" << QVariantList{"Naam", "Overal"} << "widen" << true << post + "PostEdit: " + notOne;
}

// Every failed post must leave the rows as they were, the set idle without fields, and the set
// usable for a later insert.
void tst_OutputSet::failedPost() {
    QFETCH(QString, operation);
    QFETCH(QVariantList, values);
    QFETCH(QString, meanwhile);
    QFETCH(bool, outer);
    QFETCH(QString, error);
    const qint64 id = AddWerkgever(QStringLiteral("123456782L01"), QStringLiteral("Bakkerij"));
    AddWerkgever(QStringLiteral("111111110L01"), QStringLiteral("Slagerij"));
    if (meanwhile == QLatin1String("delete")) {
        TOrvADOConnection other;
        FDatabase->Open(other);
        Exec(other, QStringLiteral("DELETE FROM Werkgevers"));
    }
    if (meanwhile == QLatin1String("widen"))
        FSet->BeforeExecuteSQL = [](TOrvSQLOutputSet*, QString& sql, bool&) {
            // Only the key condition contains " = :Werk"; the SET part uses lowercase parameter
            // names and stays unchanged.
            sql.replace(QStringLiteral(" = :Werk"), QStringLiteral(" >= :Werk"));
        };
    const QString before = Rows(QStringLiteral("SELECT * FROM Werkgevers ORDER BY WerkgeverId"));
    if (outer) FSet->BeginTrans();
    Step(operation);
    for (int i = 0; i < values.size(); i += 2) SetValue(FSet->FieldByName(values[i].toString()), values[i + 1]);
    // Append takes no key. Edit and Delete target the first employer's id.
    if (operation != QLatin1String("Append"))
        FSet->PrimaryKeyFieldByName(QStringLiteral("WerkgeverId")).SetAsInteger(int(id));
    QCOMPARE(CaughtError([&] { FSet->Post(); }), error);
    QCOMPARE(FSet->InTransaction(), outer);  // the caller's transaction is the caller's to end
    // With an outer transaction the rows are compared only after the caller's rollback, so that
    // check covers the whole transaction.
    if (outer) FSet->RollbackTrans();
    QCOMPARE(Rows(QStringLiteral("SELECT * FROM Werkgevers ORDER BY WerkgeverId")), before);
    QCOMPARE(FSet->State(), osIdle);
    QCOMPARE(FSet->FieldList().Count(), 0);

    // The handler is removed so the next insert is not widened. The insert then shows a failed
    // post does not block later use.
    FSet->BeforeExecuteSQL = nullptr;
    AddWerkgever(QStringLiteral("222222220L01"), QStringLiteral("Bloemist"));
    QCOMPARE(Rows(QStringLiteral("SELECT COUNT(*) FROM Werkgevers WHERE Naam = 'Bloemist'")), QStringLiteral("1"));
}

// Values must be bound as parameters: the text of both captured inserts may hold no quote and not
// the amount 1234, even though the description is full of quotes and semicolons.
void tst_OutputSet::valuesReachTheDatabaseTyped() {
    const QString omschrijving = QStringLiteral("O'Brien; DROP TABLE Werkgevers; --");
    QString statement;
    FSet->BeforeExecuteSQL = [&](TOrvSQLOutputSet*, QString& sql, bool&) { statement += sql; };
    FSet->SetDataReference(QStringLiteral("Kostencategorieen"));
    FSet->Open();
    FSet->Append();
    FSet->FieldByName(QStringLiteral("Omschrijving")).SetAsString(omschrijving);
    FSet->FieldByName(QStringLiteral("Opmerkingen")).SetAsString(QStringLiteral("Regel 1\nRegel \"2\"; 'drie'"));
    FSet->FieldByName(QStringLiteral("VergoedingtypeId")).SetAsString(QStringLiteral("2"));
    FSet->FieldByName(QStringLiteral("KostengroepId")).Clear();
    // The read-back with || '' yields the date as text in the form yyyy-MM-dd hh:mm:ss.
    FSet->FieldByName(QStringLiteral("AanmaakDatum")).SetAsDateTime(QDateTime(QDate(2024, 3, 31), QTime(2, 30, 15)));
    FSet->Post();
    FSet->SetDataReference(QStringLiteral("Loonsommen"));
    FSet->Open();
    FSet->Append();
    FSet->FieldByName(QStringLiteral("WerkgeverId")).SetAsInteger(1);
    FSet->FieldByName(QStringLiteral("Periode")).SetAsFloat(3.0);
    FSet->FieldByName(QStringLiteral("Proforma")).SetAsBoolean(true);
    FSet->FieldByName(QStringLiteral("Bedrag")).SetAsString(QStringLiteral("1234,56"));
    FSet->Post();
    QVERIFY2(!statement.contains(u'\'') && !statement.contains(QLatin1String("1234")), qPrintable(statement));
    // The line break in Opmerkingen is stored as CRLF, and the text "2" is stored with integer
    // type.
    QCOMPARE(Rows(QStringLiteral("SELECT Omschrijving, Opmerkingen, typeof(VergoedingtypeId), VergoedingtypeId, "
                                 "KostengroepId, AanmaakDatum || '' FROM Kostencategorieen WHERE KostencategorieId = "
                                 "(SELECT MAX(KostencategorieId) FROM Kostencategorieen)")),
             omschrijving + QStringLiteral("|Regel 1\r\nRegel \"2\"; 'drie'|integer|2|NULL|2024-03-31 02:30:15"));
    // Float 3.0 is stored as an integer and text "1234,56" as a real 1234.56. Proforma has integer
    // type yet reads back through the query as true.
    QCOMPARE(Rows(QStringLiteral("SELECT typeof(Periode), Periode, typeof(Bedrag), Bedrag, typeof(Proforma), Proforma "
                                 "FROM Loonsommen")),
             QStringLiteral("integer|3|real|1234.56|integer|true"));
}

// The set keeps the table description it read. A column added later stays unknown until the
// connection is closed and reopened, and while closed the lookup fails because the connection is
// not open.
void tst_OutputSet::connectionFlushesSchema() {
    FSet->Open();
    QCOMPARE(FSet->PrimaryKeyFields().Names(), QStringList{QStringLiteral("WerkgeverId")});
    QStringList names;
    FSet->GetFieldNames(names);
    QCOMPARE(names, (QStringList{"WerkgeverId", "Loonheffingennummer", "Naam", "AangifteTijdvak", "ConcernId",
                                 "AanmaakDatum", "WijzigDatum"}));
    // ConcernId is nullable, so it is not required.
    QVERIFY(!FSet->GetFieldRequired(QStringLiteral("ConcernId")));

    Exec(*FConnection, QStringLiteral("ALTER TABLE Werkgevers ADD COLUMN Extra VARCHAR(5) NOT NULL DEFAULT ''"));
    QCOMPARE(CaughtError([&] { FSet->GetFieldLength(QStringLiteral("Extra")); }),
             QStringLiteral("TOrvADOSQLOutputSet.GetFieldLength: DBDescription FieldByName: Field: Extra does not "
                            "exists in table: Werkgevers"));
    FConnection->Close();
    QCOMPARE(CaughtError([&] { FSet->GetFieldLength(QStringLiteral("Naam")); }),
             QStringLiteral("TOrvADOSQLOutputSet.GetFieldLength: TableByName: Connection is not open"));
    // After reopening, the fresh description shows Extra with length 5 and required, as its NOT
    // NULL declares.
    FDatabase->Open(*FConnection);
    QCOMPARE(FSet->GetFieldLength(QStringLiteral("Extra")), 5);
    QVERIFY(FSet->GetFieldRequired(QStringLiteral("Extra")));
}

QTEST_GUILESS_MAIN(tst_OutputSet)
#include "tst_OutputSet.moc"
