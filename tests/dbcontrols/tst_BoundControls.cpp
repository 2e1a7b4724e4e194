// The bound controls on a form with an output set on a test table: empty and changed per kind, texts cut
// to their column, the required look taken from NOT NULL, the message path of a missing value, Escape,
// copying from a disabled control, the key/description lists, the lookup list and the rows a drop-down opens.

#include "binding/ADOOutSet.h"
#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "controls/OrvNumed.h"
#include "controls/OrvSpell.h"
#include "dbcontrols/DbcompCombos.h"
#include "dbcontrols/DbcompEdits.h"
#include "dbcontrols/OrvDataGroup.h"
#include "forms/Dbcomp_hook.h"
#include "testlib/CaughtError.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/TestDatabase.h"
#include "testlib/widgets/WidgetTest.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace {
// Naam and Actief are NOT NULL, and the VARCHAR(10) columns give a MaxLength of 10. No rows are
// inserted, so values reach the controls only through ReadField and ForceDBValue.
const char* const kProefTable =
    "CREATE TABLE Proef (ProefId INTEGER PRIMARY KEY AUTOINCREMENT, Naam VARCHAR(10) NOT NULL, "
    "Opmerking VARCHAR(10), Soort VARCHAR(10), Bedrag DOUBLE, Actief BOOLEAN NOT NULL, Tijdvak INTEGER, "
    "ConcernId INTEGER)";
}

// InitTest and CleanupTest override the TWidgetTest hooks. Every test builds its controls on a new
// dialog bound to a new Proef table.
class tst_BoundControls : public TWidgetTest {
    Q_OBJECT
private:
    // These members are reset in CleanupTest in reverse order, form first, so controls and the
    // output set go before the connection and database they use.
    std::unique_ptr<TTestDatabase> FDatabase;
    std::unique_ptr<TOrvADOConnection> FConnection;
    std::unique_ptr<QDialog> FForm;

    // A control of the form, writing column of the output set osProef.
    template <class Control> Control* Add(const char* name, const char* column) {
        // The control is a child of the form, so resetting FForm deletes it.
        auto* control = new Control(FForm.get());
        control->setObjectName(QLatin1String(name));
        // The input and output field are the same column, and the output set is found by the name
        // that InitTest gives it.
        control->SetSQLInputField(QLatin1String(column));
        control->SetSQLOutputSet(QStringLiteral("osProef"));
        control->SetSQLOutputField(QLatin1String(column));
        FForm->layout()->addWidget(control);
        return control;
    }
    // This wraps a plain string as a TDBValue for ForceDBValue.
    TDBValue Text(const QString& text) {
        TDBValue value;
        value.SetAsString(text);
        return value;
    }
    void InitTest() override;
    void CleanupTest() override;

private Q_SLOTS:
    void emptyAndChanged_data();
    void emptyAndChanged();
    void textIsCutToItsColumn_data();
    void textIsCutToItsColumn();
    void requiredLookFollowsTheSchema_data();
    void requiredLookFollowsTheSchema();
    void missingValueReportsThroughOnePath_data();
    void missingValueReportsThroughOnePath();
    void boundMemoChecksItsSpelling();
    void escapeClosesTheWindow_data();
    void escapeClosesTheWindow();
    void disabledTextIsCopied_data();
    void disabledTextIsCopied();
    void addNewItemKeepsKeysAndDescriptionsUnique_data();
    void addNewItemKeepsKeysAndDescriptionsUnique();
    void lookupListIsFilledFromItsDataset();
    void programLookAppliesToEveryDropDown_data();
    void programLookAppliesToEveryDropDown();
    void leavingAChangedControlIsReported_data();
    void leavingAChangedControlIsReported();
    void dropDownOpensItsRows_data();
    void dropDownOpensItsRows();
    void disabledValueInTheDisabledColour_data();
    void disabledValueInTheDisabledColour();
};

