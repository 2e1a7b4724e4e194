/*
 * Implements four data-bound input kinds on TOrvDBComponent: a one-line text edit, a multi-line
 * memo, a numeric edit and a check box. Each wraps one inner control and supplies the conversions
 * the base needs. ReadField turns a database field into a TDBValue, DisplayValue shows the loaded
 * value, WriteValue copies the shown value back, and DataChanged compares what is shown with what
 * was loaded. The text kinds cut loaded text to MaxLength. The memo also trims typed or pasted
 * text, counting each line break as the two characters CR LF it is stored as.
 */
#include "dbcontrols/DbcompEdits.h"

#include "controls/OrvComp.h"
#include "controls/OrvNumed.h"
#include "core/OrvMessages.h"
#include "core/uConst.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

namespace {
// The text kinds compare the shown text with the loaded value the same way.
bool TextChanged(const QString& text, const TDBValue& loaded) {
    if (text.isEmpty() && loaded.IsNull()) return false;
    // An empty text equals a null value. An empty text against a loaded empty non-null string
    // counts as changed, because isEmpty is true while IsNull is false.
    return text != loaded.AsString() || text.isEmpty() != loaded.IsNull();
}

// A maximum of zero or less means no limit, so the text is returned whole.
QString CutTo(const QString& text, int maxLength) { return maxLength >= 1 ? text.left(maxLength) : text; }

// The memo holds line breaks as one character; stored texts have CR LF.
QString WithCrLf(QString text) { return text.replace(u'\n', QStringLiteral("\r\n")); }
// For example, "ab\ncd" counts 5 characters plus one break, giving 6, the length of "ab\r\ncd" as
// stored.
int CrLfLength(const QString& text) { return int(text.size() + text.count(u'\n')); }
}  // namespace

// --- TOrvDBEdit ---

TOrvDBEdit::TOrvDBEdit(QWidget* parent) : TOrvDBComponent(parent), FEdit(new TOrvEdit(this)) {
    FEdit->setObjectName(QStringLiteral("ComponentEdit"));
    // Every text change refreshes the copy flag, since the flag depends on whether the edit is
    // empty.
    ConnectGuarded(FEdit, &QLineEdit::textChanged, this, [this] { ValueShown(); });
    SetInput(FEdit, FEdit);
}

QString TOrvDBEdit::AsText() const { return FEdit->text(); }

bool TOrvDBEdit::DataChanged() const { return TextChanged(FEdit->text(), DBValue()); }

bool TOrvDBEdit::IsNull() const { return FEdit->text().isEmpty(); }

void TOrvDBEdit::Clear() { FEdit->clear(); }

bool TOrvDBEdit::ReadOnly() const { return FEdit->isReadOnly(); }

void TOrvDBEdit::SetReadOnly(bool readOnly) {
    TOrvDBComponent::SetReadOnly(readOnly);
    FEdit->setReadOnly(readOnly);
}

// Hidden echo modes, such as password entry, report copying as unsupported, so their text is never
// offered for copying while disabled.
bool TOrvDBEdit::IsCopyingWhenDisabledSupported() const { return FEdit->echoMode() == QLineEdit::Normal; }

void TOrvDBEdit::ReadField(const QVariant& field, TDBValue& value) const { value.SetAsString(field.toString()); }

void TOrvDBEdit::WriteValue(TDBValue& target) const { target.SetAsString(FEdit->text()); }

void TOrvDBEdit::DisplayValue() {
    if (DBValue().IsNull())
        Clear();
    else
        FEdit->setText(CutTo(DBValue().AsString(), MaxLength()));
}

void TOrvDBEdit::ApplyMaxLength() {
    // QLineEdit's own unlimited length.
    constexpr int kUnlimited = 32767;
    // A MaxLength of 0 means no limit of the component's own.
    FEdit->setMaxLength(MaxLength() > 0 ? MaxLength() : kUnlimited);
}

// --- TOrvDBMemo ---

