// The edit window base through a small edit window with one bound control of each kind: the modes with
// their captions and tab order, the whole chain from the keyboard with the database read back after each
// step, bad input, a failed save, the close question, the validation messages and the insert-first rule.

#include "binding/ADOOutSet.h"
#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "controls/OrvNumed.h"
#include "dbcontrols/DbcompCombos.h"
#include "dbcontrols/DbcompEdits.h"
#include "dbcontrols/OrvDataGroup.h"
#include "forms/fBaseOnderhoud.h"
#include "platform/WaitCursor.h"
#include "support/OrvErrors.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/TestDatabase.h"
#include "testlib/widgets/WidgetTest.h"

#include <QSignalSpy>
#include <QTest>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>

#include <memory>

// An edit window of the program's kind on the test table Proefrecords.
class TfrmMutProef : public TBaseOnderhoud {
    Q_OBJECT
public:
    // Builds the form around the test table: two queries on the given connection, one for the
    // record and one for the lookup list, and one bound control of each kind in pnlBody. The
    // object names matter, since the tests find controls and buttons by name.
    explicit TfrmMutProef(TOrvADOConnection* connection)
        : TBaseOnderhoud(nullptr, connection), qryProef(new TOrvQuery(this, connection)),
          qryConcerns(new TOrvQuery(this, connection)) {
        setObjectName(QStringLiteral("frmMutProef"));
        qryProef->setObjectName(QStringLiteral("qryProef"));
        qryConcerns->setObjectName(QStringLiteral("qryConcerns"));
        auto* dsConcerns = new TDataSource(this, qryConcerns);
        dsConcerns->setObjectName(QStringLiteral("dsConcerns"));
        osOnderhoud->SetDataReference(QStringLiteral("Proefrecords"));
        new QVBoxLayout(pnlBody);
        // Each call adds a labelled control bound to the named column; the label text is what the
        // validation messages quote, as in "Naam:" and "Bedrag:".
        AddBoundControl<TOrvDBEdit>("edNaam", "Naam", "Naam:");
        AddBoundControl<TOrvDBMemo>("mmOpmerking", "Opmerking", "Opmerking:");
        AddBoundControl<TOrvDBNumericEdit>("edBedrag", "Bedrag", "Bedrag:");
        AddBoundControl<TOrvDBCheckbox>("chkActief", "Actief", "Actief:");
        AddBoundControl<TOrvDBCombobox>("cmbSoort", "Soort", "Soort:");
        // The items are value=text pairs; the first item's value 1 is what Tijdvak stores when the
        // tests press Down once.
        AddBoundControl<TOrvDBComboboxEx>("cmbTijdvak", "Tijdvak", "Tijdvak:")
            ->AssignItems({QStringLiteral("1=Maand"), QStringLiteral("2=4-weken")});
        auto* concern = AddBoundControl<TOrvDBLookupCombo>("cmbConcern", "ConcernId", "Concern:");
        concern->SetLookupSource(dsConcerns);
        concern->SetLookupKeyField(QStringLiteral("ConcernId"));
        concern->SetLookupDisplayField(QStringLiteral("Naam"));
        // The lookup list starts with a blank line, which stores no ConcernId; its rows come from
        // qryConcerns ordered by Naam, so Noord comes before Zuid.
        concern->SetAddBlank(true);
    }