void tst_BoundControls::InitTest() {
    FDatabase = std::make_unique<TTestDatabase>();
    FConnection = std::make_unique<TOrvADOConnection>();
    FDatabase->Open(*FConnection);
    // The Proef table is created for each test on the fresh database.
    Exec(*FConnection, QLatin1String(kProefTable));
    // On the fresh table Zuid and Noord get ids 1 and 2. The lookup tests below rely on this.
    Exec(*FConnection, QStringLiteral("INSERT INTO Concerns (Naam) VALUES ('Zuid'), ('Noord')"));
    FForm = std::make_unique<QDialog>();
    // The layout becomes the form's own, and Add places every control through FForm->layout().
    new QVBoxLayout(FForm.get());
    // The output set is parented to the form and named osProef, which is the name Add binds every
    // control to.
    auto* outputSet = new TOrvADOSQLOutputSet(FForm.get());
    outputSet->setObjectName(QStringLiteral("osProef"));
    outputSet->SetDataReference(QStringLiteral("Proef"));
    outputSet->SetConnection(FConnection.get());
}

void tst_BoundControls::CleanupTest() {
    FForm.reset();
    FConnection.reset();
    FDatabase.reset();
}

void tst_BoundControls::emptyAndChanged_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("loaded");  // null: a NULL value
    QTest::addColumn<QString>("action");   // "", "clear", "type:<text>", "click", "pick:<description>"
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("text");
    // Each row loads a value, or NULL, as the unchanged state, applies one action, and checks
    // IsNull, DataChanged and AsText.
    QTest::newRow("edit, NULL left alone") << "edit" << QVariant() << "" << true << false << "";
    QTest::newRow("edit, loaded text") << "edit" << QVariant("Bakker") << "" << false << false << "Bakker";
    QTest::newRow("edit, loaded text emptied") << "edit" << QVariant("Bakker") << "clear" << true << true << "";
    QTest::newRow("edit, NULL typed into") << "edit" << QVariant() << "type:x" << false << true << "x";
    QTest::newRow("memo, CR LF kept") << "memo" << QVariant("a\r\nb") << "" << false << false << "a\r\nb";
    // A lone LF is turned into CR LF on loading, and this does not count as a change.
    QTest::newRow("memo, lone LF loaded as CR LF") << "memo" << QVariant("a\nb") << "" << false << false << "a\r\nb";
    // A numeric zero is a value, shown as "0,00". NULL shows only the template's ",".
    QTest::newRow("amount 0,00 is a value") << "numeric" << QVariant(0.0) << "" << false << false << "0,00";
    QTest::newRow("amount NULL shows the template") << "numeric" << QVariant() << "" << true << false << ",";
    QTest::newRow("amount typed into NULL") << "numeric" << QVariant() << "type:12" << false << true << "12,";
    QTest::newRow("amount emptied") << "numeric" << QVariant(1234.5) << "clear" << true << true << ",";
    // A NULL check box is not null, is unchanged and reads "FALSE".
    QTest::newRow("check box NULL is unchecked, unchanged") << "check" << QVariant() << "" << false << false << "FALSE";
    QTest::newRow("check box clicked") << "check" << QVariant() << "click" << false << true << "TRUE";
    QTest::newRow("check box loaded true") << "check" << QVariant(true) << "" << false << false << "TRUE";
    QTest::newRow("plain drop-down text") << "combo" << QVariant("Groot") << "" << false << false << "Groot";
    QTest::newRow("key list shows the key's description")
        << "comboex" << QVariant(2) << "" << false << false << "4-weken";
    // A key missing from the list leaves the control null and marks it changed.
    QTest::newRow("key list, unknown key") << "comboex" << QVariant(9) << "" << true << true << "";
    QTest::newRow("key list, other description chosen")
        << "comboex" << QVariant(2) << "pick:Maand" << false << true << "Maand";
    // Choosing the blank line that the NOVALUE= entry gives makes the lookup null again.
    QTest::newRow("lookup, blank line chosen") << "lookup" << QVariant(1) << "pick:" << true << true << "";
    QTest::newRow("lookup, NULL") << "lookup" << QVariant() << "" << true << false << "";
}