TOrvDBMemo::TOrvDBMemo(QWidget* parent) : TOrvDBComponent(parent), FMemo(new TOrvMemo(this)) {
    FMemo->setObjectName(QStringLiteral("ComponentMemo"));
    // Every change to the document passes through LimitLength, so typed or pasted text beyond
    // MaxLength is cut back as it arrives.
    ConnectGuarded(FMemo->document(), &QTextDocument::contentsChange, this,
                   [this](int position, int, int added) { LimitLength(position, added); });
    ConnectGuarded(FMemo, &QPlainTextEdit::textChanged, this, [this] { ValueShown(); });
    SetDefaultSize(QSize(225, 57));
    SetInput(FMemo, FMemo);
}

void TOrvDBMemo::SetMemoSize(const QSize& size) {
    SetInnerWidth(size.width());
    // The default width adds the label's part, WinControlLeft, to the memo's own width.
    SetDefaultSize(QSize(WinControlLeft() + size.width(), size.height()));
}

// Loaded and written values use CR LF, so DataChanged compares like with like.
QString TOrvDBMemo::AsText() const { return WithCrLf(FMemo->toPlainText()); }

bool TOrvDBMemo::DataChanged() const { return TextChanged(AsText(), DBValue()); }

bool TOrvDBMemo::IsNull() const { return FMemo->document()->isEmpty(); }

void TOrvDBMemo::Clear() { FMemo->clear(); }

void TOrvDBMemo::SetReadOnly(bool readOnly) {
    TOrvDBComponent::SetReadOnly(readOnly);
    // The memo stays read-only while disabled, even when read-only is switched off.
    FMemo->setReadOnly(readOnly || !Enabled());
}

void TOrvDBMemo::ReadField(const QVariant& field, TDBValue& value) const { value.SetAsString(field.toString()); }

void TOrvDBMemo::WriteValue(TDBValue& target) const { target.SetAsString(AsText()); }

void TOrvDBMemo::DisplayValue() {
    if (DBValue().IsNull()) {
        Clear();
        return;
    }
    QString text = CutTo(DBValue().AsString(), MaxLength());
    // A cut between CR and LF leaves half a line break.
    if (text.size() < DBValue().AsString().size() && text.endsWith(u'\r')) text.chop(1);
    FMemo->setPlainText(text);
}

void TOrvDBMemo::ApplyEnabled() {
    // The panel stays enabled so the text can still be scrolled and selected.
    FMemo->setReadOnly(TOrvDBComponent::ReadOnly() || !Enabled());
    QPalette p = FMemo->palette();
    // Only the Text role is coloured here, and setEnabled is not called, unlike in the base.
    p.setColor(QPalette::Text, TextColor());
    FMemo->setPalette(p);
    UpdateLook();
}

void TOrvDBMemo::UpdateLook() {
    TOrvDBComponent::UpdateLook();
    if (Enabled()) return;
    // The base leaves a disabled label disabled. The memo enables it again and paints it in a
    // plain font with kDisabledTextColor, so a required caption loses its bold.
    Label()->setEnabled(true);
    QFont plain = Label()->font();
    plain.setBold(false);
    Label()->setFont(plain);
    QPalette p = Label()->palette();
    p.setColor(QPalette::WindowText, kDisabledTextColor);
    Label()->setPalette(p);
}

void TOrvDBMemo::ApplyMaxLength() {
    const QString text = FMemo->toPlainText();
    // Treats the whole current text as just inserted, so the excess is taken from its end.
    if (MaxLength() > 0 && CrLfLength(text) > MaxLength()) LimitLength(0, int(text.size()));
}