    // Sets mode, key column, key value and caption before loading, so the caption and enabling
    // match the mode. In insert mode the key value is -1 whatever id is passed; ReInit replaces it
    // with the new row's id after storing.
    void Initialize(TMode mode, int id, const QString& captionNaam = QStringLiteral("proefrecord")) {
        WithPrefix(ClassName() + QStringLiteral(".Initialize: "), [&] {
            TBaseForm::Initialize();
            const TWaitCursor wait;
            FMode = mode;
            FKeyVeldNaam = QStringLiteral("ProefId");
            FKeyWaarde = mode == mdInsert ? -1 : id;
            FCaptionNaam = captionNaam;
            SetCaption();
            qryConcerns->SetSQL(QStringLiteral("SELECT ConcernId, Naam FROM Concerns ORDER BY Naam"));
            qryProef->SetSQL(QStringLiteral("SELECT * FROM Proefrecords WHERE ProefId = :ProefId"));
            qryProef->ParamByName(QStringLiteral("ProefId")).SetAsInteger(id);
            LoadRecord(qryProef);
            EnableDisable();
        });
    }
    // Counts ReInit calls, so insertAlsNodigStoresFirst can check that storing reloads the record
    // exactly once.
    int ReInits = 0;

protected:
    // Called after storing: a new record still has key -1, so it takes the id of the row just
    // inserted, then reloads the record by that key. With the seed row at 1, the first inserted
    // row gives key 2.
    void ReInit() override {
        ++ReInits;
        if (FKeyWaarde == -1) FKeyWaarde = int(qryProef->Connection()->LastInsertId());
        qryProef->ParamByName(QStringLiteral("ProefId")).SetAsInteger(FKeyWaarde);
        LoadRecord(qryProef);
    }

private:
    TOrvQuery* qryProef;
    TOrvQuery* qryConcerns;
};

class tst_BaseOnderhoud : public TWidgetTest {
    Q_OBJECT
private:
    // Created fresh for each test in InitTest and released in CleanupTest.
    std::unique_ptr<TTestDatabase> FDatabase;
    std::unique_ptr<TOrvADOConnection> FConnection;
    std::unique_ptr<TfrmMutProef> FWindow;

    // Replaces any earlier window, destroying it, then opens the new one in the given mode and
    // makes it active; keys are sent through the focus widget, so a window that does not become
    // active fails the test here.
    TfrmMutProef& Open(TMode mode, int id = 1, const QString& captionNaam = QStringLiteral("proefrecord")) {
        FWindow = std::make_unique<TfrmMutProef>(FConnection.get());
        FWindow->Initialize(mode, id, captionNaam);
        FWindow->show();
        QApplication::setActiveWindow(FWindow.get());
        if (!QTest::qWaitForWindowActive(FWindow.get()))
            QTest::qFail("The edit window did not become active", __FILE__, __LINE__);
        return *FWindow;
    }
    // Focuses the bound control and returns the widget that really holds focus, which can be an
    // inner editor such as ComponentEdit rather than the bound control; keys go there as a user's
    // would.
    QWidget* Input(const char* control) {
        auto* bound = Child<TOrvDBComponent>(FWindow.get(), QLatin1String(control));
        bound->SetFocus();
        return QApplication::focusWidget();
    }
    void Type(const char* control, const QString& text) { QTest::keyClicks(Input(control), text); }
    void Key(const char* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Input(control), key, modifiers);
    }
    // Puts the text on the system clipboard and pastes it with the platform's paste shortcut, so
    // the control's own paste handling applies.
    void Paste(const char* control, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(Input(control), QKeySequence::Paste);
    }
    // Alt + the button's letter, as the user presses it; the button clicks a moment later.
    void PressButton(const char* button, Qt::Key letter) {
        // The spy exists before the key press, so a click made during keyClick is not missed;
        // otherwise up to 2 seconds are allowed for the delayed click.
        QSignalSpy clicked(Child<TOrvButton>(FWindow.get(), QLatin1String(button)), &QAbstractButton::clicked);
        QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
        if (clicked.isEmpty() && !clicked.wait(2000))
            QTest::qFail("Alt+letter did not click the button", __FILE__, __LINE__);
    }
    // The table's rows, each as column=value texts.
    QStringList Rows() {
        // Reads the table back through its own query on the same connection. Opmerking is compared
        // by its length, so long remarks stay short in the comparison, and NULL reads as an empty
        // field. The seed row's remark is 16 characters: two lines of 7 joined by CR LF.
        TOrvQuery query(nullptr, FConnection.get());
        query.SetSQL(
            QStringLiteral("SELECT Naam, length(Opmerking) AS Lengte, Bedrag, Actief, Soort, Tijdvak, ConcernId "
                           "FROM Proefrecords ORDER BY ProefId"));
        query.Open();
        QStringList rows;
        for (; !query.Eof(); query.Next()) {
            QStringList row;
            for (int f = 0; f < query.FieldCount(); ++f) row << query.FieldValue(f).toString();
            rows << row.join(u'|');
        }
        return rows;
    }
    void InitTest() override;
    void CleanupTest() override;

