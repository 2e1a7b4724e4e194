/*
 * The program's own widgets: a painted button with pictures, hover colours and borders, a label,
 * and input controls (edit, memo, drop-down, check box) that change their background colour while
 * focused and can move focus on Enter. A button closes its dialog with its modal result when
 * clicked, and clicks itself on Escape when marked cancel. The input controls call ShowFocus from
 * their focus events. The edit sends every paste, by key or menu, through BeforePaste. Read-only
 * controls ignore right clicks, context menus and keys that would change them.
 */
#include "controls/OrvComp.h"

#include "controls/fCharSet.h"

#include <QPointer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProxyStyle>

namespace {
// Only the Base role, the background of text fields, changes; the palette is copied and assigned
// back, so every other role stays as it was.
void SetBase(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, color);
    widget->setPalette(p);
}

// The application's default Base colour, used to undo the focused colour when a control loses
// focus.
QColor NormalBase() { return QPalette().color(QPalette::Base); }

bool IsEnter(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

// The platform's style opens a drop-down as a menu of all its items, which ignores the rows a drop-down asks
// for (MaxVisibleItems); the program's drop-downs open a list of that many rows, as on Windows.
class TListPopupStyle : public QProxyStyle {
public:
    // A zero for SH_ComboBox_Popup makes the drop-down open its list view instead of a menu; every
    // other hint goes to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        return hint == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// One style shared by all drop-downs, made on first use; the QPointer is null again if the style
// is deleted, and a new one is then made.
QStyle* ListPopupStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new TListPopupStyle();
        style->setParent(qApp);  // goes with the application, after the last drop-down
    }
    return style;
}
}

// After exec returns, activation goes back to the window that was active before, but only if it
// still exists (the QPointer is null once it is deleted), is visible and is not active already;
// exec's result is returned unchanged.
int RunModal(const std::function<int()>& exec) {
    const QPointer<QWidget> before = QApplication::activeWindow();
    const int result = exec();
    if (before && before->isVisible() && QApplication::activeWindow() != before) before->activateWindow();
    return result;
}

// A pixel size rather than a point size, so the text has the same pixel height whatever the
// screen's resolution.
QFont ArialPixels(int pixelSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    return font;
}

// The resource must be initialised before the ":/controls/" pictures can load; the hover colour
// equals the normal colour, so on hover only the picture changes.
void StyleAsPictureButton(TOrvButton* button) {
    Q_INIT_RESOURCE(OrvControls);
    QFont font = ArialPixels(13);
    font.setBold(true);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    button->SetFontColor(Qt::white);
    button->SetHoverFontColor(Qt::white);
    button->SetBackgroundImage(QPixmap(QStringLiteral(":/controls/button.png")));
    button->SetHoverImage(QPixmap(QStringLiteral(":/controls/button_hover.png")));
}

// A click triggers the action, and the button's enabled state follows the action's, both now and
// on every change.
void BindButtonToAction(TOrvButton* button, QAction* action) {
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    button->setEnabled(action->isEnabled());
}

// Each pixel becomes 0.3 red + 0.6 green + 0.1 blue, with alpha kept: pure red (255,0,0) gives
// qRound(76.5) = 77, pure green gives 153.
QPixmap GreyPicture(const QPixmap& picture) {
    // ARGB32 makes each scan line an array of QRgb words that can be read and written in place.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int grey = qRound(0.3 * qRed(p) + 0.6 * qGreen(p) + 0.1 * qBlue(p));
            line[x] = qRgba(grey, grey, grey, qAlpha(p));
        }
    }
    return QPixmap::fromImage(image);
}

// --- TOrvButton ---

TOrvButton::TOrvButton(QWidget* parent) : QAbstractButton(parent) {
    resize(100, 25);
    setText(QStringLiteral("OrvButton"));
    setFocusPolicy(Qt::StrongFocus);
    // Without hover events, HoverEnter and HoverLeave never reach event(), so the hover look would
    // not be repainted.
    setAttribute(Qt::WA_Hover);
    // Connected first, so the window knows its result before the click handlers run.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Only a button inside a QDialog with a result other than mrNone ends the dialog; exec
        // then returns the result's number.
        if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && FModalResult != TModalResult::mrNone)
            dialog->done(int(FModalResult));
    });
}