void TOrvDBMemo::LimitLength(int position, int added) {
    const int maxLength = MaxLength();
    // Without a limit, or when nothing was added, there is nothing to trim.
    if (maxLength <= 0 || added <= 0) return;
    int excess = CrLfLength(FMemo->toPlainText()) - maxLength;
    if (excess <= 0) return;
    // Take away the end of what came in; a line break counts two.
    // The count of an insert into an empty memo includes its closing paragraph.
    const int end = qMin(position + added, FMemo->document()->characterCount() - 1);
    int start = end;
    // Walks back from the end of the insert but never into text that was there before. For
    // example, with MaxLength 5 and "de\nf" pasted after "abc", the count is 8 and the excess 3;
    // removing "f" (1) and the break (2) leaves "abcde".
    while (excess > 0 && start > position) {
        --start;
        const QChar c = FMemo->document()->characterAt(start);
        excess -= c == QChar::ParagraphSeparator || c == QChar::LineSeparator ? 2 : 1;
    }
    // The removal fires contentsChange again, but with nothing added, so LimitLength returns at
    // once.
    QTextCursor cursor(FMemo->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// --- TOrvDBNumericEdit ---

TOrvDBNumericEdit::TOrvDBNumericEdit(QWidget* parent) : TOrvDBComponent(parent), FEdit(new TOrvNumericEdit(this)) {
    FEdit->setObjectName(QStringLiteral("ComponentEdit"));
    ConnectGuarded(FEdit, &QLineEdit::textChanged, this, [this] { ValueShown(); });
    SetInput(FEdit, FEdit);
}

void TOrvDBNumericEdit::ShowAsAmount() {
    // Sets up amount display: thousands dots and a decimal comma, the program's amount decimals
    // and positions, right alignment, and negatives allowed.
    FEdit->SetNumericFormat(QStringLiteral("1.000,00"));
    FEdit->SetDecimals(kBedragDecimalen);
    FEdit->SetDigits(kBedragPosities);
    FEdit->SetAlignment(Qt::AlignRight);
    FEdit->SetAllowNegative(true);
}

QString TOrvDBNumericEdit::AsText() const { return FEdit->text().trimmed(); }

double TOrvDBNumericEdit::Value() const { return FEdit->AsFloat(); }

bool TOrvDBNumericEdit::DataChanged() const {
    const bool null = IsNull();
    if (null && DBValue().IsNull()) return false;
    // Changed when the null states differ, or when both hold numbers that differ. For example, a
    // shown 0 against a loaded null counts as changed.
    return null != DBValue().IsNull() || Value() != DBValue().AsFloat();
}

bool TOrvDBNumericEdit::IsNull() const { return FEdit->IsEmpty(); }

void TOrvDBNumericEdit::Clear() { FEdit->Clear(); }

bool TOrvDBNumericEdit::ReadOnly() const { return FEdit->isReadOnly(); }

void TOrvDBNumericEdit::SetReadOnly(bool readOnly) {
    TOrvDBComponent::SetReadOnly(readOnly);
    FEdit->setReadOnly(readOnly);
}

// A field that does not convert to a number reads as 0.
void TOrvDBNumericEdit::ReadField(const QVariant& field, TDBValue& value) const { value.SetAsFloat(field.toDouble()); }

void TOrvDBNumericEdit::WriteValue(TDBValue& target) const { target.SetAsFloat(Value()); }

void TOrvDBNumericEdit::DisplayValue() {
    if (DBValue().IsNull())
        Clear();
    else
        FEdit->SetAsFloat(DBValue().AsFloat());
}

// --- TOrvDBCheckbox ---

TOrvDBCheckbox::TOrvDBCheckbox(QWidget* parent) : TOrvDBComponent(parent), FCheckBox(new TOrvCheckBox(this)) {
    FCheckBox->setObjectName(QStringLiteral("ComponentCheckbox"));
    SetDefaultSize(QSize(225, 17));
    SetInnerWidth(16);
    SetInput(FCheckBox, FCheckBox);
}

QString TOrvDBCheckbox::AsText() const {
    // Fixed upper-case words rather than a caption or a translated text.
    return FCheckBox->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

bool TOrvDBCheckbox::DataChanged() const { return FCheckBox->isChecked() != DBValue().AsBoolean(); }

void TOrvDBCheckbox::Clear() { FCheckBox->setChecked(false); }

void TOrvDBCheckbox::ReadField(const QVariant& field, TDBValue& value) const { value.SetAsBoolean(field.toBool()); }

void TOrvDBCheckbox::WriteValue(TDBValue& target) const { target.SetAsBoolean(FCheckBox->isChecked()); }

// A null value shows as unchecked.
void TOrvDBCheckbox::DisplayValue() { FCheckBox->setChecked(!DBValue().IsNull() && DBValue().AsBoolean()); }