void tst_BoundControls::emptyAndChanged() {
    QFETCH(QString, kind);
    QFETCH(QVariant, loaded);
    QFETCH(QString, action);
    QFETCH(bool, isNull);
    QFETCH(bool, changed);
    QFETCH(QString, text);
    TOrvDBComponent* control = nullptr;
    QWidget* input = nullptr;
    TDBValue value;
    if (kind == QLatin1String("edit")) {
        control = Add<TOrvDBEdit>("edNaam", "Naam");
        // input is set only for the kinds whose rows type or click. The memo and plain drop-down
        // rows use no action.
        input = static_cast<TOrvDBEdit*>(control)->Edit();
    } else if (kind == QLatin1String("memo")) {
        control = Add<TOrvDBMemo>("mmOpmerking", "Opmerking");
    } else if (kind == QLatin1String("numeric")) {
        control = Add<TOrvDBNumericEdit>("edBedrag", "Bedrag");
        input = static_cast<TOrvDBNumericEdit*>(control)->NumericEdit();
    } else if (kind == QLatin1String("check")) {
        control = Add<TOrvDBCheckbox>("chkActief", "Actief");
        input = static_cast<TOrvDBCheckbox*>(control)->CheckBox();
    } else if (kind == QLatin1String("combo")) {
        control = Add<TOrvDBCombobox>("cmbSoort", "Soort");
    } else if (kind == QLatin1String("comboex")) {
        auto* combo = Add<TOrvDBComboboxEx>("cmbTijdvak", "Tijdvak");
        // Items are "key=description" lines. The stored value is the key, and the text shown is
        // the description.
        combo->AssignItems({QStringLiteral("1=Maand"), QStringLiteral("2=4-weken")});
        control = combo;
    } else {
        auto* lookup = Add<TOrvDBLookupCombo>("cmbConcern", "ConcernId");
        lookup->AssignItems({QStringLiteral("NOVALUE="), QStringLiteral("1=Zuid"), QStringLiteral("2=Noord")});
        control = lookup;
    }
    // NULL rows leave value empty. ForceDBValue then makes the loaded value the state that
    // DataChanged compares against.
    if (!loaded.isNull()) control->ReadField(loaded, value);
    control->ForceDBValue(value);

    if (action == QLatin1String("clear")) {
        control->Clear();
    } else if (action.startsWith(QLatin1String("type:"))) {
        input->setFocus();
        // mid(5) drops the "type:" prefix. In the same way it drops "pick:" below, where an empty
        // description selects the blank line.
        QTest::keyClicks(input, action.mid(5));
    } else if (action == QLatin1String("click")) {
        // The click at (8, 8) lands on the box, near the check box's top-left corner.
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(8, 8));
    } else if (action.startsWith(QLatin1String("pick:"))) {
        auto* combo = static_cast<TOrvDBCustomComboboxEx*>(control);
        combo->ComboBox()->setCurrentIndex(combo->ComboBox()->findText(action.mid(5)));
    }
    QCOMPARE(control->IsNull(), isNull);
    QCOMPARE(control->DataChanged(), changed);
    QCOMPARE(control->AsText(), text);
}

void tst_BoundControls::textIsCutToItsColumn_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("edit") << "edit";
    QTest::newRow("memo") << "memo";
    QTest::newRow("plain drop-down") << "combo";
}

void tst_BoundControls::textIsCutToItsColumn() {
    QFETCH(QString, kind);
    TOrvDBComponent* control = nullptr;
    QWidget* input = nullptr;
    if (kind == QLatin1String("edit")) {
        control = Add<TOrvDBEdit>("edNaam", "Naam");
        input = static_cast<TOrvDBEdit*>(control)->Edit();
    } else if (kind == QLatin1String("memo")) {
        control = Add<TOrvDBMemo>("mmOpmerking", "Opmerking");
        input = static_cast<TOrvDBMemo*>(control)->Memo();
    } else {
        control = Add<TOrvDBCombobox>("cmbSoort", "Soort");
        input = static_cast<TOrvDBCombobox*>(control)->ComboBox();
    }
    control->Initialize();
    QCOMPARE(control->MaxLength(), 10);  // VARCHAR(10)

    // Fifteen characters are cut to the 10 the column holds.
    control->ForceDBValue(Text(QStringLiteral("Vijftien tekens")));
    QCOMPARE(control->AsText(), QStringLiteral("Vijftien t"));
    QVERIFY(control->DataChanged());  // the cut text is what a save writes

    control->Clear();
    input->setFocus();
    // Thirteen typed characters stop at 10.
    QTest::keyClicks(input, QStringLiteral("0123456789abc"));
    QCOMPARE(control->AsText(), QStringLiteral("0123456789"));

    control->Clear();
    // A pasted 10000-character text is also cut to 10, so the limit holds for paste as well as
    // typing.
    QGuiApplication::clipboard()->setText(QString(10000, u'x'));
    QTest::keySequence(input, QKeySequence::Paste);
    QCOMPARE(control->AsText(), QString(10, u'x'));
}

