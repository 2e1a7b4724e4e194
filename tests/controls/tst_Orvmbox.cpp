// The message dialog as the program shows it: the six operations, Escape, heights, copy and print.

#include "controls/OrvComp.h"
#include "controls/Orvmbox.h"
#include "core/ZemloMBox.h"
#include "platform/Clock.h"
#include "testlib/widgets/WhenModal.h"
#include "testlib/widgets/WidgetTest.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTextEdit>

#include <functional>

namespace {
// Walks Button1 to Button3 in order and keeps the captions of those not hidden, so a row can
// compare the visible set with its expected list. Each of the three buttons must exist, because a
// missing one would be dereferenced as null.
QStringList VisibleCaptions(TOrvMessageForm* form) {
    QStringList captions;
    for (int i = 1; i <= 3; ++i) {
        auto* button = form->findChild<TOrvButton*>(QStringLiteral("Button%1").arg(i));
        if (!button->isHidden()) captions << button->Caption();
    }
    return captions;
}

// Returns what findChild finds for the object name Button<number>, which is null when the form has
// no child with that name.
TOrvButton* Button(TOrvMessageForm* form, int number) {
    return form->findChild<TOrvButton*>(QStringLiteral("Button%1").arg(number));
}

// A snapshot of what the modal form showed. It is filled inside the TWhenModal callback and
// checked only after the dialog call has returned.
struct TSeen {
    QString Caption, Title, Message;
    QStringList Buttons;
    // Taken with isVisibleTo(form), so it reflects whether the form offers the details toggle,
    // independent of whether the window itself is on screen.
    bool Details = false;
    QColor MessageColor;
};
}

class TestOrvmbox : public TWidgetTest {
    Q_OBJECT
    void InitTest() override {
        // Runs before the tests. It installs the presenter the dialog functions use and sets the
        // application name that the caption check in operations expects for calls not starting
        // with Zemlo.
        InstallMessageDialogPresenter();
        // Zemlo calls are expected to show the literal "Pavenda", so with this value both branches
        // of the caption comparison expect the same text.
        MessageTeksten.Application = QStringLiteral("Pavenda");
    }

private Q_SLOTS:

    // Each row gives the function to call, the 1-based button to click, and the title, message,
    // buttons, details flag and result expected. Every call receives the prefixed text. Rows for
    // ShowError and ZemloError expect the leading "TdmMain.OpenWerkgevers: " to be gone from the
    // shown message, while the others expect it kept.
    void operations_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("click");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("details");
        QTest::addColumn<int>("result");
        const QString prefixed = QStringLiteral("TdmMain.OpenWerkgevers: Syntax error in INSERT INTO statement.");
        const QString stripped = QStringLiteral("Syntax error in INSERT INTO statement.");
        const QStringList ok{"Ok"};
        QTest::newRow("ShowWarning") << "ShowWarning" << 1 << "Melding" << prefixed << ok << false
                                     << int(TModalResult::mrOk);
        QTest::newRow("ShowError") << "ShowError" << 1 << "Initialisatie" << stripped << ok << true
                                   << int(TModalResult::mrOk);
        // The true flag asks for a cancel button, so three buttons show and clicking the third,
        // Annuleren, must answer mrCancel.
        QTest::newRow("AskQuestion with cancel")
            << "AskQuestion3" << 3 << "Afsluiten" << prefixed << QStringList{"Ja", "Nee", "Annuleren"} << false
            << int(TModalResult::mrCancel);
        // With false only Ja and Nee show, and clicking button 2 answers mrNo.
        QTest::newRow("AskQuestion without cancel") << "AskQuestion4" << 2 << "Afsluiten" << prefixed
                                                    << QStringList{"Ja", "Nee"} << false << int(TModalResult::mrNo);
        QTest::newRow("ZemloInfo") << "ZemloInfo" << 1 << "Info" << prefixed << ok << false << int(TModalResult::mrOk);
        QTest::newRow("ZemloError") << "ZemloError" << 1 << "De volgende fout is opgetreden:" << stripped << ok << true
                                    << int(TModalResult::mrOk);
        // ZemloQuestion is expected to show an empty title; clicking button 1, Ja, answers mrYes.
        QTest::newRow("ZemloQuestion") << "ZemloQuestion" << 1 << "" << prefixed << QStringList{"Ja", "Nee"} << false
                                       << int(TModalResult::mrYes);
    }
    void operations() {
        QFETCH(QString, operation);
        QFETCH(int, click);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QStringList, buttons);
        QFETCH(bool, details);
        QFETCH(int, result);
        const QString text = QStringLiteral("TdmMain.OpenWerkgevers: Syntax error in INSERT INTO statement.");
        TSeen seen;
        // Everything is read before the click, because the click ends the modal loop and the
        // dialog call then returns.
        const TWhenModal<TOrvMessageForm> whenShown([&seen, click](TOrvMessageForm* form) {
            seen = {form->HeaderTxt(),
                    form->TitleTxt(),
                    form->MessageTxt(),
                    VisibleCaptions(form),
                    form->findChild<QLabel*>(QStringLiteral("lblDetails"))->isVisibleTo(form),
                    form->findChild<QTextEdit*>(QStringLiteral("memoMessage"))->palette().color(QPalette::Text)};
            QTest::mouseClick(Button(form, click), Qt::LeftButton);
        });
        // The calls that return nothing leave answer at mrOk, which matches the mrOk those rows
        // expect.
        int answer = int(TModalResult::mrOk);
        if (operation == "ShowWarning")
            ShowWarning(text);
        else if (operation == "ShowError")
            ShowError(QStringLiteral("Initialisatie"), text);
        else if (operation == "AskQuestion3")
            answer = int(AskQuestion(QStringLiteral("Afsluiten"), text, true));
        else if (operation == "AskQuestion4")
            answer = int(AskQuestion(QStringLiteral("Afsluiten"), text, false));
        else if (operation == "ZemloInfo")
            ZemloInfo(text);
        else if (operation == "ZemloError")
            ZemloError(text);
        else
            answer = int(ZemloQuestion(text, false));
        // The expected caption depends on the prefix of the operation name: "Pavenda" for the
        // Zemlo calls and MessageTeksten.Application for the rest.
        const bool zemlo = operation.startsWith(QStringLiteral("Zemlo"));
        QCOMPARE(seen.Caption, zemlo ? QStringLiteral("Pavenda") : MessageTeksten.Application);
        QCOMPARE(seen.Title, title);
        QCOMPARE(seen.Message, message);
        QCOMPARE(seen.Buttons, buttons);
        QCOMPARE(seen.Details, details);
        // Only ShowError and ZemloError end in "Error", and those must colour the message red;
        // every other operation must colour it black.
        QCOMPARE(seen.MessageColor,
                 operation.endsWith(QStringLiteral("Error")) ? QColor(255, 0, 0) : QColor(Qt::black));
        QCOMPARE(answer, result);
    }

    void escape_data() {
        // buttonSet selects the buttons shown: 0 gives Ok, 1 Ok plus Cancel, 3 Yes/No/Cancel and 4
        // Yes/No. Language picks Dutch or English captions. Escape is expected to close the form
        // only when a cancel button is present.
        QTest::addColumn<int>("buttonSet");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("escapeCancels");
        const int nl = int(TOrvMessagesLanguage::mlNL), uk = int(TOrvMessagesLanguage::mlUk);
        QTest::newRow("0 Ok") << 0 << nl << QStringList{"Ok"} << false;
        QTest::newRow("1 Ok Annuleren") << 1 << nl << QStringList{"Ok", "Annuleren"} << true;
        QTest::newRow("1 English") << 1 << uk << QStringList{"Ok", "Cancel"} << true;
        QTest::newRow("3 Ja Nee Annuleren") << 3 << nl << QStringList{"Ja", "Nee", "Annuleren"} << true;
        QTest::newRow("3 English") << 3 << uk << QStringList{"Yes", "No", "Cancel"} << true;
        QTest::newRow("4 Ja Nee") << 4 << nl << QStringList{"Ja", "Nee"} << false;
        // 0x34 must behave exactly like set 4, Ja and Nee without Escape, so the bits above the
        // set number must not change the buttons.
        QTest::newRow("high bits have no effect") << 0x34 << nl << QStringList{"Ja", "Nee"} << false;
    }
    void escape() {
        QFETCH(int, buttonSet);
        QFETCH(int, language);
        QFETCH(QStringList, buttons);
        QFETCH(bool, escapeCancels);
        QStringList seen;
        bool openAfterEscape = false;
        const TWhenModal<TOrvMessageForm> whenShown([&](TOrvMessageForm* form) {
            seen = VisibleCaptions(form);
            // The key goes to the focused widget, as a user's key press would.
            QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
            // If Escape was ignored the form is still visible, and close() then ends it through
            // the close-box path. That is why result is mrCancel in every row.
            openAfterEscape = form->isVisible();
            if (openAfterEscape) form->close();
        });
        // Uses mtQuestion with active button 1 and only varies the button set and the language.
        const int result = int(ShowMessageForm(TOrvMessageType::mtQuestion, "Pavenda", "Vraag", "Doorgaan?", buttonSet,
                                               Qt::black, 1, TOrvMessagesLanguage(language)));
        QCOMPARE(seen, buttons);
        QCOMPARE(openAfterEscape, !escapeCancels);
        // Escape where allowed and the close box both answer 2.
        QCOMPARE(result, int(TModalResult::mrCancel));
    }

    void keysAnswerWithTheFocusedButton_data() {
        // activeButton is the 1-based button given initial focus. Row 4 checks that an
        // out-of-range value falls back to Button1. Return, Enter, keypad Enter and Space must
        // each press the focused button, so the answer comes from focus rather than from a fixed
        // default button.
        QTest::addColumn<int>("activeButton");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("result");
        const int none = int(Qt::NoModifier), keypad = int(Qt::KeypadModifier);
        QTest::newRow("return on Nee") << 2 << int(Qt::Key_Return) << none << "Button2" << int(TModalResult::mrNo);
        QTest::newRow("enter on Nee") << 2 << int(Qt::Key_Enter) << none << "Button2" << int(TModalResult::mrNo);
        QTest::newRow("keypad enter on Nee")
            << 2 << int(Qt::Key_Enter) << keypad << "Button2" << int(TModalResult::mrNo);
        QTest::newRow("space on Nee") << 2 << int(Qt::Key_Space) << none << "Button2" << int(TModalResult::mrNo);
        QTest::newRow("keypad enter on Ja")
            << 1 << int(Qt::Key_Enter) << keypad << "Button1" << int(TModalResult::mrYes);
        QTest::newRow("keypad enter on Annuleren")
            << 3 << int(Qt::Key_Enter) << keypad << "Button3" << int(TModalResult::mrCancel);
        QTest::newRow("active button out of range: Ja")
            << 4 << int(Qt::Key_Enter) << keypad << "Button1" << int(TModalResult::mrYes);
    }
    void keysAnswerWithTheFocusedButton() {
        QFETCH(int, activeButton);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focused);
        QFETCH(int, result);
        QString seenFocus;
        bool answered = false;
        const TWhenModal<TOrvMessageForm> whenShown([&](TOrvMessageForm* form) {
            seenFocus = form->focusWidget()->objectName();
            QTest::keyClick(form->focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            answered = !form->isVisible();
            // If the key did not close the form, done(0) ends the modal loop, so the test fails on
            // answered instead of hanging.
            if (!answered) form->done(0);
        });
        const int answer = int(ShowMessageForm(TOrvMessageType::mtQuestion, "Pavenda", "", "Opslaan?", 3, Qt::black,
                                               activeButton, TOrvMessagesLanguage::mlNL));
        QCOMPARE(seenFocus, focused);
        QVERIFY(answered);
        QCOMPARE(answer, result);
    }

    void heights_data() {
        // The message area is expected to be 17 px per line, capped at 25 lines (425 px). Thirty
        // lines therefore keep 425 px and show a scroll bar.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("messageHeight");
        QTest::addColumn<bool>("scrollBar");
        QTest::addColumn<bool>("details");
        QTest::newRow("five lines") << 5 << 5 * 17 << false << true;
        QTest::newRow("twenty-five lines") << 25 << 25 * 17 << false << true;
        QTest::newRow("thirty lines scroll") << 30 << 25 * 17 << true << true;
    }
    void heights() {
        QFETCH(int, lines);
        QFETCH(int, messageHeight);
        QFETCH(bool, scrollBar);
        QStringList text{QStringLiteral("TdmMain.Open: regel")};
        for (int i = 2; i <= lines; ++i) text << QStringLiteral("regel %1").arg(i);
        TOrvMessageForm form;
        form.Prepare(TOrvMessageType::mtError, "Pavenda", "Fout", text.join(u'\n'), 0, Qt::red, 1,
                     TOrvMessagesLanguage::mlNL);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* memo = form.findChild<QTextEdit*>(QStringLiteral("memoMessage"));
        QCOMPARE(memo->height(), messageHeight);
        QCOMPARE(memo->verticalScrollBar()->isVisible(), scrollBar);
        const int closed = form.height();
        QTest::mouseClick(form.findChild<QLabel*>(QStringLiteral("lblDetails")), Qt::LeftButton);
        // Opening details must grow the form by exactly 150 px and flip the label to "Details <<"
        // without resizing the message area. The second click must restore the first height and
        // "Details >>".
        QCOMPARE(form.height(), closed + 150);
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("lblDetails"))->text(), QStringLiteral("Details <<"));
        QCOMPARE(memo->height(), messageHeight);
        QTest::mouseClick(form.findChild<QLabel*>(QStringLiteral("lblDetails")), Qt::LeftButton);
        QCOMPARE(form.height(), closed);
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("lblDetails"))->text(), QStringLiteral("Details >>"));
    }

    // The area holds the message's lines as they wrap in it, up to 25; more scroll.
    void wrappedMessageFillsItsArea_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scrollBar");
        QStringList words;
        for (int i = 1; i <= 400; ++i) words << QStringLiteral("woord%1").arg(i);
        // A single error message with embedded "\r\r" breaks, which must fit without scrolling.
        QTest::newRow("the start-up error")
            << QStringLiteral("De volgende fout is opgetreden tijdens initialisatie. Het programma wordt beëindigd: "
                              "\r\rTfrmMain.Initialize: TdmMain.ConnectToZemloDatabase: De database "
                              "/opt/pavenda/Zemlo2024.mdb kan niet worden geopend: no such table: KostenTypen")
            << false;
        QTest::newRow("one long paragraph") << words.mid(0, 40).join(u' ') << false;
        // All 400 words in one paragraph wrap to more than 25 lines, so the area caps and scrolls.
        QTest::newRow("more than 25 wrapped lines") << words.join(u' ') << true;
    }
    void wrappedMessageFillsItsArea() {
        QFETCH(QString, text);
        QFETCH(bool, scrollBar);
        TOrvMessageForm form;
        form.Prepare(TOrvMessageType::mtError, "Pavenda", "Initialisatie", text, 0, Qt::red, 1,
                     TOrvMessagesLanguage::mlNL);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* memo = form.findChild<QTextEdit*>(QStringLiteral("memoMessage"));
        // Counts wrapped lines from the laid-out document height at 17 px each, using integer
        // division of the rounded height. For example, 340 px gives 20 lines and a 340 px area,
        // while 600 px gives 35, capped to 25 and 425 px.
        const int wrapped = qRound(memo->document()->size().height()) / 17;
        // Guards against rows that do not really wrap, which would make the height check trivial.
        QVERIFY(wrapped > 2);
        QCOMPARE(memo->height(), 17 * std::min(wrapped, 25));
        QCOMPARE(memo->verticalScrollBar()->isVisible(), scrollBar);
    }

    void buttonPositions_data() {
        QTest::addColumn<int>("buttonSet");
        QTest::addColumn<QList<int>>("lefts");
        // The bar is 373 wide: centre 186.
        QTest::newRow("one centred") << 0 << QList<int>{186 - 55};
        // The expected lefts fit 110 px buttons. One button sits centred at 131. Two buttons leave
        // a 2 px gap around the centre, at 75 and 187. Three buttons have the middle one centred
        // and its neighbours 118 px away.
        QTest::newRow("two around the centre") << 4 << QList<int>{186 - 1 - 110, 187};
        QTest::newRow("three") << 3 << QList<int>{131 - 118, 131, 131 + 118};
    }
    void buttonPositions() {
        QFETCH(int, buttonSet);
        QFETCH(QList<int>, lefts);
        TOrvMessageForm form;
        form.Prepare(TOrvMessageType::mtQuestion, "Pavenda", "", "Vraag", buttonSet, Qt::black, 1,
                     TOrvMessagesLanguage::mlNL);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The bar width is checked first, since the expected lefts are derived from 373.
        QCOMPARE(form.findChild<QWidget*>(QStringLiteral("pnlButtons"))->width(), 373);
        for (int i = 0; i < lefts.size(); ++i) QCOMPARE(Button(&form, i + 1)->x(), lefts.at(i));
    }

    void copyPutsTheFullText() {
        TOrvMessageForm form;
        form.Prepare(TOrvMessageType::mtError, "Pavenda", "Fout", "Fout: ORA-00942: table or view does not exist", 0,
                     Qt::red, 1, TOrvMessagesLanguage::mlNL);
        form.show();
        // Waits for activation, not just exposure, because Ctrl+C needs keyboard focus on the
        // form.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        // The clipboard must get the message unchanged, including its leading "Fout: ".
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Fout: ORA-00942: table or view does not exist"));
    }

    void printWritesTheLines() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("melding.pdf"));
        // Redirects printing to a PDF in the temporary directory and fixes the clock so the header
        // time is predictable. Both are reset after Print so later tests see normal behaviour.
        SetMessagePrintFile(pdf);
        const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9));
        Clock::SetFixed(moment);
        // Combined with the 16-character "TdmBeheer.Save: " this makes a 116-character line, which
        // printing must break into 80 and 36 characters.
        const QString longLine = QString(80, u'a') + QString(20, u'b');
        TOrvMessageForm form;
        form.Prepare(TOrvMessageType::mtError, "Pavenda", "Opslaan mislukt", "TdmBeheer.Save: " + longLine + "\nEinde",
                     0, Qt::red, 1, TOrvMessagesLanguage::mlNL);
        form.Print();
        Clock::SetFixed(QDateTime());
        SetMessagePrintFile(QString());

        QProcess pdftotext;
        // Needs pdftotext on the path. If it cannot start, waitForFinished returns false and the
        // test fails.
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished());
        QStringList printed;
        // Keeps only non-blank lines, trimmed, so layout spacing and empty lines do not affect the
        // comparison.
        for (const QString& line : QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\n'))
            if (!line.trimmed().isEmpty()) printed << line.trimmed();
        const QLocale locale = QLocale::system();
        const QString full = QStringLiteral("TdmBeheer.Save: ") + longLine;
        const QString pieceOne = full.left(80);
        const QString pieceTwo = full.mid(80);
        // The expected page is the caption plus the date in short format and the time in long
        // format of the system locale, then the title, the message with its prefix kept and split
        // at 80 characters, and the final line.
        QCOMPARE(printed, (QStringList{"Pavenda " + locale.toString(moment.date(), QLocale::ShortFormat) + u' ' +
                                           locale.toString(moment.time(), QLocale::LongFormat),
                                       "Opslaan mislukt", pieceOne, pieceTwo, "Einde"}));
    }

    // ShowUnhandledError must use a plain QMessageBox titled with the application name and showing
    // the text unstripped. accept() closes it so the call returns.
    void plainErrorBoxForTheDefaultHandler() {
        QString title, text;
        const TWhenModal<QMessageBox> whenShown([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        ShowUnhandledError(QStringLiteral("TfrmMain.acOpen: Bestand ontbreekt"));
        QCOMPARE(title, QStringLiteral("Pavenda"));
        QCOMPARE(text, QStringLiteral("TfrmMain.acOpen: Bestand ontbreekt"));
    }
};

// Creates the application object and runs every private slot of TestOrvmbox, including the _data
// rows.
QTEST_MAIN(TestOrvmbox)
#include "tst_Orvmbox.moc"