private Q_SLOTS:
    void modesShowTheRecord_data();
    void modesShowTheRecord();
    void wholeChainFromTheKeyboard();
    void badInputIsStoredSafelyOrRefused_data();
    void badInputIsStoredSafelyOrRefused();
    void failedSaveKeepsTheTypedValues();
    void closingAsksBeforeNewInputIsLost_data();
    void closingAsksBeforeNewInputIsLost();
    void validationMessagesKeepTheWindowOpen_data();
    void validationMessagesKeepTheWindowOpen();
    void insertAlsNodigStoresFirst_data();
    void insertAlsNodigStoresFirst();
};

// Each test starts from a new database holding one Proefrecords row, ProefId 1 named Bakker, and
// the concerns Zuid and Noord; the seed row's ConcernId 1 shows as Zuid. The NOCASE collation with
// the unique index makes Naam unique without regard to case.
void tst_BaseOnderhoud::InitTest() {
    FDatabase = std::make_unique<TTestDatabase>();
    FConnection = std::make_unique<TOrvADOConnection>();
    FDatabase->Open(*FConnection);
    Exec(*FConnection,
         QStringLiteral("CREATE TABLE Proefrecords (ProefId INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "Naam VARCHAR(40) COLLATE NOCASE NOT NULL, Opmerking TEXT, Bedrag DOUBLE NOT NULL, "
                        "Actief BOOLEAN NOT NULL, Soort VARCHAR(10), Tijdvak INTEGER NOT NULL, ConcernId INTEGER)"));
    Exec(*FConnection, QStringLiteral("CREATE UNIQUE INDEX ixProefrecordsNaam ON Proefrecords (Naam)"));
    Exec(*FConnection, QStringLiteral("INSERT INTO Concerns (Naam) VALUES ('Zuid'), ('Noord')"));
    Exec(*FConnection,
         QStringLiteral("INSERT INTO Proefrecords (Naam, Opmerking, Bedrag, Actief, Soort, Tijdvak, ConcernId) "
                        "VALUES ('Bakker', 'regel 1\r\nregel 2', 1500.25, 1, 'Groot', 2, 1)"));
}

// The window goes first, then the connection its queries use, then the database.
void tst_BaseOnderhoud::CleanupTest() {
    FWindow.reset();
    FConnection.reset();
    FDatabase.reset();
}

void tst_BaseOnderhoud::modesShowTheRecord_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("noun");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("naam");
    // The captions keep two spaces after the dash, and an empty noun falls back to "gegevens".
    // Insert and edit focus the first field's inner editor, delete and view focus OK.
    QTest::newRow("add") << int(mdInsert) << "proefrecord"
                         << "Toevoegen -  proefrecord" << true << "ComponentEdit"
                         << "";
    QTest::newRow("add without a noun") << int(mdInsert) << ""
                                        << "Toevoegen -  gegevens" << true << "ComponentEdit"
                                        << "";
    QTest::newRow("change") << int(mdEdit) << "proefrecord"
                            << "Wijzigen -  proefrecord" << true << "ComponentEdit"
                            << "Bakker";
    QTest::newRow("delete") << int(mdDelete) << "proefrecord"
                            << "Verwijderen -  proefrecord" << false << "btnOk"
                            << "Bakker";
    QTest::newRow("view") << int(mdView) << "proefrecord"
                          << "Bekijken -  proefrecord" << false << "btnOk"
                          << "Bakker";
    // Run mode shows the viewing caption but leaves the controls enabled.
    QTest::newRow("run: shown as viewing") << int(mdRun) << "proefrecord"
                                           << "Bekijken -  proefrecord" << true << "btnOk"
                                           << "Bakker";
}