void tst_BoundControls::requiredLookFollowsTheSchema_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("autoFetch");
    QTest::addColumn<bool>("required");
    QTest::addColumn<int>("maxLength");
    QTest::newRow("NOT NULL column") << "Naam" << true << true << 10;
    QTest::newRow("nullable column") << "Soort" << true << false << 10;
    // Without AutoFetch the schema is not read, so even NOT NULL Naam shows as not required and
    // MaxLength stays 0.
    QTest::newRow("without AutoFetch the control's own settings") << "Naam" << false << false << 0;
}

void tst_BoundControls::requiredLookFollowsTheSchema() {
    QFETCH(QString, column);
    QFETCH(bool, autoFetch);
    QFETCH(bool, required);
    QFETCH(int, maxLength);
    // The control is bound to Soort first and then switched to the row's column, so the label
    // caption stays "Soort" in every row.
    auto* edit = Add<TOrvDBEdit>("edProef", "Soort");
    edit->SetAutoFetch(autoFetch);
    edit->SetRequiredColor(Qt::darkRed);
    edit->SetSQLOutputField(column);
    FForm->show();  // the first size change initialises the control
    QVERIFY(edit->AlreadyInitialized());
    QCOMPARE(edit->LabelCaption(), QStringLiteral("Soort"));  // taken from the first field name
    QCOMPARE(edit->Required(), required);
    QCOMPARE(edit->MaxLength(), maxLength);
    // Child finds the label by its object name.
    auto* label = Child<TOrvLabel>(edit, "ComponentLabel");
    QCOMPARE(label->font().bold(), required);
    // The whole caption shows, also in bold.
    QVERIFY(label->width() >= QFontMetrics(label->font()).horizontalAdvance(label->text()));
    // The required colour applies only to required controls. The others keep the application's
    // text colour.
    QCOMPARE(label->palette().color(QPalette::WindowText),
             required ? QColor(Qt::darkRed) : QApplication::palette().color(QPalette::WindowText));
}

void tst_BoundControls::missingValueReportsThroughOnePath_data() {
    QTest::addColumn<QString>("handler");
    QTest::newRow("the group's handler") << "group";
    QTest::newRow("the control's handler") << "control";
    QTest::newRow("no handler: a message box") << "none";
}

void tst_BoundControls::missingValueReportsThroughOnePath() {
    QFETCH(QString, handler);
    TScriptedPresenter messages;
    // Both edits join the group, but only edNaam is bound to a NOT NULL column, so only it fails.
    auto* group = new TOrvDataGroup(FForm.get());
    auto* edit = Add<TOrvDBEdit>("edNaam", "Naam");
    Add<TOrvDBEdit>("edSoort", "Soort")->SetDataGroup(group);
    edit->SetLabelCaption(QStringLiteral("Naam:"));
    edit->SetDataGroup(group);
    QStringList reported;
    // The group handler, the control handler and the message box are the three outlets, and each
    // row expects exactly one of them to report.
    if (handler == QLatin1String("group"))
        group->OnInternalValidateMessage = [&](TOrvDBComponent* c, int code) {
            reported << c->objectName() + QString::number(code);
        };
    else if (handler == QLatin1String("control"))
        edit->OnInternalValidateMessage = [&](TOrvDBComponent* c, int code) {
            reported << c->objectName() + QString::number(code);
        };
    else
        messages.Expect();
    FForm->show();
    QApplication::setActiveWindow(FForm.get());
    QVERIFY(QTest::qWaitForWindowActive(FForm.get()));

    // Validation fails and moves focus into the first failing control.
    QVERIFY(!group->ValidateControls());
    QVERIFY(edit->Edit()->hasFocus());
    if (handler == QLatin1String("none")) {
        QCOMPARE(messages.Count(), 1);
        // The title is the control's object name, and the text is its label caption followed by "
        // is required".
        QCOMPARE(messages.Last().Title, QStringLiteral("edNaam"));
        QCOMPARE(messages.Last().Text, QStringLiteral("Naam: is required"));
        QCOMPARE(messages.Last().Kind, TOrvMessageType::mtError);
    } else {
        // Only edNaam is reported, with code 1.
        QCOMPARE(reported, QStringList{QStringLiteral("edNaam1")});
    }
    // Once a value is typed, the whole group validates.
    QTest::keyClicks(edit->Edit(), QStringLiteral("Bakker"));
    QVERIFY(group->ValidateControls());
}

