// The base window: the initialisation guard, embedded child windows, Escape, Alt, F1, the control styling
// and setting a check box silently.

#include "controls/HelpViewer.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "core/HelpFile.h"
#include "forms/fBaseChild.h"
#include "forms/fBaseForm.h"
#include "testlib/CaughtError.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/widgets/WidgetTest.h"

#include <QTest>
#include <QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>

// An embedded list as the program's windows embed them: an edit and a button.
class TTestChild : public TBaseChild {
    Q_OBJECT
public:
    // Invokable with a default owner so CreateChildForm can build it from staticMetaObject; the
    // "&" in the caption marks the Alt letter the accelerator test watches.
    Q_INVOKABLE explicit TTestChild(QWidget* owner = nullptr) : TBaseChild(owner) {
        setObjectName(QStringLiteral("frmTestChild"));
        auto* layout = new QVBoxLayout(this);
        edChild = new TOrvEdit(this);
        edChild->setObjectName(QStringLiteral("edChild"));
        btnChild = new TOrvButton(this);
        btnChild->setObjectName(QStringLiteral("btnChild"));
        btnChild->SetCaption(QStringLiteral("&Toevoegen"));
        layout->addWidget(edChild);
        layout->addWidget(btnChild);
    }
    // Empty: the test child has nothing to switch on or off.
    void EnableDisable() override {}
    TOrvEdit* edChild;
    TOrvButton* btnChild;
};

// A window class that may not be embedded.
class TNotAChild : public TBaseForm {
    Q_OBJECT
public:
    // Derives from TBaseForm but not from TBaseChild; CreateChildForm rejects it with "No instance
    // of TNotAChild allowed."
    Q_INVOKABLE explicit TNotAChild(QWidget* owner = nullptr) : TBaseForm(owner) {}
};

// A window with its own controls and two hosts for embedded windows.
class TfrmHost : public TBaseForm {
    Q_OBJECT
public:
    // Builds its controls but does not initialise itself, so tests can show it before Initialize
    // and meet the guard.
    TfrmHost() {
        setObjectName(QStringLiteral("frmHost"));
        auto* layout = new QVBoxLayout(this);
        edName = new TOrvEdit(this);
        edName->setObjectName(QStringLiteral("edName"));
        btnSave = new TOrvButton(this);
        btnSave->setObjectName(QStringLiteral("btnSave"));
        btnSave->SetCaption(QStringLiteral("&Opslaan"));
        tsKosten = new QWidget(this);
        tsKosten->setObjectName(QStringLiteral("tsKosten"));
        tsLoonsommen = new QWidget(this);
        tsLoonsommen->setObjectName(QStringLiteral("tsLoonsommen"));
        // The casts give the initializer list a single element type.
        for (QWidget* w : {static_cast<QWidget*>(edName), static_cast<QWidget*>(btnSave), tsKosten, tsLoonsommen})
            layout->addWidget(w);
    }
    TOrvEdit* edName;
    TOrvButton* btnSave;
    QWidget* tsKosten;
    QWidget* tsLoonsommen;
};

namespace {
// Shows the window, makes it the active one and waits until it is, so key events go to it; a
// failed wait fails the test.
void ShowActive(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Returns the page of the first visible help viewer among the top-level widgets, or an empty
// string when none is shown.
QString VisibleHelpPage() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<THelpViewer*>(w); viewer && viewer->isVisible()) return viewer->CurrentPage();
    return QString();
}
}

class tst_BaseForm : public TWidgetTest {
    Q_OBJECT
private Q_SLOTS:
    void showingWithoutInitializeFails_data();
    void showingWithoutInitializeFails();
    void childFormIsEmbeddedHiddenUntilInitialized();
    void createChildFormRefuses_data();
    void createChildFormRefuses();
    void escapeClosesTheWindow_data();
    void escapeClosesTheWindow();
    void closeBoxCancels();
    void altShowsAcceleratorsUntilAKeyIsReleased_data();
    void altShowsAcceleratorsUntilAKeyIsReleased();
    void f1ShowsTheTopicOfTheFocusedWindow_data();
    void f1ShowsTheTopicOfTheFocusedWindow();
    void fixControlsStylesOnlyTheWindowsOwnControls();
    void checkboxIsSetWithoutClickHandlers_data();
    void checkboxIsSetWithoutClickHandlers();
    void checkboxIsRequired();
};

