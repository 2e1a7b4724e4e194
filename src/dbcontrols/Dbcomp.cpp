/*
 * Provides the base of the data-bound input controls: a labelled wrapper around one inner control
 * that holds a loaded database value, shows it, validates it and reports changes. A subclass hands
 * its inner control to SetInput, which routes that control's key presses and focus loss through
 * eventFilter. Leaving the control runs validation and emits DataChange. On the first resize the
 * component initializes itself, and only from then on fetches column facts (maximum length,
 * required) from the output set named on the owning dialog. The enabled state, required state and
 * auto-fetch settings all end in UpdateLook, which restyles the label.
 */
#include "dbcontrols/Dbcomp.h"

#include "binding/OutSet.h"
#include "controls/OrvComp.h"
#include "core/OrvMessages.h"
#include "dbcontrols/OrvDataGroup.h"
#include "support/OrvErrors.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

ORV_METHOD_PREFIXES(TOrvDBComponent)

namespace {
// Dynamic property on the component. ValueShown keeps it current, and it is true only while the
// shown value may be copied from the disabled control.
const char* const kCopyWhenDisabled = "CopyWhenDisabled";
// The caption a label has when none was set. Only while the caption still equals it does
// SetSQLOutputField replace it with the field name.
const QString kDefaultCaption = QStringLiteral("LabelCaption");

QColor WindowTextColor() { return QApplication::palette().color(QPalette::WindowText); }
}  // namespace

// Returns the nearest QDialog among the widget's ancestors, starting at its parent. It returns
// null for a null widget or when no ancestor is a dialog.
QDialog* OwnerForm(const QWidget* widget) {
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent; parent = parent->parentWidget())
        if (auto* form = qobject_cast<QDialog*>(parent)) return form;
    return nullptr;
}

// The enabled text colour starts as the application palette's window text colour.
TOrvDBComponent::TOrvDBComponent(QWidget* parent) : TOrvControlWithLabel(parent), FEnabledColor(WindowTextColor()) {
    setProperty(kCopyWhenDisabled, false);
}

// The look is stored before anything restyles. The filter is installed so that the inner control's
// key presses and focus loss reach eventFilter.
void TOrvDBComponent::SetInput(QWidget* control, TInputControlLook* look) {
    FLook = look;
    control->installEventFilter(this);
    SetInnerControl(control);
    ValueShown();
}

TOrvDataGroup* TOrvDBComponent::DataGroup() const { return FDataGroup; }

void TOrvDBComponent::SetDataGroup(TOrvDataGroup* group) {
    FDataGroup = group;
    ApplyEnabled();
}

// Uses the run-time class name, so the prefix names the concrete subclass rather than this base
// class.
QString TOrvDBComponent::KindPrefix(const char* method) const {
    return MethodPrefix(metaObject()->className(), method);
}

// --- column facts ---

void TOrvDBComponent::SetSQLOutputField(const QString& field) {
    WithPrefix(Prefix("SetSQLOutputField"), [&] {
        FSQLOutputField = field;
        if (LabelCaption() == kDefaultCaption && !field.isEmpty()) SetLabelCaption(field);
        // Before initialization no facts are fetched. Initialize calls this setter again once the
        // flag is set, so the facts for the field are fetched then.
        if (FAlreadyInitialized) FetchColumnFacts();
    });
}

TOrvOutputSet* TOrvDBComponent::FindOutputSet() const {
    QDialog* form = OwnerForm(this);
    // Without an owning dialog or an output set name there is nowhere to look. Only direct
    // children of the dialog are searched.
    if (!form || FSQLOutputSet.isEmpty()) return nullptr;
    return form->findChild<TOrvOutputSet*>(FSQLOutputSet, Qt::FindDirectChildrenOnly);
}

void TOrvDBComponent::FetchColumnFacts() {
    // Resetting first means that a missing output set, an output set without a data reference, or
    // an empty field leaves no facts behind from an earlier field.
    FExternalMaxLength = 0;
    FExternalRequired = false;
    if (TOrvOutputSet* outputSet = FindOutputSet();
        outputSet && !outputSet->DataReference().isEmpty() && !FSQLOutputField.isEmpty()) {
        FExternalMaxLength = outputSet->GetFieldLength(FSQLOutputField);
        FExternalRequired = outputSet->GetFieldRequired(FSQLOutputField);
    }
    ApplyMaxLength();
    UpdateLook();
}