void TOrvButton::SetBackgroundImage(const QPixmap& picture) {
    FBackgroundImage = picture;
    // The grey picture is made once here, so painting a disabled button only has to pick it; a
    // null picture gives a null grey picture.
    FGreyImage = picture.isNull() ? QPixmap() : GreyPicture(picture);
    update();
}

void TOrvButton::SetHoverImage(const QPixmap& picture) {
    FHoverImage = picture;
    update();
}

void TOrvButton::SetStretchBackground(bool stretch) {
    FStretchBackground = stretch;
    update();
}

void TOrvButton::SetFontColor(const QColor& color) {
    FFontColor = color;
    update();
}

void TOrvButton::SetHoverFontColor(const QColor& color) {
    FHoverFontColor = color;
    update();
}

void TOrvButton::SetBorderStyle(TButtonBorderStyle style) {
    FBorderStyle = style;
    update();
}

void TOrvButton::SetBorderColor(const QColor& color) {
    FBorderColor = color;
    update();
}

void TOrvButton::SetInactiveBorderColor(const QColor& color) {
    FInactiveBorderColor = color;
    update();
}

void TOrvButton::SetInactiveTextColor(const QColor& color) {
    FInactiveTextColor = color;
    update();
}

void TOrvButton::SetFocusShape(TFocusShape shape) {
    FFocusShape = shape;
    update();
}

// Nothing happens when the button is already in the asked state; switching off deletes the
// shortcut, so Escape no longer reaches the button.
void TOrvButton::SetCancel(bool cancel) {
    if (cancel == Cancel()) return;
    if (!cancel) {
        delete FCancelShortcut;
        FCancelShortcut = nullptr;
        return;
    }
    // Only a plain Escape: Shift, Ctrl or Alt with Escape are other key sequences.
    FCancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WindowShortcut);
    // The shortcut works anywhere in the button's window, but clicks only while the button is
    // enabled.
    connect(FCancelShortcut, &QShortcut::activated, this, [this] {
        if (isEnabled()) click();
    });
}

void TOrvButton::SetShowAccelerators(bool show) {
    if (FShowAccelerators == show) return;
    FShowAccelerators = show;
    update();
}

void TOrvButton::ShowButtonAccelerators(QWidget* window, bool show) {
    for (TOrvButton* button : window->findChildren<TOrvButton*>()) button->SetShowAccelerators(show);
}

QColor TOrvButton::CaptionColor() const {
    // A button with a background picture but no hover picture keeps its normal caption colour on
    // hover, since its picture does not change; a plain painted button turns blue on hover, so it
    // takes the hover colour.
    if (underMouse() && isEnabled() && (!FHoverImage.isNull() || FBackgroundImage.isNull())) return FHoverFontColor;
    return isEnabled() ? FFontColor : FInactiveTextColor;
}

void TOrvButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect whole = rect();
    const QColor border = isEnabled() ? FBorderColor : FInactiveBorderColor;
    const bool hover = underMouse() && isEnabled();
    // With a picture, the hover picture comes first, then the normal picture when enabled, else
    // the grey one; the border is drawn over it afterwards.
    if (!FBackgroundImage.isNull()) {
        painter.save();
        // The clip keeps the picture one pixel inside the rounded border, so it does not show
        // beyond the rounded corners.
        if (FBorderStyle == TButtonBorderStyle::bbsRoundRectangle) painter.setClipRect(whole.adjusted(1, 1, -1, -1));
        const QPixmap& picture = hover && !FHoverImage.isNull() ? FHoverImage
                                 : isEnabled()                  ? FBackgroundImage
                                                                : FGreyImage;
        if (FStretchBackground)
            painter.drawPixmap(whole, picture);
        else
            painter.drawPixmap(0, 0, picture);
        painter.restore();
        if (FBorderStyle != TButtonBorderStyle::bbsNone) {
            painter.setPen(border);
            painter.setBrush(Qt::NoBrush);
            // A one-pixel pen draws one pixel beyond the rectangle's right and bottom edges, hence
            // the inset of -1.
            if (FBorderStyle == TButtonBorderStyle::bbsRectangle)
                painter.drawRect(whole.adjusted(0, 0, -1, -1));
            else
                painter.drawRoundedRect(whole.adjusted(0, 0, -1, -1), 5, 5);
        }
    } else {
        painter.setPen(isEnabled() ? FBorderColor : FInactiveBorderColor);
        painter.setBrush(hover ? QColor(0, 128, 192) : palette().color(QPalette::Button));
        if (FBorderStyle == TButtonBorderStyle::bbsRoundRectangle)
            painter.drawRoundedRect(whole.adjusted(0, 0, -1, -1), 5, 5);
        else
            painter.drawRect(whole.adjusted(0, 0, -1, -1));
    }

    const QColor caption = CaptionColor();
    QFont captionFont = font();
    captionFont.setUnderline(hasFocus() && FFocusShape == TFocusShape::fshUnderline);
    painter.setFont(captionFont);
    painter.setPen(caption);
    QString plain = text();
    // Single accelerator markers are removed only to measure the width as shown: "&Opslaan" is
    // measured as "Opslaan", and "&&" loses its second ampersand and is measured as the "&" that
    // is drawn.
    plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const QFontMetrics metrics(captionFont);
    // Centred by hand: a width of 100 and a caption 60 wide give left = 20; the full text is drawn
    // with the mnemonic flag, so the accelerator underline shows only when FShowAccelerators is
    // set.
    const int left = (width() - metrics.horizontalAdvance(plain)) / 2;
    const int top = (height() - metrics.height()) / 2;
    const int flags = Qt::AlignLeft | Qt::AlignTop | (FShowAccelerators ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
    painter.drawText(QRect(left, top, width() - left, metrics.height()), flags, text());

    // The focus rectangle lies two pixels inside the edge, in the caption colour, dotted or solid
    // by FFocusShape.
    if (hasFocus() && (FFocusShape == TFocusShape::fshRectangle || FFocusShape == TFocusShape::fshDotRectangle)) {
        painter.setPen(QPen(caption, 1, FFocusShape == TFocusShape::fshDotRectangle ? Qt::DotLine : Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(2, 2), QPoint(width() - 3, height() - 3)));
    }
}

void TOrvButton::keyPressEvent(QKeyEvent* event) {
    // The Enter of the numeric keypad comes with the keypad modifier and counts as a plain Enter.
    if (IsEnter(event) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TOrvButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    // Losing focus hides the accelerator underlines of every button in the window, not only of
    // this one.
    ShowButtonAccelerators(window(), false);
}

bool TOrvButton::event(QEvent* event) {
    // Hovering changes the picture, the fill and the caption colour, so entering or leaving must
    // repaint.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) update();
    return QAbstractButton::event(event);
}

// --- TOrvLabel ---

TOrvLabel::TOrvLabel(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(false);
    QFont f = font();
    f.setFamily(QStringLiteral("Microsoft Sans Serif"));
    setFont(f);
}

void TInputControlLook::ShowFocus(QWidget* control, bool focused) const {
    SetBase(control, focused ? FFocusedColor : NormalBase());
}

// --- TOrvEdit ---

TOrvEdit::TOrvEdit(QWidget* parent) : QLineEdit(parent) {}

void TOrvEdit::PasteWithEvent() {
    Q_EMIT BeforePaste();
    paste();
}

void TOrvEdit::keyPressEvent(QKeyEvent* event) {
    // With TabOnEnter, Enter moves to the next control, and F11 opens the character chooser; a
    // null character from it inserts nothing.
    if (IsEnter(event) && TabOnEnter()) {
        focusNextPrevChild(true);
        return;
    }
    if (event->key() == Qt::Key_F11 && TabOnEnter() && !isReadOnly()) {
        if (const QChar chosen = TfrmCharSet::Choose(this); !chosen.isNull()) insert(chosen);
        return;
    }
    // The paste key also goes through PasteWithEvent, so BeforePaste is emitted before the
    // clipboard text is inserted.
    if (event == QKeySequence::Paste && !isReadOnly()) {
        PasteWithEvent();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TOrvEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    ShowFocus(this, true);
}

void TOrvEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    ShowFocus(this, false);
}

void TOrvEdit::mousePressEvent(QMouseEvent* event) {
    // A read-only edit does not react to the right button, and it shows no context menu either.
    if (event->button() == Qt::RightButton && isReadOnly()) return;
    QLineEdit::mousePressEvent(event);
}

void TOrvEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (isReadOnly()) return;
    QMenu* menu = createStandardContextMenu();
    if (QAction* pasteAction = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // The paste of the menu goes through the before-paste event as well.
        disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
        connect(pasteAction, &QAction::triggered, this, &TOrvEdit::PasteWithEvent);
    }
    menu->exec(event->globalPos());
    delete menu;
}

