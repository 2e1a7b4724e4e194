// The OK/Cancel window: the button bar stays centred, with or without the help button, the buttons end
// the window with their results, and help asked for in the modal window can be used while it is open.

#include "controls/HelpViewer.h"
#include "controls/OrvComp.h"
#include "core/HelpFile.h"
#include "forms/fBaseOkCancel.h"
#include "support/OrvErrors.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/widgets/WidgetTest.h"

#include <QTest>
#include <QTimer>
#include <QtGui/QAction>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>

// A window whose actions fail, as an edit window's saving can.
class TFailingWindow : public TBaseOkCancel {
    Q_OBJECT
protected:
    // Each of the three actions throws instead of acting, so a click on any button reaches the
    // window's error handling; the message texts are what
    // actionErrorsAreShownAndTheWindowStaysOpen compares.
    void acOkExecute() override { throw EOrvError(QStringLiteral("TFailingWindow.acOkExecute: Opslaan mislukt")); }
    void acCancelExecute() override {
        throw EOrvError(QStringLiteral("TFailingWindow.acCancelExecute: Sluiten mislukt"));
    }
    void acHelpExecute() override { throw EOrvError(QStringLiteral("TFailingWindow.acHelpExecute: Geen help")); }
};

namespace {
// Returns the first visible help viewer among the top-level windows, or nullptr; a viewer that was
// opened and then hidden is not found until it is shown again.
THelpViewer* OpenHelpViewer() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<THelpViewer*>(w); viewer && viewer->isVisible()) return viewer;
    return nullptr;
}
}

class tst_BaseOkCancel : public TWidgetTest {
    Q_OBJECT
private Q_SLOTS:
    void buttonsAreCentredInTheBar_data();
    void buttonsAreCentredInTheBar();
    void buttonsEndTheWindow_data();
    void buttonsEndTheWindow();
    void disabledActionDisablesItsButton();
    void actionErrorsAreShownAndTheWindowStaysOpen_data();
    void actionErrorsAreShownAndTheWindowStaysOpen();
    void helpOverTheModalWindowTakesInput_data();
    void helpOverTheModalWindowTakesInput();
};

void tst_BaseOkCancel::buttonsAreCentredInTheBar_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("withHelp");
    QTest::addColumn<int>("okLeft");
    QTest::addColumn<int>("cancelLeft");
    QTest::addColumn<int>("helpLeft");
    // Three buttons 110 wide take 334 pixels, two take 222.
    QTest::newRow("design width") << 600 << true << 133 << 245 << 357;
    // (600 − 334) / 2 = 133 puts OK at 133, and (601 − 334) / 2 = 133.5 also gives 133, so an odd
    // width leaves the extra pixel on the right.
    QTest::newRow("odd width rounds down") << 601 << true << 133 << 245 << 357;
    // Each button starts 112 pixels after the one before it, 110 wide plus a 2-pixel gap; (799 −
    // 334) / 2 = 232.5 gives 232.
    QTest::newRow("wide") << 799 << true << 232 << 344 << 456;
    // A bar narrower than the buttons does not squeeze them: (300 − 334) / 2 = −17 puts OK partly
    // left of the bar's edge.
    QTest::newRow("narrower than the buttons") << 300 << true << -17 << 95 << 207;
    // With help hidden, the two remaining buttons are centred on their own: (600 − 222) / 2 = 189.
    // The help column is 0 and is not compared.
    QTest::newRow("design width, no help") << 600 << false << 189 << 301 << 0;
    QTest::newRow("odd width, no help") << 601 << false << 189 << 301 << 0;
    QTest::newRow("wide, no help") << 799 << false << 288 << 400 << 0;
    // (201 − 222) / 2 = −10.5 is expected as −11, so the halving rounds towards minus infinity,
    // not towards zero.
    QTest::newRow("narrow, no help") << 201 << false << -11 << 101 << 0;
}

void tst_BaseOkCancel::buttonsAreCentredInTheBar() {
    QFETCH(int, width);
    QFETCH(bool, withHelp);
    QFETCH(int, okLeft);
    QFETCH(int, cancelLeft);
    QFETCH(int, helpLeft);
    TBaseOkCancel window;
    window.Initialize();
    window.btnHelp->setVisible(withHelp);
    window.show();
    window.resize(width, 462);
    // The bar is expected 51 pixels high along the bottom edge, its top at 462 − 51 = 411, with
    // the 34-pixel buttons 8 pixels down inside it.
    QCOMPARE(window.pnlOkCancel->geometry(), QRect(0, 462 - 51, width, 51));
    QCOMPARE(window.btnOk->geometry(), QRect(okLeft, 8, 110, 34));
    QCOMPARE(window.btnCancel->geometry(), QRect(cancelLeft, 8, 110, 34));
    if (withHelp) QCOMPARE(window.btnHelp->geometry(), QRect(helpLeft, 8, 110, 34));
}

void tst_BaseOkCancel::buttonsEndTheWindow_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Ok") << "btnOk" << 1;
    QTest::newRow("Annuleren") << "btnCancel" << 2;
}

void tst_BaseOkCancel::buttonsEndTheWindow() {
    QFETCH(QString, button);
    QFETCH(int, result);
    TBaseOkCancel window;
    window.Initialize();
    auto* clicked = window.findChild<TOrvButton*>(button);
    // exec() blocks in its own event loop, so the click is queued with a zero timer to run inside
    // that loop; exec then returns the result the button set, 1 for OK and 2 for Annuleren.
    QTimer::singleShot(0, clicked, [clicked] { QTest::mouseClick(clicked, Qt::LeftButton); });
    QCOMPARE(window.exec(), result);
}