void tst_BaseForm::showingWithoutInitializeFails_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("raisedToCaller");
    // The toolkit's own ways of showing run the check inside the toolkit, where no error may pass.
    QTest::newRow("show") << "show" << false;
    QTest::newRow("open") << "open" << false;
    QTest::newRow("maximised") << "maximised" << false;
    // Only exec raises the error to the caller.
    QTest::newRow("exec") << "exec" << true;
}

void tst_BaseForm::showingWithoutInitializeFails() {
    QFETCH(QString, how);
    QFETCH(bool, raisedToCaller);
    TScriptedPresenter messages;
    // One message with the default answer is queued for the three toolkit ways, where the error
    // reaches the user as a message instead.
    if (!raisedToCaller) messages.Expect();
    TfrmHost window;
    const QString error = CaughtError([&] {
        if (how == QLatin1String("exec"))
            window.exec();
        else if (how == QLatin1String("open"))
            window.open();
        else if (how == QLatin1String("maximised"))
            window.showMaximized();
        else
            window.show();
    });
    const QString expected = QStringLiteral("Het scherm is niet initialized.");
    QCOMPARE(error, raisedToCaller ? expected : QString());
    // The error reaches either the caller or the presenter: exec gives no message, the other three
    // give exactly one, in the plain error box.
    QCOMPARE(messages.Count(), raisedToCaller ? 0 : 1);
    if (!raisedToCaller) {
        QCOMPARE(messages.Last().Text, expected);
        QVERIFY(messages.Last().PlainErrorBox);
    }
    // The refused window stays hidden however it was shown, and exec leaves no modal attribute
    // behind.
    QVERIFY(!window.isVisible());
    if (how == QLatin1String("exec")) QVERIFY(!window.testAttribute(Qt::WA_ShowModal));

    // After Initialize the same window shows, so the guard was the only obstacle.
    window.Initialize();
    window.show();
    QVERIFY(window.isVisible());
}

void tst_BaseForm::childFormIsEmbeddedHiddenUntilInitialized() {
    TfrmHost window;
    // Created before the host window is initialised; the child is placed in tsKosten as an
    // embedded widget, not as a window.
    TBaseForm* child = window.CreateChildForm(&TTestChild::staticMetaObject, window.tsKosten);
    QVERIFY(qobject_cast<TTestChild*>(child));
    QCOMPARE(child->parentWidget(), window.tsKosten);
    QVERIFY(!child->isWindow());
    // ChildFormExists answers per host: tsKosten has one, tsLoonsommen none.
    QVERIFY(window.ChildFormExists(window.tsKosten));
    QVERIFY(!window.ChildFormExists(window.tsLoonsommen));

    window.Initialize();
    window.show();
    // Showing the host leaves the child hidden; the child's own Initialize shows it.
    QVERIFY(!child->isVisible());
    child->Initialize();
    QVERIFY(child->isVisible());
    // The layout is activated so the child's geometry is settled; it must fill the host's whole
    // rectangle.
    window.tsKosten->layout()->activate();
    QCOMPARE(child->geometry(), window.tsKosten->rect());
}

void tst_BaseForm::createChildFormRefuses_data() {
    QTest::addColumn<QString>("childClass");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expected");
    // Each message starts with the host window's class and the method name.
    QTest::newRow("no class") << QString() << "tsLoonsommen"
                              << "TfrmHost.CreateChildForm: No ChildFormClass specified";
    QTest::newRow("no host") << "TTestChild" << QString() << "TfrmHost.CreateChildForm: No ParentControl specified";
    QTest::newRow("not a child window") << "TNotAChild"
                                        << "tsLoonsommen"
                                        << "TfrmHost.CreateChildForm: No instance of TNotAChild allowed.";
    // The host name appears in lower case in this message.
    QTest::newRow("host taken")
        << "TTestChild"
        << "tsKosten"
        << "TfrmHost.CreateChildForm: WinControl \"tskosten\" already has a child form assigned.";
}

void tst_BaseForm::createChildFormRefuses() {
    QFETCH(QString, childClass);
    QFETCH(QString, host);
    QFETCH(QString, expected);
    TfrmHost window;
    // tsKosten already holds a child in every row, which is what the "host taken" row collides
    // with.
    window.CreateChildForm(&TTestChild::staticMetaObject, window.tsKosten);
    const QMetaObject* classes[] = {&TTestChild::staticMetaObject, &TNotAChild::staticMetaObject};
    // Resolves the row's class name against the two known classes; an empty or unknown name leaves
    // nullptr.
    const QMetaObject* metaObject = nullptr;
    for (const QMetaObject* candidate : classes)
        if (childClass == QLatin1String(candidate->className())) metaObject = candidate;
    QWidget* hostControl = host.isEmpty() ? nullptr : window.findChild<QWidget*>(host);

    QCOMPARE(CaughtError([&] { window.CreateChildForm(metaObject, hostControl); }), expected);
    // Exactly one TBaseForm below the window, the first child: the refused call left nothing
    // behind.
    QCOMPARE(window.findChildren<TBaseForm*>().size(), 1);
}