void TOrvDBComponent::Initialize() {
    if (FAlreadyInitialized) return;
    WithPrefix(KindPrefix("Initialize"), [&] {
        // The flag is set before SetSQLOutputField so that this call fetches the column facts. The
        // early return makes later calls, such as those from further resizes, do nothing.
        FAlreadyInitialized = true;
        SetSQLOutputField(FSQLOutputField);
        InitializeKind();
    });
}

bool TOrvDBComponent::Required() const {
    // The fetched fact counts only when auto-fetch is on and its options include afoRequired;
    // otherwise the component's own setting counts. MaxLength works the same way with
    // afoMaxLength.
    return FAutoFetch && FAutoFetchOptions.testFlag(afoRequired) ? FExternalRequired : FRequired;
}

void TOrvDBComponent::SetRequired(bool required) {
    FRequired = required;
    UpdateLook();
}

int TOrvDBComponent::MaxLength() const {
    return FAutoFetch && FAutoFetchOptions.testFlag(afoMaxLength) ? FExternalMaxLength : FMaxLength;
}

void TOrvDBComponent::SetMaxLength(int maxLength) {
    // A negative length becomes 0, which the subclasses treat as no limit.
    FMaxLength = qMax(0, maxLength);
    ApplyMaxLength();
}

void TOrvDBComponent::SetAutoFetch(bool autoFetch) {
    FAutoFetch = autoFetch;
    ApplyMaxLength();
    UpdateLook();
}

void TOrvDBComponent::SetAutoFetchOptions(TAutoFetchOptions options) {
    FAutoFetchOptions = options;
    ApplyMaxLength();
    UpdateLook();
}

// --- look ---

void TOrvDBComponent::SetReadOnly(bool readOnly) { FReadOnly = readOnly; }

void TOrvDBComponent::SetRequiredColor(const QColor& color) {
    FRequiredColor = color;
    UpdateLook();
}

QColor TOrvDBComponent::FocusedColor() const { return FLook ? FLook->FocusedColor() : QColor(); }

void TOrvDBComponent::SetFocusedColor(const QColor& color) {
    if (FLook) FLook->SetFocusedColor(color);
}

void TOrvDBComponent::SetEnabledColor(const QColor& color) {
    FEnabledColor = color;
    ApplyEnabled();
}

void TOrvDBComponent::SetDisabledColor(const QColor& color) {
    FDisabledColor = color;
    ApplyEnabled();
}

bool TOrvDBComponent::TabOnEnter() const { return FLook && FLook->TabOnEnter(); }

void TOrvDBComponent::SetTabOnEnter(bool tabOnEnter) {
    if (FLook) FLook->SetTabOnEnter(tabOnEnter);
}

// A tab stop means the inner control takes focus by Tab. SetTabStop switches between StrongFocus
// and ClickFocus, so the control stays clickable either way.
bool TOrvDBComponent::TabStop() const { return InnerControl() && InnerControl()->focusPolicy() & Qt::TabFocus; }