// --- TOrvMemo ---

TOrvMemo::TOrvMemo(QWidget* parent) : TSpelCheckMemo(parent) {}

void TOrvMemo::keyPressEvent(QKeyEvent* event) {
    // Only a plain Enter moves on; Enter with a modifier goes to the editor.
    if (IsEnter(event) && TabOnEnter() && event->modifiers() == Qt::NoModifier) {
        // The editor's own version refuses to leave an editable text.
        QWidget::focusNextPrevChild(true);
        return;
    }
    TSpelCheckMemo::keyPressEvent(event);
}

void TOrvMemo::focusInEvent(QFocusEvent* event) {
    TSpelCheckMemo::focusInEvent(event);
    ShowFocus(this, true);
}

void TOrvMemo::focusOutEvent(QFocusEvent* event) {
    TSpelCheckMemo::focusOutEvent(event);
    ShowFocus(this, false);
}

void TOrvMemo::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && isReadOnly()) return;
    TSpelCheckMemo::mousePressEvent(event);
}

void TOrvMemo::contextMenuEvent(QContextMenuEvent* event) {
    if (!isReadOnly()) TSpelCheckMemo::contextMenuEvent(event);
}

// --- TOrvCombobox ---

TOrvCombobox::TOrvCombobox(QWidget* parent) : QComboBox(parent) {
    setStyle(ListPopupStyle());
    QFont f = font();
    f.setFamily(QStringLiteral("Microsoft Sans Serif"));
    setFont(f);
}

// Only an editable drop-down has a line edit to make read-only; FReadOnly also blocks the list,
// the wheel, the context menu and changing keys.
void TOrvCombobox::SetReadOnly(bool readOnly) {
    FReadOnly = readOnly;
    if (isEditable()) lineEdit()->setReadOnly(readOnly);
}

void TOrvCombobox::showPopup() {
    if (!FReadOnly) QComboBox::showPopup();
}

void TOrvCombobox::keyPressEvent(QKeyEvent* event) {
    const bool listOpen = view()->isVisible();
    // With the list open, Enter chooses the item instead of moving to the next control.
    if (IsEnter(event) && TabOnEnter() && !listOpen) {
        focusNextPrevChild(true);
        return;
    }
    if (FReadOnly) {
        const int key = event->key();
        // A read-only editable drop-down still lets the caret move; any other key is ignored and
        // passes on to the parent.
        if (isEditable() && (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Right))
            QComboBox::keyPressEvent(event);
        else
            event->ignore();
        return;
    }
    // F11 opens the character chooser only when there is a line edit to insert into.
    if (event->key() == Qt::Key_F11 && isEditable()) {
        if (const QChar chosen = TfrmCharSet::Choose(this); !chosen.isNull()) lineEdit()->insert(chosen);
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TOrvCombobox::wheelEvent(QWheelEvent* event) {
    if (FReadOnly) return;
    QComboBox::wheelEvent(event);
}

void TOrvCombobox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    ShowFocus(this, true);
}

void TOrvCombobox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    ShowFocus(this, false);
}

void TOrvCombobox::contextMenuEvent(QContextMenuEvent* event) {
    if (!FReadOnly) QComboBox::contextMenuEvent(event);
}

// --- TOrvCheckBox ---

TOrvCheckBox::TOrvCheckBox(QWidget* parent) : QCheckBox(parent) { SetFocusedColor(QColor(255, 255, 191)); }

void TOrvCheckBox::keyPressEvent(QKeyEvent* event) {
    // With TabOnEnter, Enter moves to the next control instead of going to the check box.
    if (IsEnter(event) && TabOnEnter()) {
        focusNextPrevChild(true);
        return;
    }
    QCheckBox::keyPressEvent(event);
}

// The check square is drawn on the Base colour, so the focused colour shows in the square.
void TOrvCheckBox::focusInEvent(QFocusEvent* event) {
    QCheckBox::focusInEvent(event);
    ShowFocus(this, true);
}

void TOrvCheckBox::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    ShowFocus(this, false);
}
