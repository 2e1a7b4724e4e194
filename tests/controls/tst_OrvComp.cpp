// The basic controls: picture button input, Enter and focus colours of the edits, the character picker
// and the memo's spelling check.

#include "controls/OrvComp.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/widgets/WhenModal.h"
#include "testlib/widgets/WidgetTest.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <functional>
#include <optional>

namespace {
// The keys that a focused button answers, by the name the tables use.
const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>>& FocusedButtonKeys() {
    // Built once on the first call and shared by every row. A name found here makes buttonInput
    // focus the Ok button and send this key and modifier to it. The ctrl+return entry exists so
    // that one row can show that a Control modifier stops the click.
    static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
        {QStringLiteral("return"), {Qt::Key_Return, Qt::NoModifier}},
        {QStringLiteral("enter"), {Qt::Key_Enter, Qt::NoModifier}},
        {QStringLiteral("keypad enter"), {Qt::Key_Enter, Qt::KeypadModifier}},
        {QStringLiteral("space"), {Qt::Key_Space, Qt::NoModifier}},
        {QStringLiteral("ctrl+return"), {Qt::Key_Return, Qt::ControlModifier}},
    };
    return keys;
}

// Truncates and rewrites the file. If open fails, QVERIFY records the failure and returns only
// from this helper, so the caller keeps running.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
}

// InitTest gives each test a fresh dialog holding an edit, an Ok button and a cancel button.
// CleanupTest deletes that dialog, together with the extra controls that single tests parent to
// FWindow.
class TestOrvComp : public TWidgetTest {
    Q_OBJECT
private:
    QDialog* FWindow = nullptr;
    TOrvButton* FOk = nullptr;
    TOrvButton* FCancel = nullptr;
    TOrvEdit* FEdit = nullptr;
    // Both counters are reset in InitTest and raised by the clicked connections. The tests compare
    // them with the click counts they expect.
    int FOkClicks = 0;
    int FCancelClicks = 0;

    // The buttons are built and connected before the dialog is shown. The test then waits until
    // the window is active, so that focus and accelerator keys go to it before the edit takes
    // focus.
    void InitTest() override {
        FWindow = new QDialog;
        auto* layout = new QVBoxLayout(FWindow);
        FEdit = new TOrvEdit(FWindow);
        FOk = new TOrvButton(FWindow);
        FOk->SetCaption(QStringLiteral("&Ok"));
        FCancel = new TOrvButton(FWindow);
        FCancel->SetCaption(QStringLiteral("&Annuleren"));
        // SetCancel marks this button as the one Escape clicks, as the escape rows of buttonInput
        // show.
        FCancel->SetCancel(true);
        layout->addWidget(FEdit);
        layout->addWidget(FOk);
        layout->addWidget(FCancel);
        FOkClicks = FCancelClicks = 0;
        connect(FOk, &TOrvButton::clicked, this, [this] { ++FOkClicks; });
        connect(FCancel, &TOrvButton::clicked, this, [this] { ++FCancelClicks; });
        FWindow->show();
        QApplication::setActiveWindow(FWindow);
        QVERIFY(QTest::qWaitForWindowActive(FWindow));
        FEdit->setFocus();
    }
    // Deleting the dialog also deletes its children, including the memos, combos and edits that
    // single tests create with FWindow as their parent.
    void CleanupTest() override { delete FWindow; }

private Q_SLOTS:

    // Each row enables or disables both buttons, names one input, and gives the click counts
    // expected afterwards for Ok and for cancel.
    void buttonInput_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("okClicks");
        QTest::addColumn<int>("cancelClicks");
        QTest::newRow("mouse") << true << "mouse" << 1 << 0;
        QTest::newRow("disabled ignores the mouse") << false << "mouse" << 0 << 0;
        QTest::newRow("return on the focused button") << true << "return" << 1 << 0;
        QTest::newRow("enter on the focused button") << true << "enter" << 1 << 0;
        QTest::newRow("keypad enter on the focused button") << true << "keypad enter" << 1 << 0;
        QTest::newRow("space on the focused button") << true << "space" << 1 << 0;
        QTest::newRow("ctrl+return does not") << true << "ctrl+return" << 0 << 0;
        QTest::newRow("alt+accelerator") << true << "alt+o" << 1 << 0;
        QTest::newRow("escape clicks the cancel button") << true << "escape" << 0 << 1;
        QTest::newRow("shift+escape does not") << true << "shift+escape" << 0 << 0;
        QTest::newRow("escape on a disabled cancel button") << false << "escape" << 0 << 0;
    }
    // The input is dispatched in four ways. "mouse" clicks Ok directly. A name found in
    // FocusedButtonKeys focuses Ok and sends that key to it. "alt+o" goes to the edit, so it can
    // reach Ok only through its &Ok accelerator. Anything else is Escape sent to the edit: plain
    // for "escape", with Shift otherwise.
    void buttonInput() {
        QFETCH(bool, enabled);
        QFETCH(QString, input);
        QFETCH(int, okClicks);
        QFETCH(int, cancelClicks);
        FOk->setEnabled(enabled);
        FCancel->setEnabled(enabled);
        if (input == "mouse") {
            QTest::mouseClick(FOk, Qt::LeftButton);
        } else if (const auto key = FocusedButtonKeys().find(input); key != FocusedButtonKeys().end()) {
            FOk->setFocus();
            QTest::keyClick(FOk, key->first, key->second);
        } else if (input == "alt+o") {
            QTest::keyClick(FEdit, Qt::Key_O, Qt::AltModifier);
        } else {
            QTest::keyClick(FEdit, Qt::Key_Escape, input == "escape" ? Qt::NoModifier : Qt::ShiftModifier);
        }
        // Accelerators click with a short animation.
        QTRY_COMPARE(FOkClicks, okClicks);
        QTRY_COMPARE(FCancelClicks, cancelClicks);
        // Once the expected counts are reached, the test waits 150 ms and compares Ok again. This
        // catches any further click that arrives after the first one.
        QTest::qWait(150);
        QCOMPARE(FOkClicks, okClicks);
    }

    // Once a modal result is set, one click both emits clicked and closes the dialog. The test
    // expects result() to become 2 and the window to be hidden.
    void modalResultClosesTheWindow() {
        FCancel->SetModalResult(TModalResult::mrCancel);
        QTest::mouseClick(FCancel, Qt::LeftButton);
        QCOMPARE(FWindow->result(), 2);
        QVERIFY(!FWindow->isVisible());
        QCOMPARE(FCancelClicks, 1);
    }

    // ShowButtonAccelerators turns accelerator display on for the window's buttons. Focus goes to
    // Ok and then away from it, which must turn the display off again for Ok.
    void acceleratorsShownOnRequest() {
        TOrvButton::ShowButtonAccelerators(FWindow, true);
        QVERIFY(FOk->ShowAccelerators() && FCancel->ShowAccelerators());
        FOk->setFocus();
        FEdit->setFocus();
        QVERIFY(!FOk->ShowAccelerators());
    }

    // A single opaque pixel of (200,100,50) must come out as grey 125. That is (200+50)/2, the
    // midpoint of the largest and smallest channel; the plain mean, 350/3, would give about 117.
    void greyPicture() {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(200, 100, 50, 255));
        const QImage grey = GreyPicture(QPixmap::fromImage(image)).toImage();
        QCOMPARE(QColor(grey.pixel(0, 0)), QColor(125, 125, 125));
    }

    // Return on the edit, the memo, the check box and the combo each moves focus to the next
    // widget in the tab order set here, and types no newline into the memo. The focused edit gets
    // base colour (255,255,223) and loses it on leaving; the focused check box gets (255,255,191).
    void enterMovesOnAndFocusColours() {
        auto* memo = new TOrvMemo(FWindow);
        auto* check = new TOrvCheckBox(FWindow);
        auto* combo = new TOrvCombobox(FWindow);
        auto* last = new QLineEdit(FWindow);
        // Children added after the dialog is shown stay hidden until shown, and hidden widgets
        // cannot take focus.
        for (QWidget* w : std::initializer_list<QWidget*>{memo, check, combo, last}) w->show();
        QWidget::setTabOrder(FEdit, memo);
        QWidget::setTabOrder(memo, check);
        QWidget::setTabOrder(check, combo);
        QWidget::setTabOrder(combo, last);
        FEdit->setFocus();
        QCOMPARE(FEdit->palette().color(QPalette::Base), QColor(255, 255, 223));
        QTest::keyClick(FEdit, Qt::Key_Return);
        QVERIFY(memo->hasFocus());
        QCOMPARE(FEdit->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
        QTest::keyClick(memo, Qt::Key_Return);
        QVERIFY(check->hasFocus());
        QCOMPARE(check->palette().color(QPalette::Base), QColor(255, 255, 191));
        QTest::keyClick(check, Qt::Key_Return);
        QVERIFY(combo->hasFocus());
        QTest::keyClick(combo, Qt::Key_Return);
        QVERIFY(last->hasFocus());
        QVERIFY(memo->toPlainText().isEmpty());

        // With SetTabOnEnter(false), Return types a newline into the memo and focus stays there.
        memo->SetTabOnEnter(false);
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("a"));
        QTest::keyClick(memo, Qt::Key_Return);
        QVERIFY(memo->hasFocus());
        QCOMPARE(memo->toPlainText(), QStringLiteral("a\n"));
    }

    // A read-only combo ignores Down, typed letters and showPopup. Its index stays on the first
    // item and no list opens.
    void readOnlyComboKeepsItsValue() {
        auto* combo = new TOrvCombobox(FWindow);
        combo->addItems({QStringLiteral("Maand"), QStringLiteral("Vier weken")});
        combo->SetReadOnly(true);
        combo->show();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClicks(combo, QStringLiteral("V"));
        combo->showPopup();
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(!combo->view()->isVisible());
    }

    // The caret at 3 stands between "Caf" and "e". F11 opens the picker, and the handler checks
    // its title and clicks the chr233 button. "Cafée" shows that the chosen character went in at
    // the caret, before the final e.
    void characterPickerInsertsAtTheCaret() {
        FEdit->setText(QStringLiteral("Cafe"));
        FEdit->setCursorPosition(3);
        // The handler is set up before the key is sent, so it can act on the modal picker while
        // keyClick waits for it to close.
        const TWhenModal<> whenModal([](QWidget* picker) {
            QCOMPARE(picker->windowTitle(), QStringLiteral("Character keuze"));
            picker->findChild<QAbstractButton*>(QStringLiteral("chr233"))->click();
        });
        QTest::keyClick(FEdit, Qt::Key_F11);
        QCOMPARE(FEdit->text(), QStringLiteral("Cafée"));
        FEdit->setReadOnly(true);
        QTest::keyClick(FEdit, Qt::Key_F11);  // a read-only edit opens no picker
        QCOMPARE(FEdit->text(), QStringLiteral("Cafée"));
    }

    // The paste shortcut raises BeforePaste exactly once and still pastes the clipboard text into
    // the edit.
    void beforePasteRaised() {
        int raised = 0;
        connect(FEdit, &TOrvEdit::BeforePaste, this, [&] { ++raised; });
        QApplication::clipboard()->setText(QStringLiteral("plak"));
        QTest::keySequence(FEdit, QKeySequence::Paste);
        QCOMPARE(raised, 1);
        QCOMPARE(FEdit->text(), QStringLiteral("plak"));
    }

    // Each row gives the memo text and the word to type into the spelling dialog; an empty word
    // means no dialog is expected. It also gives the text expected afterwards and the closing
    // message. The misspelt row still gets the "niet correct" verdict after its word is replaced.
    void spelling_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("correct text") << "de kosten van de werkgever"
                                      << ""
                                      << "de kosten van de werkgever"
                                      << "De spelling van de tekst is correct.";
        QTest::newRow("misspelt word replaced") << "de kostne van de werkgever"
                                                << "kosten"
                                                << "de kosten van de werkgever"
                                                << "De spelling van de tekst is niet correct.";
    }
    // Writes a small UTF-8 hunspell dictionary of four words into a temporary directory and points
    // the checker at it. Ctrl+F2 then runs the check on the memo.
    void spelling() {
        QFETCH(QString, text);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QFETCH(QString, message);
        QTemporaryDir dictionaries;
        WriteFile(dictionaries.filePath(QStringLiteral("nl.aff")), "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
        WriteFile(dictionaries.filePath(QStringLiteral("nl.dic")), "4\nde\nkosten\nvan\nwerkgever\n");
        SetSpellDictionaryDirectory(dictionaries.path());
        auto* memo = new TOrvMemo(FWindow);
        memo->setPlainText(text);
        memo->setFocus();
        QString offered;
        QStringList suggestions;
        // Held in an optional so that a modal handler exists only for rows that expect the
        // spelling dialog.
        std::optional<TWhenModal<>> whenModal;
        if (!replacement.isEmpty())
            whenModal.emplace([&](QWidget* dialog) {
                offered = dialog->findChild<QLabel*>(QStringLiteral("lblWord"))->text();
                auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstSuggestions"));
                for (int i = 0; i < list->count(); ++i) suggestions << list->item(i)->text();
                dialog->findChild<QLineEdit*>(QStringLiteral("edReplacement"))->setText(replacement);
                dialog->findChild<QPushButton*>(QStringLiteral("btnReplace"))->click();
            });
        // The presenter catches the messages the memo shows. Expect() allows exactly one, and
        // Count() and Last() read it back.
        TScriptedPresenter presenter;
        presenter.Expect();
        QTest::keyClick(memo, Qt::Key_F2, Qt::ControlModifier);
        // The directory is reset before any comparison. A failing QCOMPARE returns at once, and
        // this way it cannot leave the temporary directory set for later tests.
        SetSpellDictionaryDirectory(QString());
        QCOMPARE(memo->toPlainText(), result);
        QCOMPARE(presenter.Last().Text, message);
        if (!replacement.isEmpty()) {
            QCOMPARE(offered, QStringLiteral("kostne"));
            QVERIFY(suggestions.contains(QStringLiteral("kosten")));
        }
        // Only the closing verdict is shown, and an empty LastError shows that the check ended
        // without an error.
        QCOMPARE(presenter.Count(), 1);
        QCOMPARE(memo->LastError(), QString());
    }

    // As the windows set the memo up: errors raised, with the installed Dutch dictionary.
    void spellingOnlyWithTheDutchDictionary_data() {
        // The columns are: the memo text, whether the memo shows its closing message, the word the
        // dialog should offer (empty means no dialog), and the messages expected, in order.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("messageAfterSpelling");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QStringList>("messages");
        const QString correct = QStringLiteral("De werkgever vergoedt de reiskosten van zijn werknemers.");
        const QString misspelt = QStringLiteral("De werkgevr vergoedt de reiskosten van zijn werknemers.");
        QTest::newRow("correct, no message asked") << correct << false << "" << QStringList();
        QTest::newRow("correct, message asked")
            << correct << true << "" << QStringList{"De spelling van de tekst is correct."};
        QTest::newRow("misspelt, no message asked") << misspelt << false << "werkgevr" << QStringList();
        QTest::newRow("misspelt, message asked")
            << misspelt << true << "werkgevr" << QStringList{"De spelling van de tekst is niet correct."};
    }
    // QVERIFY2 first checks that the installed Dutch dictionary exists, so a missing install fails
    // with a readable reason. The misspelt word is ignored in the dialog, so the text never
    // changes. A verdict appears only when SetShowMessageAfterSpelling is on.
    void spellingOnlyWithTheDutchDictionary() {
        QFETCH(QString, text);
        QFETCH(bool, messageAfterSpelling);
        QFETCH(QString, offered);
        QFETCH(QStringList, messages);
        SetSpellDictionaryDirectory(QString());
        QVERIFY2(QFile::exists(SpellDictionaryDirectory() + QStringLiteral("/nl.dic")),
                 "the Dutch dictionary (hunspell-nl) is not installed");
        auto* memo = new TOrvMemo(FWindow);
        memo->setPlainText(text);
        memo->SetRaiseException(true);
        memo->SetShowMessageAfterSpelling(messageAfterSpelling);
        memo->setFocus();
        QString seenWord;
        std::optional<TWhenModal<>> whenModal;
        if (!offered.isEmpty())
            whenModal.emplace([&](QWidget* dialog) {
                seenWord = dialog->findChild<QLabel*>(QStringLiteral("lblWord"))->text();
                dialog->findChild<QPushButton*>(QStringLiteral("btnIgnore"))->click();
            });
        TScriptedPresenter presenter;  // any message beyond the expected ones fails the test
        // One Expect per expected message, which is none for the rows that ask for no message.
        for (qsizetype i = 0; i < messages.size(); ++i) presenter.Expect();
        QTest::keyClick(memo, Qt::Key_F2, Qt::ControlModifier);
        QStringList shown;
        for (const TMessageRequest& request : presenter.Messages()) shown << request.Text;
        QCOMPARE(shown, messages);
        QCOMPARE(seenWord, offered);
        QCOMPARE(memo->LastError(), QString());
        QCOMPARE(memo->toPlainText(), text);
    }

    // The empty directory holds no nl.dic, so the check cannot start. With SetRaiseException on,
    // the failure reaches the presenter as exactly one plain error box with the text below, and
    // the memo text is left as it was.
    void spellingWithoutDictionary() {
        QTemporaryDir empty;
        SetSpellDictionaryDirectory(empty.path());
        auto* memo = new TOrvMemo(FWindow);
        memo->setPlainText(QStringLiteral("tekst"));
        memo->SetRaiseException(true);
        TScriptedPresenter presenter;
        presenter.Expect();
        QTest::keyClick(memo, Qt::Key_F2, Qt::ControlModifier);
        SetSpellDictionaryDirectory(QString());
        QCOMPARE(presenter.Count(), 1);
        QVERIFY(presenter.Last().PlainErrorBox);
        QCOMPARE(presenter.Last().Text, QStringLiteral("TSpelCheckMemo.CheckSpelling: Word is niet aanwezig"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("tekst"));
    }
};

QTEST_MAIN(TestOrvComp)
#include "tst_OrvComp.moc"