void tst_BoundControls::boundMemoChecksItsSpelling() {
    // An empty temporary directory gives the spell checker no dictionary.
    const QTemporaryDir noDictionary;
    SetSpellDictionaryDirectory(noDictionary.path());
    TScriptedPresenter messages;
    messages.Expect();
    auto* memo = Add<TOrvDBMemo>("mmOpmerking", "Opmerking");
    // With SetRaiseException the failed check raises an error, and the presenter shows it as a
    // message.
    memo->Memo()->SetRaiseException(true);
    memo->ForceDBValue(Text(QStringLiteral("tekst")));
    // Ctrl+F2 starts the spell check on the memo.
    QTest::keyClick(memo->Memo(), Qt::Key_F2, Qt::ControlModifier);
    // The directory is reset right after the key press, before any comparison below can end the
    // test.
    SetSpellDictionaryDirectory(QString());
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().Text, QStringLiteral("TSpelCheckMemo.CheckSpelling: Word is niet aanwezig"));
    // The failed check leaves the memo's value unchanged.
    QVERIFY(!memo->DataChanged());
}

void tst_BoundControls::escapeClosesTheWindow_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closed");
    // Only plain Escape closes the form. With a modifier held the form stays open.
    QTest::newRow("Escape") << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+Escape") << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Escape") << int(Qt::ControlModifier) << false;
}

void tst_BoundControls::escapeClosesTheWindow() {
    QFETCH(int, modifiers);
    QFETCH(bool, closed);
    auto* edit = Add<TOrvDBNumericEdit>("edBedrag", "Bedrag");
    int escapesSeen = 0;
    connect(edit, &TOrvDBComponent::KeyDown, this,
            [&](QKeyEvent* key) { escapesSeen += key->key() == Qt::Key_Escape; });
    FForm->show();
    QTest::keyClick(edit->NumericEdit(), Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(escapesSeen, 1);  // a modifier held down is a key press of its own
    // The form stays visible exactly when Escape was pressed with a modifier.
    QCOMPARE(FForm->isVisible(), !closed);
}

void tst_BoundControls::disabledTextIsCopied_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("loaded");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<QString>("copied");
    QTest::newRow("edit") << "edit" << QVariant("Bakker") << true << "Bakker";
    // The copied amount is the formatted value without the template's blanks.
    QTest::newRow("amount, without the template's blanks") << "numeric" << QVariant(1234.5) << true << "1.234,50";
    QTest::newRow("empty edit offers nothing") << "edit" << QVariant() << false << "";
    QTest::newRow("check box takes no part") << "check" << QVariant(true) << false << "";
    QTest::newRow("key list takes no part") << "comboex" << QVariant(1) << false << "";
}

void tst_BoundControls::disabledTextIsCopied() {
    QFETCH(QString, kind);
    QFETCH(QVariant, loaded);
    QFETCH(bool, menu);
    QFETCH(QString, copied);
    // The handler lives for the whole test. Its pmDisabled menu appears on a right click on a
    // disabled control.
    const TRightMouseClickOnDisabledControlHandler handler;
    // The clipboard is emptied first so that leftover text cannot match the expected copy.
    QGuiApplication::clipboard()->setText(QString());
    TOrvDBComponent* control = nullptr;
    if (kind == QLatin1String("edit"))
        control = Add<TOrvDBEdit>("edNaam", "Naam");
    else if (kind == QLatin1String("numeric"))
        control = Add<TOrvDBNumericEdit>("edBedrag", "Bedrag");
    else if (kind == QLatin1String("check"))
        control = Add<TOrvDBCheckbox>("chkActief", "Actief");
    else
        control = Add<TOrvDBComboboxEx>("cmbTijdvak", "Tijdvak");
    // The key list is given an item so that key 1 has a description to show.
    if (auto* combo = qobject_cast<TOrvDBComboboxEx*>(control)) combo->AssignItems({QStringLiteral("1=Maand")});
    TDBValue value;
    if (!loaded.isNull()) control->ReadField(loaded, value);
    control->ForceDBValue(value);
    // Disabling after loading is what makes the right click go to the handler.
    control->SetEnabled(false);
    FForm->resize(300, 100);
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));

    // On the label as well as on the inner control.
    QWidget* inner = control->findChildren<QWidget*>().last();
    QTest::mousePress(inner, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(inner, Qt::RightButton, {}, QPoint(5, 5));
    // Pending events are processed so that the menu can be shown before its visibility is checked.
    QCoreApplication::processEvents();
    QCOMPARE(handler.pmDisabled->isVisible(), menu);
    if (!menu) return;
    // The first action of the menu copies the control's text.
    handler.pmDisabled->actions().first()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void tst_BoundControls::addNewItemKeepsKeysAndDescriptionsUnique_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("added");
    // Key and description are trimmed before they are stored, so this row adds "3=Kwartaal".
    QTest::newRow("new pair, trimmed") << " 3 "
                                       << " Kwartaal " << true;
    QTest::newRow("key taken") << "2"
                               << "Kwartaal" << false;
    QTest::newRow("description taken") << "3"
                                       << "Maand" << false;
    QTest::newRow("description taken after trimming") << "3"
                                                      << " 4-weken " << false;
}