void tst_BaseForm::escapeClosesTheWindow_data() {
    QTest::addColumn<bool>("inChild");
    QTest::newRow("focus in the window") << false;
    QTest::newRow("focus in an embedded window") << true;
}

void tst_BaseForm::escapeClosesTheWindow() {
    QFETCH(bool, inChild);
    TfrmHost window;
    auto* child = static_cast<TTestChild*>(window.CreateChildForm(&TTestChild::staticMetaObject, window.tsKosten));
    child->Initialize();
    window.Initialize();
    QWidget* focus = inChild ? static_cast<QWidget*>(child->edChild) : window.edName;
    // Posted with a zero delay because exec blocks; the timer fires once exec's event loop runs,
    // then focuses the control and presses Escape.
    QTimer::singleShot(0, focus, [focus] {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
    });
    // Escape from the window's own edit or from the embedded one ends the host's exec with Cancel.
    QCOMPARE(window.exec(), int(TModalResult::mrCancel));
    // The embedded window is still visible within the host: Escape closed the host, not the child.
    QVERIFY(child->isVisibleTo(&window));
}

void tst_BaseForm::closeBoxCancels() {
    TfrmHost window;
    window.Initialize();
    // close() stands in for the close box; it must count as Cancel.
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    QCOMPARE(window.exec(), int(TModalResult::mrCancel));
}

void tst_BaseForm::altShowsAcceleratorsUntilAKeyIsReleased_data() {
    QTest::addColumn<bool>("inChild");
    QTest::newRow("the window's button") << false;
    QTest::newRow("a button of an embedded window") << true;
}