void tst_BaseOnderhoud::modesShowTheRecord() {
    QFETCH(int, mode);
    QFETCH(QString, noun);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(QString, focus);
    QFETCH(QString, naam);
    // Record 1 is the seed row, so every mode but insert shows Bakker.
    TfrmMutProef& window = Open(TMode(mode), 1, noun);
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(Child<TOrvDBComponent>(&window, "edNaam")->AsText(), naam);
    // Every bound control of the data group must share the mode's enabled state.
    for (TOrvDBComponent* control : Child<TOrvDataGroup>(&window, "dgOnderhoud")->Controls())
        QCOMPARE(control->Enabled(), enabled);
    // Only view mode goes on to check that OK closes with result 1 and changes no row.
    if (mode != mdView) return;
    // View: OK closes at once and writes nothing.
    const QStringList before = Rows();
    PressButton("btnOk", Qt::Key_O);
    QCOMPARE(window.result(), 1);
    QVERIFY(!window.isVisible());
    QCOMPARE(Rows(), before);
}

// Drives insert, change, cancel and delete on one record using only keys, reading the table after
// each step. The inserted row gets ProefId 2 because the seed row holds 1.
void tst_BaseOnderhoud::wholeChainFromTheKeyboard() {
    TScriptedPresenter messages;
    Open(mdInsert);
    Type("edNaam", QStringLiteral("Visser & Zn."));
    Type("mmOpmerking", QStringLiteral("eerste"));
    // Shift+Return breaks the line in the memo; the remark is stored with CR LF between the lines,
    // so its length is 6 + 2 + 6 = 14, the 14 in the expected row.
    Key("mmOpmerking", Qt::Key_Return, Qt::ShiftModifier);
    Type("mmOpmerking", QStringLiteral("tweede"));
    // The amount is typed with a decimal comma; it is stored as 1234.5 and shown back as 1.234,50.
    Type("edBedrag", QStringLiteral("1234,5"));
    Key("chkActief", Qt::Key_Space);
    Type("cmbSoort", QStringLiteral("Klein"));
    // Down selects the first item, 1=Maand, so Tijdvak stores 1.
    Key("cmbTijdvak", Qt::Key_Down);
    for (int i = 0; i < 3; ++i) Key("cmbConcern", Qt::Key_Down);  // past the blank line and Noord
    PressButton("btnOk", Qt::Key_O);
    QCOMPARE(FWindow->result(), 1);
    QCOMPARE(Rows().last(), QStringLiteral("Visser & Zn.|14|1234.5|true|Klein|1|1"));

    // Change: the record is shown as stored, one field is changed.
    Open(mdEdit, 2);
    QCOMPARE(Child<TOrvDBComponent>(FWindow.get(), "mmOpmerking")->AsText(), QStringLiteral("eerste\r\ntweede"));
    QCOMPARE(Child<TOrvDBComponent>(FWindow.get(), "edBedrag")->AsText(), QStringLiteral("1.234,50"));
    QCOMPARE(Child<TOrvDBComponent>(FWindow.get(), "cmbConcern")->AsText(), QStringLiteral("Zuid"));
    Key("cmbConcern", Qt::Key_Home);           // the blank line: no concern
    Type("edBedrag", QStringLiteral("1234"));  // over the selected amount
    PressButton("btnOk", Qt::Key_O);
    // The blank concern line stores NULL, which reads back as an empty last field, and the amount
    // becomes a whole 1234.
    QCOMPARE(Rows().last(), QStringLiteral("Visser & Zn.|14|1234|true|Klein|1|"));

    // Cancel after a change: closes without a question and writes nothing.
    Open(mdEdit, 2);
    Type("edNaam", QStringLiteral(" BV"));
    // Alt+A clicks Annuleren; in edit mode no question is asked even though the name was changed,
    // and the result is 2.
    PressButton("btnCancel", Qt::Key_A);
    QCOMPARE(FWindow->result(), 2);
    QCOMPARE(Rows().last(), QStringLiteral("Visser & Zn.|14|1234|true|Klein|1|"));

    // Delete: "Nee" keeps the window and the record, "Ja" deletes.
    Open(mdDelete, 2);
    // The presenter answers the confirmation with Nee; the question's title, text and button set
    // are checked below.
    messages.Expect(TModalResult::mrNo);
    PressButton("btnOk", Qt::Key_O);
    QCOMPARE(messages.Last().Title, QStringLiteral("Verwijderen"));
    QCOMPARE(messages.Last().Text, QStringLiteral("Weet u zeker dat u de gegevens wilt verwijderen?"));
    QCOMPARE(messages.Last().ButtonSet, 4);
    QVERIFY(FWindow->isVisible());
    QCOMPARE(Rows().size(), 2);
    messages.Expect(TModalResult::mrYes);
    PressButton("btnOk", Qt::Key_O);
    QVERIFY(!FWindow->isVisible());
    QCOMPARE(Rows().size(), 1);
    // After the delete no transaction may be left open on the connection.
    QVERIFY(!FConnection->InTransaction());
    // Only the two confirmation questions were shown.
    QCOMPARE(messages.Count(), 2);
}