void tst_BoundControls::addNewItemKeepsKeysAndDescriptionsUnique() {
    QFETCH(QString, key);
    QFETCH(QString, description);
    QFETCH(bool, added);
    TScriptedPresenter messages;
    // A rejected pair produces one error message.
    if (!added) messages.Expect();
    auto* combo = Add<TOrvDBComboboxEx>("cmbTijdvak", "Tijdvak");
    combo->AssignItems({QStringLiteral("1=Maand"), QStringLiteral("2=4-weken")});
    // Key 2 is selected first, so the test can show that adding an item, or failing to, keeps the
    // selection.
    combo->SetValue(QStringLiteral("2"));
    combo->AddNewItem(key, description);
    QCOMPARE(combo->KeyList().size(), added ? 3 : 2);
    QCOMPARE(combo->ComboBox()->count(), added ? 3 : 2);
    QCOMPARE(combo->Value(), QStringLiteral("2"));
    if (added) {
        QCOMPARE(combo->KeyList().last(), QStringLiteral("3=Kwartaal"));
    } else {
        QCOMPARE(messages.Last().Title, QStringLiteral("Error"));
        QCOMPARE(messages.Last().Text, QStringLiteral("cmbTijdvak: Key and Description are not unique"));
    }
}

void tst_BoundControls::lookupListIsFilledFromItsDataset() {
    TOrvQuery concerns(nullptr, FConnection.get());
    concerns.SetSQL(QStringLiteral("SELECT ConcernId, Naam FROM Concerns ORDER BY Naam"));
    // The data source connects the lookup to the Concerns query, which is not yet open.
    TDataSource source(nullptr, &concerns);
    auto* lookup = Add<TOrvDBLookupCombo>("cmbConcern", "ConcernId");
    lookup->SetLookupSource(&source);
    lookup->SetLookupKeyField(QStringLiteral("ConcernId"));
    lookup->SetLookupDisplayField(QStringLiteral("Naam"));
    // AddBlank puts a NOVALUE= entry first.
    lookup->SetAddBlank(true);
    lookup->Initialize();
    // ORDER BY Naam puts Noord, with id 2, before Zuid, with id 1.
    QCOMPARE(lookup->KeyList(),
             (QStringList{QStringLiteral("NOVALUE="), QStringLiteral("2=Noord"), QStringLiteral("1=Zuid")}));
    QVERIFY(!concerns.Active());  // opened for the fill and closed again

    // Key 1 is chosen before the refresh.
    lookup->ForceDBValue(Text(QStringLiteral("1")));
    // The query is opened, a row is added, and the query is reopened so that it is active and sees
    // Midden when Refresh runs.
    concerns.Open();
    Exec(*FConnection, QStringLiteral("INSERT INTO Concerns (Naam) VALUES ('Midden')"));
    concerns.Open();
    lookup->Refresh();
    // Four items: the blank line plus the three concerns.
    QCOMPARE(lookup->ComboBox()->count(), 4);
    QCOMPARE(lookup->AsText(), QStringLiteral("Zuid"));  // the chosen key stays chosen
    QVERIFY(concerns.Active());
    QVERIFY(concerns.Eof());  // an open dataset is left after its last row

    // An unknown display field makes Refresh fail, and the FillCombo message is nested inside
    // Refresh's.
    lookup->SetLookupDisplayField(QStringLiteral("Omschrijving"));
    QCOMPARE(CaughtError([&] { lookup->Refresh(); }),
             QStringLiteral("TOrvDBLookupCombo.Refresh: TOrvDBLookupCombo.FillCombo: Field 'Omschrijving' not found"));
}