void tst_BaseForm::altShowsAcceleratorsUntilAKeyIsReleased() {
    QFETCH(bool, inChild);
    TfrmHost window;
    auto* child = static_cast<TTestChild*>(window.CreateChildForm(&TTestChild::staticMetaObject, window.tsKosten));
    child->Initialize();
    window.Initialize();
    ShowActive(&window);
    TOrvButton* button = inChild ? child->btnChild : window.btnSave;
    // The edit is in the other part of the window than the button, so typing in the host affects
    // the child's button and the reverse.
    TOrvEdit* edit = inChild ? window.edName : child->edChild;  // the key may be typed anywhere in the window
    edit->setFocus();

    // Pressing Alt shows the accelerator letters; releasing it hides them.
    QTest::keyPress(edit, Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(button->ShowAccelerators());
    QTest::keyRelease(edit, Qt::Key_Alt);
    QVERIFY(!button->ShowAccelerators());

    // A key held with Alt also counts; the release of any key hides the letters.
    QTest::keyPress(edit, Qt::Key_X, Qt::AltModifier);
    QVERIFY(button->ShowAccelerators());
    QTest::keyRelease(edit, Qt::Key_X);
    QVERIFY(!button->ShowAccelerators());

    // Another window's keys leave this window alone.
    TfrmHost other;
    other.Initialize();
    // The second window is made active; its Alt must leave the first window's letters hidden while
    // showing its own.
    ShowActive(&other);
    QTest::keyPress(other.edName, Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(!button->ShowAccelerators());
    QVERIFY(other.btnSave->ShowAccelerators());
    // Released so no key is left pressed at the end of the test.
    QTest::keyRelease(other.edName, Qt::Key_Alt);
}

void tst_BaseForm::f1ShowsTheTopicOfTheFocusedWindow_data() {
    QTest::addColumn<bool>("inChild");
    QTest::addColumn<int>("childTopic");
    QTest::addColumn<QString>("page");
    // The page is "/topic" plus the context as two digits, so context 5 gives "/topic05.htm".
    QTest::newRow("window's own control") << false << 0 << "/topic05.htm";
    // A child without a topic of its own (0) falls back to the HelpContext of its host control,
    // 18.
    QTest::newRow("embedded window without topic: the host control's") << true << 0 << "/topic18.htm";
    QTest::newRow("embedded window with a topic of its own") << true << 19 << "/topic19.htm";
}

void tst_BaseForm::f1ShowsTheTopicOfTheFocusedWindow() {
    QFETCH(bool, inChild);
    QFETCH(int, childTopic);
    QFETCH(QString, page);
    TScriptedPresenter messages;
    // The help file comes from ZEMLO_HELP_FILE, which must name a file holding these topics.
    SetApplicationHelpFile(qEnvironmentVariable("ZEMLO_HELP_FILE"));
    TfrmHost window;
    window.SetHelpContext(5);
    // The host widget's topic is set as a dynamic property, since the host is a plain QWidget.
    window.tsKosten->setProperty("HelpContext", 18);
    auto* child = static_cast<TTestChild*>(window.CreateChildForm(&TTestChild::staticMetaObject, window.tsKosten));
    child->SetHelpContext(childTopic);
    child->Initialize();
    window.Initialize();
    ShowActive(&window);
    QWidget* focus = inChild ? static_cast<QWidget*>(child->edChild) : window.edName;
    focus->setFocus();

    // F1 on the focused control opens the help viewer on the topic found for that control.
    QTest::keyClick(focus, Qt::Key_F1);
    QCOMPARE(VisibleHelpPage(), page);
}

void tst_BaseForm::fixControlsStylesOnlyTheWindowsOwnControls() {
    TfrmHost window;
    auto* grid = new TOrvDBSortGrid(&window);
    auto* memo = new TOrvMemo(&window);
    // Taken before FixControls to show afterwards that the memo was left unchanged.
    const QColor memoColour = memo->FocusedColor();
    // Black first, so white afterwards can only come from FixControls.
    window.btnSave->SetHoverFontColor(Qt::black);
    auto* child = static_cast<TTestChild*>(window.CreateChildForm(&TTestChild::staticMetaObject, window.tsKosten));
    const QColor childEditColour = child->edChild->FocusedColor();
    // The embedded edit must start other than white, so white later proves it was restyled.
    QVERIFY(childEditColour != QColor(Qt::white));

    window.FixControls();

    QCOMPARE(window.btnSave->HoverFontColor(), QColor(Qt::white));
    QCOMPARE(window.edName->FocusedColor(), QColor(Qt::white));
    // The grid's cells get Arial 10 and rows 21 pixels high.
    QCOMPARE(grid->Grid()->font().family(), QStringLiteral("Arial"));
    QCOMPARE(grid->Grid()->font().pointSize(), 10);
    QCOMPARE(grid->Grid()->verticalHeader()->defaultSectionSize(), 21);
    QCOMPARE(memo->FocusedColor(), memoColour);
    // Controls of the embedded window are untouched by the host's FixControls.
    QCOMPARE(child->edChild->FocusedColor(), childEditColour);

    // The embedded window styles its own controls when it is shown.
    child->Initialize();
    window.Initialize();
    window.show();
    // Once both are initialised and the host is shown, the child's edit has the white focused
    // colour.
    QCOMPARE(child->edChild->FocusedColor(), QColor(Qt::white));
}

void tst_BaseForm::checkboxIsSetWithoutClickHandlers_data() {
    QTest::addColumn<bool>("initial");
    QTest::addColumn<bool>("value");
    QTest::newRow("check") << false << true;
    QTest::newRow("uncheck") << true << false;
}

void tst_BaseForm::checkboxIsSetWithoutClickHandlers() {
    QFETCH(bool, initial);
    QFETCH(bool, value);
    TfrmHost window;
    auto* checkBox = new TOrvCheckBox(&window);
    checkBox->setChecked(initial);
    int handlerRuns = 0;
    // The toggled handler stands for the click handlers: any run of it is counted here.
    connect(checkBox, &QCheckBox::toggled, &window, [&handlerRuns] { ++handlerRuns; });

    // Sets the state with the handlers kept out, so the count stays 0.
    window.SetCheckboxCheckedWithoutOnClickEvent(checkBox, value);
    QCOMPARE(checkBox->isChecked(), value);
    QCOMPARE(handlerRuns, 0);

    // The handlers are back afterwards.
    checkBox->setChecked(initial);
    // Setting the box back through setChecked runs the handler once, so the connection was
    // restored.
    QCOMPARE(handlerRuns, 1);
}

void tst_BaseForm::checkboxIsRequired() {
    TfrmHost window;
    // A null checkbox raises an error prefixed with the window's class and the method name.
    QCOMPARE(CaughtError([&] { window.SetCheckboxCheckedWithoutOnClickEvent(nullptr, true); }),
             QStringLiteral("TfrmHost.SetCheckboxCheckedWithoutOnClickEvent: No checkbox specified"));
}

QTEST_MAIN(tst_BaseForm)
#include "tst_BaseForm.moc"