void tst_BaseOnderhoud::badInputIsStoredSafelyOrRefused_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("stored");  // the new row; empty: nothing stored
    QTest::addColumn<QString>("message");
    // The text is stored verbatim, quotes and semicolons included, so it reaches the table as a
    // value; the row count of 2 shows the seed row is still there.
    const QString name = QStringLiteral("'); DELETE FROM Proefrecords; --\"");
    QTest::newRow("name with quotes and semicolons") << "edNaam" << name << name + "||12|false||1|"
                                                     << "";
    QTest::newRow("10,000-character remark") << "mmOpmerking" << QString(10000, u'o') << "Nieuw|10000|12|false||1|"
                                             << "";
    // A 10,000-character paste into Naam is stored cut to the column's 40 characters rather than
    // refused.
    QTest::newRow("name longer than its column")
        << "edNaam" << QString(10000, u'x') << QString(40, u'x') + "||12|false||1|"
        << "";
    // Letters make the amount unreadable, so it counts as empty: the required-field message names
    // its label and nothing is stored.
    QTest::newRow("amount with letters is refused") << "edBedrag"
                                                    << "12a4,00"
                                                    << ""
                                                    << "U dient het veld \"Bedrag:\" in te vullen.";
}

void tst_BaseOnderhoud::badInputIsStoredSafelyOrRefused() {
    QFETCH(QString, control);
    QFETCH(QString, pasted);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    TScriptedPresenter messages;
    if (!message.isEmpty()) messages.Expect();
    Open(mdInsert);
    // Naam and Bedrag are required, so they get valid values unless they are the control under
    // test; Tijdvak is required too and gets its first item.
    if (control != QLatin1String("edNaam")) Type("edNaam", QStringLiteral("Nieuw"));
    if (control != QLatin1String("edBedrag")) Type("edBedrag", QStringLiteral("12"));
    Key("cmbTijdvak", Qt::Key_Down);
    Paste(qPrintable(control), pasted);
    PressButton("btnOk", Qt::Key_O);
    // One row means only the seed row is there, so nothing was stored.
    QCOMPARE(Rows().size(), stored.isEmpty() ? 1 : 2);
    if (!stored.isEmpty()) QCOMPARE(Rows().last(), stored);
    if (!message.isEmpty()) {
        QCOMPARE(messages.Last().Text, message);
        QVERIFY(FWindow->isVisible());
    }
}

void tst_BaseOnderhoud::failedSaveKeepsTheTypedValues() {
    TScriptedPresenter messages;
    Open(mdInsert);
    Type("edNaam", QStringLiteral("BAKKER"));  // the name is unique without regard to case
    Type("edBedrag", QStringLiteral("99"));
    Key("cmbTijdvak", Qt::Key_Down);
    messages.Expect();
    PressButton("btnOk", Qt::Key_O);
    // The message carries the chain of method prefixes down to the data group, then the database's
    // own constraint text.
    QVERIFY(messages.Last().Text.startsWith(
        QLatin1String("Opslaan mislukt. TBaseOnderhoud.StoreData: TOrvDataGroup.Post: TOrvDataGroup.PostSQLBased: ")));
    QVERIFY(messages.Last().Text.contains(QLatin1String("UNIQUE constraint failed: Proefrecords.Naam")));
    QVERIFY(FWindow->isVisible());
    QCOMPARE(Rows().size(), 1);
    // A failed save leaves no open transaction, the data group idle and the typed values in place:
    // 99 is shown as 99,00.
    QVERIFY(!FConnection->InTransaction());
    QCOMPARE(Child<TOrvDataGroup>(FWindow.get(), "dgOnderhoud")->State(), dgsIdle);
    QCOMPARE(Child<TOrvDBComponent>(FWindow.get(), "edBedrag")->AsText(), QStringLiteral("99,00"));

    Key("edNaam", Qt::Key_Backspace);  // BAKKE
    PressButton("btnOk", Qt::Key_O);
    // With a name that is now unique, the second OK stores the row and closes the window.
    QVERIFY(!FWindow->isVisible());
    QCOMPARE(Rows().last(), QStringLiteral("BAKKE||99|false||1|"));
}