void tst_BoundControls::programLookAppliesToEveryDropDown_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("programLook");
    // Every kind of drop-down gets a row for each look.
    for (const char* kind : {"combo", "comboex", "lookup"}) {
        QTest::addRow("%s, library look", kind) << kind << false;
        QTest::addRow("%s, program look", kind) << kind << true;
    }
}

void tst_BoundControls::programLookAppliesToEveryDropDown() {
    QFETCH(QString, kind);
    QFETCH(bool, programLook);
    // The yellow base is set on the form and reaches the controls through palette inheritance.
    QPalette yellow = FForm->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    FForm->setPalette(yellow);
    // The global look is saved and restored right after the control is built, so the look in force
    // during construction decides the result and later tests get the library look back.
    const TOrvDBComboboxLook libraryLook = OrvDBComboboxLook;
    if (programLook) UseProgramComboboxLook();
    TOrvDBComponent* control = nullptr;
    if (kind == QLatin1String("combo"))
        control = Add<TOrvDBCombobox>("cmbSoort", "Soort");
    else if (kind == QLatin1String("comboex"))
        control = Add<TOrvDBComboboxEx>("cmbTijdvak", "Tijdvak");
    else
        control = Add<TOrvDBLookupCombo>("cmbConcern", "ConcernId");
    OrvDBComboboxLook = libraryLook;
    auto* combo = Child<TOrvCombobox>(control, "ComponentCombobox");
    combo->addItems({QStringLiteral("Maand"), QStringLiteral("4-weken")});
    QFont large = combo->font();
    large.setPixelSize(40);
    // The second item gets a 40-pixel font, so its own height would differ from the first item's.
    combo->setItemData(1, large, Qt::FontRole);
    // The program look forces a white base whatever the form's palette is, while the library look
    // keeps the yellow.
    QCOMPARE(combo->palette().color(QPalette::Base), programLook ? QColor(Qt::white) : QColor(Qt::yellow));
    // Owner-drawn items all have the same height, whatever their own font.
    QCOMPARE(combo->view()->sizeHintForRow(1) == combo->view()->sizeHintForRow(0), programLook);
}

void tst_BoundControls::leavingAChangedControlIsReported_data() {
    QTest::addColumn<bool>("validateOnExit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("messages");
    QTest::newRow("changed") << false << "Bakker" << 1 << 0;
    QTest::newRow("unchanged") << false << "" << 0 << 0;
    // When the control is validated on leaving and left empty, it gives one message and reports no
    // change.
    QTest::newRow("validated on leaving, empty required") << true << "" << 0 << 1;
    QTest::newRow("validated on leaving, given") << true << "Bakker" << 1 << 0;
}

void tst_BoundControls::leavingAChangedControlIsReported() {
    QFETCH(bool, validateOnExit);
    QFETCH(QString, typed);
    QFETCH(int, changes);
    QFETCH(int, messages);
    TScriptedPresenter presenter;
    // One Expect is registered for each message the row predicts.
    for (int i = 0; i < messages; ++i) presenter.Expect();
    auto* edit = Add<TOrvDBEdit>("edNaam", "Naam");
    // The second edit only receives focus, so that the first one is left.
    auto* next = Add<TOrvDBEdit>("edSoort", "Soort");
    edit->SetValidateOnExit(validateOnExit);
    int reported = 0;
    // The test counts the DataChange signals the first edit emits when it is left.
    connect(edit, &TOrvDBComponent::DataChange, this, [&] { ++reported; });
    FForm->show();
    QApplication::setActiveWindow(FForm.get());
    QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    edit->SetFocus();
    QTest::keyClicks(edit->Edit(), typed);
    next->SetFocus();
    QCOMPARE(reported, changes);
    QCOMPARE(presenter.Count(), messages);
}

void tst_BoundControls::dropDownOpensItsRows_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("rows");   // the drop-down's MaxVisibleItems
    QTest::addColumn<int>("shown");  // rows in the opened list without scrolling
    QTest::newRow("more items than rows") << 14 << 8 << 8;
    QTest::newRow("as many as rows") << 8 << 8 << 8;
    QTest::newRow("fewer items") << 3 << 8 << 3;
    QTest::newRow("sixteen rows") << 20 << 16 << 16;
}