void tst_BaseOkCancel::disabledActionDisablesItsButton() {
    TBaseOkCancel window;
    window.acOk->setEnabled(false);
    QVERIFY(!window.btnOk->isEnabled());
    QVERIFY(window.btnCancel->isEnabled());
    window.acOk->setEnabled(true);
    QVERIFY(window.btnOk->isEnabled());
}

void tst_BaseOkCancel::actionErrorsAreShownAndTheWindowStaysOpen_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("Ok") << "btnOk"
                        << "TFailingWindow.acOkExecute: Opslaan mislukt";
    QTest::newRow("Annuleren") << "btnCancel"
                               << "TFailingWindow.acCancelExecute: Sluiten mislukt";
    QTest::newRow("Help") << "btnHelp"
                          << "TFailingWindow.acHelpExecute: Geen help";
}

void tst_BaseOkCancel::actionErrorsAreShownAndTheWindowStaysOpen() {
    QFETCH(QString, button);
    QFETCH(QString, message);
    TScriptedPresenter messages;
    messages.Expect();
    TFailingWindow window;
    window.Initialize();
    auto* clicked = window.findChild<TOrvButton*>(button);
    bool openAfterClick = false;
    // Inside the modal loop: click, note whether the window is still shown after the error, then
    // end the loop with done so exec returns although the action never closed the window.
    QTimer::singleShot(0, clicked, [&] {
        QTest::mouseClick(clicked, Qt::LeftButton);
        openAfterClick = window.isVisible();
        window.done(int(TModalResult::mrCancel));
    });
    window.exec();
    QVERIFY(openAfterClick);
    // Exactly one message, shown as a plain error box, carrying the exception's text unchanged.
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().Text, message);
    QVERIFY(messages.Last().PlainErrorBox);
}

void tst_BaseOkCancel::helpOverTheModalWindowTakesInput_data() {
    QTest::addColumn<bool>("helpOpenedBefore");
    QTest::addColumn<bool>("helpButton");
    QTest::newRow("F1, first help") << false << false;
    QTest::newRow("F1, help opened before from the main window") << true << false;
    QTest::newRow("help button, help opened before from the main window") << true << true;
}

void tst_BaseOkCancel::helpOverTheModalWindowTakesInput() {
    QFETCH(bool, helpOpenedBefore);
    QFETCH(bool, helpButton);
    TScriptedPresenter messages;  // no message may come
    SetApplicationHelpFile(qEnvironmentVariable("ZEMLO_HELP_FILE"));
    TBaseForm main;
    // Main and modal window get different help contexts, 3 and 18, so the page checked at the end
    // shows which window's context was used.
    main.SetHelpContext(3);
    main.Initialize();
    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Opening help once from the main window and hiding it leaves a viewer that already exists
    // when help is asked for from the modal window.
    if (helpOpenedBefore) {
        QTest::keyClick(&main, Qt::Key_F1);
        QVERIFY(OpenHelpViewer());
        OpenHelpViewer()->hide();
    }

    TBaseOkCancel window(&main);
    window.SetHelpContext(18);
    window.Initialize();
    QString page;
    bool modalStillFirst = false, viewerTookEscape = false, windowTookAlt = false;
    QTimer::singleShot(0, &window, [&] {
        QApplication::setActiveWindow(&window);
        if (QTest::qWaitForWindowActive(&window)) {
            // Help is asked for either with the help button or with F1 on the focused OK button.
            if (helpButton)
                QTest::mouseClick(window.btnHelp, Qt::LeftButton);
            else
                QTest::keyClick(window.btnOk, Qt::Key_F1);
        }
        if (THelpViewer* viewer = OpenHelpViewer(); viewer && QTest::qWaitForWindowActive(viewer)) {
            QApplication::processEvents();  // the activation's focus changes, before the keys
            page = viewer->CurrentPage();
            // The viewer becoming active must not end the modal state: the modal window is still
            // the active modal widget.
            modalStillFirst = QApplication::activeModalWidget() == &window;
            // Through the window system, where input for a window behind a modal one is dropped.
            QTest::keyPress(window.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
            // ShowAccelerators tells whether the Alt press reached the modal window, proving it
            // still takes keyboard input while the viewer is active.
            windowTookAlt = window.btnOk->ShowAccelerators();
            QTest::keyRelease(window.windowHandle(), Qt::Key_Alt);
            // Escape sent to the viewer's own window should hide it; whether it took the key is
            // read from its visibility.
            QTest::keyClick(viewer->windowHandle(), Qt::Key_Escape);
            viewerTookEscape = !viewer->isVisible();
        }
        // Ends exec whatever happened above, so a failed step shows up in the checks after it
        // rather than as a hang.
        window.done(int(TModalResult::mrCancel));
    });
    window.exec();

    QCOMPARE(page, QStringLiteral("/topic18.htm"));
    QVERIFY(modalStillFirst);
    QVERIFY(windowTookAlt);
    QVERIFY(viewerTookEscape);
    QCOMPARE(messages.Count(), 0);
}

QTEST_MAIN(tst_BaseOkCancel)
#include "tst_BaseOkCancel.moc"