void tst_BaseOnderhoud::closingAsksBeforeNewInputIsLost_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");  // 0: no question expected
    QTest::addColumn<bool>("closed");
    // Only new input in insert mode raises the question, whichever way closing is asked for:
    // Escape in a field, Escape on a button, the close box or Annuleren. Nee keeps the window
    // open, Ja closes it with result 2.
    QTest::newRow("new input, Escape in a field, Nee")
        << int(mdInsert) << true << "field" << int(TModalResult::mrNo) << false;
    QTest::newRow("new input, Escape in a field, Ja")
        << int(mdInsert) << true << "field" << int(TModalResult::mrYes) << true;
    QTest::newRow("new input, Escape on a button, Nee")
        << int(mdInsert) << true << "button" << int(TModalResult::mrNo) << false;
    QTest::newRow("new input, close box, Nee")
        << int(mdInsert) << true << "closebox" << int(TModalResult::mrNo) << false;
    QTest::newRow("new input, Annuleren, Ja") << int(mdInsert) << true << "cancel" << int(TModalResult::mrYes) << true;
    QTest::newRow("nothing typed, Escape") << int(mdInsert) << false << "field" << 0 << true;
    // A changed existing record closes on Escape without a question, and the change is not
    // written.
    QTest::newRow("changed record, Escape") << int(mdEdit) << true << "field" << 0 << true;
}

void tst_BaseOnderhoud::closingAsksBeforeNewInputIsLost() {
    QFETCH(int, mode);
    QFETCH(bool, typed);
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    TScriptedPresenter messages;
    // An answer is scripted only when a question is expected; the count check below then fails on
    // any unexpected question.
    if (answer != 0) messages.Expect(TModalResult(answer));
    Open(TMode(mode));
    if (typed) Type("edNaam", QStringLiteral("x"));
    if (how == QLatin1String("field"))
        Key("edNaam", Qt::Key_Escape);
    else if (how == QLatin1String("button"))
        QTest::keyClick(Child<TOrvButton>(FWindow.get(), "btnHelp"), Qt::Key_Escape);
    else if (how == QLatin1String("closebox"))
        FWindow->close();
    else
        PressButton("btnCancel", Qt::Key_A);
    QCOMPARE(messages.Count(), answer != 0 ? 1 : 0);
    if (answer != 0) {
        QCOMPARE(messages.Last().Title, QStringLiteral("Afbreken"));
        QCOMPARE(messages.Last().Text, QStringLiteral("De ingevoerde gegevens zijn nog niet opgeslagen. Wilt u het "
                                                      "invoeren afbreken?"));
    }
    QCOMPARE(FWindow->isVisible(), !closed);
    if (closed) QCOMPARE(FWindow->result(), 2);
    // Whatever the answer, nothing may have been written.
    QCOMPARE(Rows().size(), 1);
}

void tst_BaseOnderhoud::validationMessagesKeepTheWindowOpen_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("message");
    // Each cause must give exactly one message, leave the window open with result 0 and store
    // nothing.
    QTest::newRow("required field empty") << "empty"
                                          << "U dient het veld \"Naam:\" in te vullen.";
    QTest::newRow("format not valid") << "format"
                                      << "Het formaat van het veld \"Naam:\" is niet geldig.";
    QTest::newRow("date before 1880") << "date"
                                      << "De ingevoerde datum is ongeldig";
    QTest::newRow("change without key") << "nokey"
                                        << "Opslaan mislukt. TBaseOnderhoud.StoreData: FKeyVeldNaam en / "
                                           "of FKeyWaarde waarde ontbreekt.";
}