void TOrvDBComponent::SetTabStop(bool tabStop) {
    if (InnerControl()) InnerControl()->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TOrvDBComponent::SetEnabled(bool enabled) {
    FEnabled = enabled;
    ApplyEnabled();
}

QColor TOrvDBComponent::TextColor() const {
    // The data group's colours, when a group is set, override the component's own enabled and
    // disabled colours.
    if (FDataGroup) return FEnabled ? FDataGroup->EnabledColor() : FDataGroup->DisabledColor();
    return FEnabled ? FEnabledColor : FDisabledColor;
}

void TOrvDBComponent::ApplyEnabled() {
    setEnabled(FEnabled);
    if (QWidget* inner = InnerControl()) {
        QPalette p = inner->palette();
        // All three text roles are set, so the colour shows whichever role the inner control draws
        // its text with.
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            p.setColor(role, TextColor());
        inner->setPalette(p);
    }
    UpdateLook();
}

void TOrvDBComponent::UpdateLook() {
    TOrvControlWithLabel::UpdateLook();
    Label()->setEnabled(FEnabled);
    // A disabled label keeps the font and colour it already had. The bold required styling and the
    // required colour are applied only while enabled.
    if (!FEnabled) return;
    QPalette p = Label()->palette();
    if (Required()) {
        QFont bold = Label()->font();
        bold.setBold(true);
        Label()->setFont(bold);
        // Sized again in the bold font, which is wider: else the caption's end is cut off.
        Label()->adjustSize();
        p.setColor(QPalette::WindowText, FRequiredColor);
    } else {
        p.setColor(QPalette::WindowText, WindowTextColor());
    }
    Label()->setPalette(p);
}

// Copying is offered only when the kind supports it and there is a value to copy.
void TOrvDBComponent::ValueShown() { setProperty(kCopyWhenDisabled, IsCopyingWhenDisabledSupported() && !IsNull()); }

// --- value and validation ---

void TOrvDBComponent::ForceDBValue(const TDBValue& value) {
    WithPrefix(KindPrefix("ForceDBValue"), [&] {
        FDBValue.Assign(value);
        // The value is shown before the copy flag is set, so the flag reflects the text just
        // displayed.
        DisplayValue();
        ValueShown();
    });
}

bool TOrvDBComponent::Validate() {
    FDataValid = InternalValidate();
    // OnValidate is called only after the built-in check passes, so a missing required value never
    // reaches it.
    if (FDataValid && OnValidate) OnValidate(this, FDataValid);
    return FDataValid;
}

bool TOrvDBComponent::InternalValidate() {
    // Fails only for a required component without a value. For example, Required true and IsNull
    // true moves the focus to the control, shows one message and returns false.
    if (!Required() || !IsNull()) return true;
    SetFocus();
    // The data group's message handler comes first, then the component's own. Only when neither is
    // set is the standard error with the caption shown.
    if (FDataGroup && FDataGroup->OnInternalValidateMessage)
        FDataGroup->OnInternalValidateMessage(this, 1);
    else if (OnInternalValidateMessage)
        OnInternalValidateMessage(this, 1);
    else
        ShowError(objectName(), LabelCaption() + QStringLiteral(" is required"));
    return false;
}

void TOrvDBComponent::SetFocus() {
    if (InnerControl()) InnerControl()->setFocus(Qt::OtherFocusReason);
}

bool TOrvDBComponent::Focused() const { return InnerControl() && InnerControl()->hasFocus(); }

// --- events of the inner control ---

void TOrvDBComponent::DoExit() {
    if (FValidateOnExit) Validate();
    // DataChange is emitted whenever the shown value differs from the loaded one, even when
    // validation just failed.
    if (DataChanged()) Q_EMIT DataChange();
}

void TOrvDBComponent::DoKeyDown(QKeyEvent* event) {
    Q_EMIT KeyDown(event);
    constexpr Qt::KeyboardModifiers kShiftCtrlAlt = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Escape with Shift, Ctrl or Alt held is left alone.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & kShiftCtrlAlt)) {
        // As the window's close command, so the window's close question is asked.
        window()->close();
        event->accept();
    }
}

bool TOrvDBComponent::eventFilter(QObject* watched, QEvent* event) {
    // Events of any other watched object pass through untouched.
    if (watched != InnerControl()) return false;
    bool handled = false;
    GuardUiAction([&] {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool accepted = key->isAccepted();
            // The key starts out ignored so that DoKeyDown and KeyDown handlers can claim it by
            // accepting it. Only then is it swallowed; otherwise its earlier accepted state is
            // restored and the inner control handles the key as usual.
            key->ignore();
            DoKeyDown(key);
            handled = key->isAccepted();
            if (!handled) key->setAccepted(accepted);
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the control, not the window losing its activation or a menu opening over it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) DoExit();
        }
    });
    return handled;
}

void TOrvDBComponent::resizeEvent(QResizeEvent* event) {
    TOrvControlWithLabel::resizeEvent(event);
    // The first resize triggers Initialize. Later resizes skip the call because the flag is set.
    if (!FAlreadyInitialized) GuardUiAction([&] { Initialize(); });
}
