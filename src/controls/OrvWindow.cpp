/*
 * Builds the program's standard windows and the parts they share. TOrvWindow sets up a white
 * background, the font and an F1 help action when constructed, refuses to appear until Initialize
 * has run, and restyles the controls it owns each time it is shown. It also watches the
 * application's key events to show button accelerators while Alt is held. The free functions stack
 * a body panel above a bottom bar, create the Ok and Annuleren actions with their picture buttons,
 * and centre those buttons; OwningWindow decides which window a control belongs to when windows
 * are embedded in one another.
 */
#include "controls/OrvWindow.h"

#include "controls/HelpViewer.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "core/OrvMessages.h"
#include "support/OrvErrors.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

// Outside any namespace: the macro declares the resource initialiser at global scope.
static void LoadControlPictures() { Q_INIT_RESOURCE(OrvControls); }

namespace {
constexpr int kBarButtonWidth = 110;
constexpr int kBarButtonHeight = 34;
constexpr int kBarButtonGap = 2;

EOrvError NotInitialized() { return EOrvError(QStringLiteral("Het scherm is niet initialized.")); }

// A hidden label that only keeps a picture loaded from the control resources; FixControls reads
// the hover picture from it.
QLabel* ButtonPicture(QWidget* window, const char* name, const QString& resource) {
    auto* picture = new QLabel(window);
    picture->setObjectName(QLatin1String(name));
    picture->setGeometry(0, 0, 116, 54);
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap(resource));
    picture->hide();
    return picture;
}
}

QFrame* NewPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

// The body takes all spare height (stretch 1) and the bar keeps its fixed height below it, with no
// margins or spacing between them. The layout is installed on the window itself.
TBodyAndBar NewBodyAndBar(QWidget* window, int barHeight) {
    const auto panel = [window](const char* name) {
        QFrame* p = NewPanel(window, name);
        p->setFont(ArialPixels(13));
        return p;
    };
    QFrame* body = panel("pnlBody");
    body->setContentsMargins(4, 4, 4, 4);
    body->setAutoFillBackground(true);
    QPalette bodyColour = body->palette();
    bodyColour.setColor(QPalette::Window, QColor(192, 228, 240));
    body->setPalette(bodyColour);

    QFrame* bar = panel("pnlOkCancel");
    bar->setFixedHeight(barHeight);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(body, 1);
    layout->addWidget(bar);
    return {body, bar};
}

// The search starts at the parent, so for a TOrvWindow the result is the window hosting it, not
// itself. Null means there is no TOrvWindow above the control.
TOrvWindow* OwningWindow(const QWidget* control) {
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* window = qobject_cast<TOrvWindow*>(parent)) return window;
    return nullptr;
}

TOrvButton* NewBarButton(QWidget* bar, const char* name, QAction* action) {
    auto* button = new TOrvButton(bar);
    button->setObjectName(QLatin1String(name));
    button->SetCaption(action->text());
    button->resize(kBarButtonWidth, kBarButtonHeight);
    StyleAsPictureButton(button);
    BindButtonToAction(button, action);
    return button;
}

TOkCancelBar NewOkCancelBar(QWidget* window, QWidget* bar, std::function<void()> ok, std::function<void()> cancel) {
    const auto action = [window](const QString& caption, const char* name, std::function<void()> handler) {
        auto* a = new QAction(caption, window);
        a->setObjectName(QLatin1String(name));
        ConnectGuarded(a, &QAction::triggered, window, std::move(handler));
        return a;
    };
    TOkCancelBar result{action(QStringLiteral("&Ok"), "acOk", std::move(ok)),
                        action(QStringLiteral("&Annuleren"), "acCancel", std::move(cancel)), nullptr, nullptr};
    // The actions are children of the window and live as long as it does; the buttons stay at the
    // bar's origin until CentreBarButtons places them.
    result.BtnOk = NewBarButton(bar, "btnOk", result.Ok);
    result.BtnCancel = NewBarButton(bar, "btnCancel", result.Cancel);
    QWidget::setTabOrder(result.BtnOk, result.BtnCancel);
    return result;
}

// Buttons are skipped by isHidden rather than isVisible, so the buttons of a bar that is not shown
// yet still count. Example: a 400-pixel bar at x 0 with two 110-pixel buttons gives a total of
// 222, so the first button goes to 89 and the second to 201, each centred vertically.
void CentreBarButtons(const QWidget* bar, const QList<TOrvButton*>& buttons) {
    QList<TOrvButton*> shown;
    int total = 0;
    for (TOrvButton* button : buttons)
        if (!button->isHidden()) {
            total += (shown.isEmpty() ? 0 : kBarButtonGap) + button->width();
            shown.append(button);
        }
    int left = bar->width() / 2 + bar->x() - total / 2;
    for (TOrvButton* button : shown) {
        button->move(left, (bar->height() - button->height()) / 2);
        left += button->width() + kBarButtonGap;
    }
}