void tst_BaseOnderhoud::validationMessagesKeepTheWindowOpen() {
    QFETCH(QString, cause);
    QFETCH(QString, message);
    TScriptedPresenter messages;
    messages.Expect();
    // With id -1 the edit-mode window has no key value, so storing fails with the missing-key
    // message; the other causes use insert mode.
    Open(cause == QLatin1String("nokey") ? mdEdit : mdInsert, -1);
    auto* group = Child<TOrvDataGroup>(FWindow.get(), "dgOnderhoud");
    auto* naam = Child<TOrvDBComponent>(FWindow.get(), "edNaam");
    // Apart from the empty case the required fields are filled, so the only fault is the one under
    // test.
    if (cause != QLatin1String("empty")) {
        Type("edNaam", QStringLiteral("Nieuw"));
        Type("edBedrag", QStringLiteral("1"));
        Key("cmbTijdvak", Qt::Key_Down);
    }
    if (cause == QLatin1String("format")) {
        // The format message is raised by calling the data group's validation handler directly for
        // Naam, without pressing OK.
        group->OnInternalValidateMessage(naam, 2);
    } else {
        if (cause == QLatin1String("date")) {
            // A date field holding 31 December 1879 is added to the body outside the data group;
            // the minimum of 1800 lets it keep that date, and pressing OK then reports it as
            // invalid.
            auto* date = new QDateEdit(QDate(1879, 12, 31), FWindow->pnlBody);
            date->setMinimumDate(QDate(1800, 1, 1));
        }
        // Moves focus to the memo first, so the empty case can check that the message returns
        // focus to Naam.
        Input("mmOpmerking");
        PressButton("btnOk", Qt::Key_O);
    }
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().Text, message);
    QVERIFY(FWindow->isVisible());
    QCOMPARE(FWindow->result(), 0);
    if (cause == QLatin1String("empty")) QVERIFY(naam->Focused());
    QCOMPARE(Rows().size(), 1);
}

// The record is stored before going on: a new record only after Ja, a changed one without asking.
void tst_BaseOnderhoud::insertAlsNodigStoresFirst_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("answer");  // 0: no question expected
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("rows");
    QTest::newRow("new record, Ja: stored, now changing it") << int(mdInsert) << int(TModalResult::mrYes) << true << 2;
    QTest::newRow("new record, Nee: nothing stored") << int(mdInsert) << int(TModalResult::mrNo) << false << 1;
    QTest::newRow("changed record: stored without a question") << int(mdEdit) << 0 << true << 1;
}

void tst_BaseOnderhoud::insertAlsNodigStoresFirst() {
    QFETCH(int, mode);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(int, rows);
    TScriptedPresenter messages;
    if (answer != 0) messages.Expect(TModalResult(answer));
    TfrmMutProef& window = Open(TMode(mode));
    if (mode == mdInsert) {
        Type("edBedrag", QStringLiteral("5"));
        Key("cmbTijdvak", Qt::Key_Down);
    }
    Type("edNaam", QStringLiteral("Nieuw"));  // over the loaded name, selected as the window opened
    // Returns whether the record is now stored. On success the window has reloaded once through
    // ReInit and switched to edit mode; after Nee it keeps insert mode.
    QCOMPARE(window.InsertOfUpdateAlsNodig(), result);
    QCOMPARE(messages.Count(), answer != 0 ? 1 : 0);
    if (answer != 0)
        QCOMPARE(messages.Last().Text, QStringLiteral("De gegevens worden eerst opgeslagen.\rWilt u doorgaan?"));
    QCOMPARE(Rows().size(), rows);
    QCOMPARE(window.ReInits, result ? 1 : 0);
    QCOMPARE(window.Mode(), result ? mdEdit : TMode(mode));
    if (!result) return;
    // The key is the new row's id 2 after an insert, or the edited seed row's 1.
    QCOMPARE(window.KeyWaarde(), mode == mdInsert ? 2 : 1);
    QVERIFY(!window.GetFormDataChanged());  // reloaded
    // From now on OK changes the stored record.
    Type("edNaam", QStringLiteral("2"));
    PressButton("btnOk", Qt::Key_O);
    QCOMPARE(Rows().size(), rows);
    QVERIFY(Rows().last().startsWith(QLatin1String("Nieuw2|")));
}

QTEST_MAIN(tst_BaseOnderhoud)
#include "tst_BaseOnderhoud.moc"