void tst_BoundControls::dropDownOpensItsRows() {
    QFETCH(int, items);
    QFETCH(int, rows);
    QFETCH(int, shown);
    auto* control = Add<TOrvDBComboboxEx>("cmbTijdvak", "Tijdvak");
    QStringList lines;
    // Each line is "i=Periode i", so keys and descriptions are unique.
    for (int i = 1; i <= items; ++i) lines << QStringLiteral("%1=Periode %1").arg(i);
    control->AssignItems(lines);
    QComboBox* combo = control->ComboBox();
    // Only MaxVisibleItems limits the rows shown. Fewer items than that show them all.
    combo->setMaxVisibleItems(rows);
    FForm->show();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // An item counts only when its whole rectangle lies inside the viewport, so a row that is
    // partly scrolled off does not count.
    const auto whole = [&] {
        int count = 0;
        for (int i = 0; i < items; ++i)
            if (view->viewport()->rect().contains(view->visualRect(combo->model()->index(i, 0)))) ++count;
        return count;
    };
    // QTRY_COMPARE retries while events are processed, until the opened list has been laid out.
    QTRY_COMPARE(whole(), shown);
    combo->hidePopup();
}

// A record shown read-only (delete mode) shows every value in the disabled text colour, whatever the kind.
void tst_BoundControls::disabledValueInTheDisabledColour_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("loaded");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("edit") << "edit" << QVariant("Bakker") << false;
    QTest::newRow("amount") << "numeric" << QVariant(1234.5) << false;
    QTest::newRow("key list") << "comboex" << QVariant(1) << false;
    QTest::newRow("lookup list") << "lookup" << QVariant(1) << false;
    // The enabled lookup row checks that the text then takes the group's EnabledColor.
    QTest::newRow("lookup list, enabled") << "lookup" << QVariant(1) << true;
}

void tst_BoundControls::disabledValueInTheDisabledColour() {
    QFETCH(QString, kind);
    QFETCH(QVariant, loaded);
    QFETCH(bool, enabled);
    auto* group = new TOrvDataGroup(FForm.get());
    TOrvDBComponent* control = nullptr;
    if (kind == QLatin1String("edit"))
        control = Add<TOrvDBEdit>("edNaam", "Naam");
    else if (kind == QLatin1String("numeric"))
        control = Add<TOrvDBNumericEdit>("edBedrag", "Bedrag");
    else if (kind == QLatin1String("comboex"))
        control = Add<TOrvDBComboboxEx>("cmbTijdvak", "Tijdvak");
    else
        control = Add<TOrvDBLookupCombo>("cmbConcern", "ConcernId");
    if (auto* combo = qobject_cast<TOrvDBCustomComboboxEx*>(control))
        combo->AssignItems({QStringLiteral("1=Maand"), QStringLiteral("2=4-weken")});
    control->SetDataGroup(group);
    TDBValue value;
    control->ReadField(loaded, value);
    control->ForceDBValue(value);
    // The group disables its controls, as it does when a record is shown read-only.
    if (!enabled) group->DisableControls();
    FForm->resize(300, 60);
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    // The darkest pixel inside the input, left of a drop-down's arrow: the text's colour.
    const QImage shown =
        control
            ->grab(QRect(control->WinControlLeft(), 0, control->width() - control->WinControlLeft(), control->height())
                       .adjusted(3, 3, -20, -3))
            .toImage();
    // The search starts from white, and any darker text pixel replaces it. If no text was drawn,
    // the pixel stays white and the comparison fails.
    QRgb darkest = qRgb(255, 255, 255);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) < qGray(darkest)) darkest = shown.pixel(x, y);
    QCOMPARE(QColor(darkest), enabled ? group->EnabledColor() : QColor(96, 96, 96));
}

QTEST_MAIN(tst_BoundControls)
#include "tst_BoundControls.moc"