TOrvWindow::TOrvWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint) {
    // A function-local static runs the resource initialiser once per process, when the first
    // window is constructed.
    static const bool picturesLoaded = (LoadControlPictures(), true);
    Q_UNUSED(picturesLoaded);

    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setFont(ArialPixels(13));

    acHelp = new QAction(QStringLiteral("&Help"), this);
    acHelp->setObjectName(QStringLiteral("acHelp"));
    acHelp->setShortcut(QKeySequence(Qt::Key_F1));
    // The shortcut works anywhere in this window, including inside windows embedded in it.
    acHelp->setShortcutContext(Qt::WindowShortcut);
    addAction(acHelp);
    ConnectGuarded(acHelp, &QAction::triggered, this, [this] {
        // F1 belongs to the window that has the focus, which may be embedded in this one.
        TOrvWindow* target = this;
        if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) target = OwningWindow(focus);
        target->acHelpExecute();
    });

    imgButton = ButtonPicture(this, "imgButton", QStringLiteral(":/controls/button.png"));
    imgButtonHover = ButtonPicture(this, "imgButtonHover", QStringLiteral(":/controls/button_hover.png"));

    // The filter sits on the whole application so that Alt is seen whichever control has the
    // focus; eventFilter ignores keys meant for other windows.
    qApp->installEventFilter(this);
}

void TOrvWindow::Initialize() { FInitialized = true; }

void TOrvWindow::setVisible(bool visible) {
    // The toolkit calls this from its own functions (show, open, a state change), so an error may not
    // leave it: the refusal goes to the default error handler and the window stays hidden.
    GuardUiAction([&] {
        // Only a top-level window is checked, and only when it is being shown; an embedded window
        // is never refused, and hiding never is either.
        if (visible && isWindow() && !FInitialized) throw NotInitialized();
        QDialog::setVisible(visible);
    });
}

int TOrvWindow::exec() {
    // Only the program calls exec, so the refusal reaches the code that wanted to show the window.
    if (isWindow() && !FInitialized) throw NotInitialized();
    return RunModal([this] { return QDialog::exec(); });
}

void TOrvWindow::reject() {
    // Escape in an embedded window reaches this window first; it closes the window it sits in.
    if (!isWindow()) {
        // window() is the top-level window the embedded one sits in.
        window()->close();
        return;
    }
    done(int(TModalResult::mrCancel));
}

void TOrvWindow::FixControls() {
    const QPixmap hoverPicture = imgButtonHover->pixmap();
    for (QWidget* control : findChildren<QWidget*>()) {
        // Controls of an embedded window are skipped here; that window restyles them in its own
        // showEvent.
        if (OwningWindow(control) != this) continue;
        if (auto* button = qobject_cast<TOrvButton*>(control)) {
            button->SetHoverImage(hoverPicture);
            button->SetHoverFontColor(Qt::white);
        } else if (auto* edit = qobject_cast<TOrvEdit*>(control)) {
            edit->SetFocusedColor(Qt::white);
        } else if (auto* grid = qobject_cast<TOrvDBSortGrid*>(control)) {
            // Grids get a 10-point Arial font and 21-pixel rows, unlike the window's 13-pixel
            // font.
            QFont gridFont(QStringLiteral("Arial"));
            gridFont.setPointSize(10);
            grid->Grid()->setFont(gridFont);
            grid->SetDefaultRowHeight(21);
        }
    }
}

void TOrvWindow::ShowAccelerators() { TOrvButton::ShowButtonAccelerators(this, true); }

void TOrvWindow::HideAccelerators() { TOrvButton::ShowButtonAccelerators(this, false); }

void TOrvWindow::showEvent(QShowEvent* event) {
    // The dialog's own show handling centres a window on its owner; an embedded window stays where its
    // host's layout puts it.
    if (isWindow())
        QDialog::showEvent(event);
    else
        QWidget::showEvent(event);
    // This runs on every show, so controls added after the first show are styled too.
    FixControls();
}

bool TOrvWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only key events for widgets in this window matter. Returning false passes every event on
    // unchanged.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || receiver->window() != this) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) {
        const bool altHeld = key->key() == Qt::Key_Alt || key->modifiers().testFlag(Qt::AltModifier);
        // The flag makes a held Alt, auto-repeated presses included, show the accelerators only
        // once.
        if (altHeld && !bAltPressed) {
            bAltPressed = true;
            ShowAccelerators();
        }
    } else if (bAltPressed) {
        bAltPressed = false;
        HideAccelerators();
    }
    return false;
}

void TOrvWindow::acHelpExecute() {
    int topic = HelpContext();
    // Topic 0 means no topic: an embedded window then uses its host control's HelpContext
    // property, and a missing property also reads as 0.
    if (topic == 0 && !isWindow() && parentWidget()) topic = parentWidget()->property("HelpContext").toInt();
    ShowHelpTopic(topic);
}

// metaObject gives the most derived class that declares Q_OBJECT, not TOrvWindow.
QString TOrvWindow::ClassName() const { return QString::fromLatin1(metaObject()->className()); }
