/*
 * A data-bound lookup control built from a line edit and a "…" button. It resolves typed text, or
 * a stored key, to one row of the client dataset behind FOptions.DataSource, and keeps that row's
 * key in FKey and its shown text in FDisplay. Typed text goes through SeekKeyboardInput to
 * LocateSingle, which tries an exact whole-number hit, then a strict match on the search column,
 * then LookFuzzy over other columns, and finally a modal TfrmPickList filtered to the candidate
 * keys. The bound value comes in through ReadField and DisplayValue and goes out through
 * WriteValue. CheckDataSet must run before the field numbers are used, because it is what sets
 * them.
 */
#include "dbcontrols/DbcompPickList.h"

#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "controls/OrvStringGrid.h"
#include "core/OrvMessages.h"
#include "dbcontrols/fPickList.h"
#include "platform/WaitCursor.h"
#include "support/FuzzyMatch.h"
#include "support/OrvClientDataSet.h"
#include "support/OrvErrors.h"

#include <QRegularExpression>
#include <QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

#include <algorithm>

ORV_METHOD_PREFIXES(TOrvDBPickList)

namespace {
// Fixed square size of the "…" button, in pixels.
constexpr int kButtonSize = 21;
// Horizontal spacing between the edit and the button inside the box.
constexpr int kButtonGap = 3;
// LookFuzzy searches every text column of a lookup table smaller than this.
constexpr int kSmallLookup = 800;

// The strict setting: equal after normalising and the spelling simplification, word for word.
bool StrictMatch(const TFuzzyMatcher& typed, const QVariant& stored) {
    // A null stored value never matches, so empty cells cannot make a typed word ambiguous.
    return !stored.isNull() && typed.Matches(stored.toString());
}

// Only the three integer types count; float and numeric columns go straight to the text matching.
bool IsWholeNumberColumn(TFieldType type) {
    return type == TFieldType::ftSmallint || type == TFieldType::ftInteger || type == TFieldType::ftLargeint;
}

bool IsEmailAddress(const QString& text) {
    static const QRegularExpression address(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    return address.match(text).hasMatch();
}
}  // namespace

TOrvDBPickList::TOrvDBPickList(QWidget* parent)
    : TOrvDBComponent(parent), FEdit(new TOrvEdit()), FButton(new QToolButton()) {
    // The edit and the button share one box so the base class can treat them as a single input,
    // with the edit taking all spare width.
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("ComponentBox"));
    FEdit->setParent(box);
    FEdit->setObjectName(QStringLiteral("ComponentCombobox"));
    FButton->setParent(box);
    FButton->setObjectName(QStringLiteral("ComponentSpeedButton"));
    FButton->setFixedSize(kButtonSize, kButtonSize);
    FButton->setText(QStringLiteral("…"));
    FButton->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kButtonGap);
    layout->addWidget(FEdit, 1);
    layout->addWidget(FButton);
    // Focus given to the box lands in the edit.
    box->setFocusProxy(FEdit);
    // Key and focus events of the edit are routed through eventFilter to DoKeyDown and DoExit.
    FEdit->installEventFilter(this);
    SetInput(box, FEdit);
    SetDefaultSize(QSize(249, 21));
    ConnectGuarded(FButton, &QToolButton::clicked, this, [this] { HandleOpenPickList(); });
    // Every text change, including the setText calls in Take and DisplayValue, calls ValueShown.
    ConnectGuarded(FEdit, &QLineEdit::textChanged, this, [this] { ValueShown(); });
}

// The static cast relies on CheckDataSet having checked, with qobject_cast, that the data set is a
// TOrvClientDataSet.
TOrvClientDataSet& TOrvDBPickList::Rows() const {
    return *static_cast<TOrvClientDataSet*>(FOptions.DataSource->DataSet());
}

// With open true, an inactive table is created first; on an inactive table the field numbers are
// left as they were. FieldIndexOrRaise throws for an unknown field name, so a misspelt KeyField,
// DisplayField or SearchField fails here.
void TOrvDBPickList::CheckDataSet(bool open) {
    WithPrefix(QStringLiteral("CheckDataSet (%1): ").arg(objectName()), [&] {
        if (!FOptions.DataSource) throw EDBComponentError(QStringLiteral("No picklist datasource defined"));
        TDataSet* dataSet = FOptions.DataSource->DataSet();
        if (!dataSet) throw EDBComponentError(QStringLiteral("No picklist dataset defined"));
        auto* table = qobject_cast<TOrvClientDataSet*>(dataSet);
        if (!table) throw EDBComponentError(QStringLiteral("non TIASDataSet support."));
        if (open && !table->Active()) table->CreateDataSet();
        if (!table->Active()) return;
        FKeyFieldNo = table->FieldIndexOrRaise(FKeyField);
        FDisplayFieldNo = table->FieldIndexOrRaise(FDisplayField);
        FSearchFieldNo = table->FieldIndexOrRaise(FSearchField);
    });
}

// The three field names must be all set or all empty; setting one or two throws an error that
// lists all three.
void TOrvDBPickList::InitializeKind() {
    WithPrefix(Prefix("Initialize"), [&] {
        const int set = int(!FKeyField.isEmpty()) + int(!FDisplayField.isEmpty()) + int(!FSearchField.isEmpty());
        if (set == 0 || set == 3) return;
        throw EDBComponentError(objectName() + QStringLiteral(": KeyField, DisplayField en ") +
                                QStringLiteral("SearchField moeten ingesteld zijn:") + QStringLiteral("\rKeyField: ") +
                                FKeyField + QStringLiteral("\rDisplayField: ") + FDisplayField +
                                QStringLiteral("\rSearchField: ") + FSearchField);
    });
}

// When the search column differs from the display column it is appended in brackets, e.g.
// "Amsterdam" and "AMS" give "Amsterdam [AMS]", which LocateSingle strips back to "AMS".
QString TOrvDBPickList::DisplayOfRow(int row) const {
    const TOrvClientDataSet& rows = Rows();
    const QString display = rows.Value(row, FDisplayFieldNo).toString();
    if (FSearchFieldNo == FDisplayFieldNo) return display;
    return display + QStringLiteral(" [") + rows.Value(row, FSearchFieldNo).toString() + u']';
}

TOrvDBPickList::TResult TOrvDBPickList::RowResult(int row) const {
    return {Rows().Value(row, FKeyFieldNo).toString(), DisplayOfRow(row)};
}

// FOldDisplay is set to the new text, so a following SeekKeyboardInput sees nothing new and does
// not search again. An empty result clears the value. DataChange is emitted only when the key
// itself changes.
void TOrvDBPickList::Take(const TResult& result) {
    const bool changed = result.Key != FKey;
    FKey = result.Key;
    FDisplay = result.Display;
    FOldDisplay = result.Display;
    FEdit->setText(result.Display);
    ValueShown();
    if (changed) Q_EMIT DataChange();
}

// Text still pending in the edit is resolved first, so the returned key matches what the edit
// shows.
QString TOrvDBPickList::Value() {
    SeekKeyboardInput();
    return FKey;
}

// Empty text clears the value. Text unchanged since the last focus-in or Take, a control that does
// not allow keyboard input, and a read-only control all leave the value as it is.
void TOrvDBPickList::SeekKeyboardInput() {
    WithPrefix(QStringLiteral("SeekKeyboardInput: "), [&] {
        const QString t = FEdit->text().trimmed();
        if (t.isEmpty()) {
            if (!FKey.isEmpty() || !FDisplay.isEmpty()) Take({});
            return;
        }
        if (t == FOldDisplay || !FAllowKeyboardInput || ReadOnly()) return;
        CheckDataSet(true);
        const TResult found = LocateSingle(FSearchFieldNo, t);
        // A result with display text but no key leaves the value untouched. A fully empty result,
        // from no match or a cancelled list, clears it through Take.
        if (found.Key.isEmpty() && !found.Display.isEmpty()) return;
        Take(found);
    });
}

// t is taken by value, so stripping the brackets does not change the caller's text.
TOrvDBPickList::TResult TOrvDBPickList::LocateSingle(int column, QString t) {
    return WithPrefix(QStringLiteral("LocateSingle: "), [&]() -> TResult {
        const TWaitCursor wait;
        TOrvClientDataSet& rows = Rows();
        if (column != FDisplayFieldNo) {
            // "Amsterdam [AMS]" becomes "AMS" before a search on the search column.
            static const QRegularExpression bracketed(QStringLiteral(R"(\[(.*)\]\s*$)"));
            if (const auto m = bracketed.match(t); m.hasMatch()) t = m.captured(1).trimmed();
        }
        // Both empty text and "-1" count as no key; with no key, no text and no display there is
        // nothing to look up.
        const auto noKey = [](const QString& s) { return s.isEmpty() || s == QLatin1String("-1"); };
        if (noKey(FKey) && noKey(t) && FDisplay.isEmpty()) return {};
        const int count = rows.RecordCount();
        // A number column: the row with that number, unless the next row's number also begins with it.
        if (IsWholeNumberColumn(rows.FieldDef(column).DataType)) {
            bool number = false;
            // Text that is not a whole number leaves number false, so the loop below does not run.
            const qint64 wanted = t.toLongLong(&number);
            for (int r = 0; number && r < count; ++r) {
                const QVariant value = rows.Value(r, column);
                if (value.isNull() || value.toLongLong() != wanted) continue;
                const bool nextAlike =
                    r + 1 < count && rows.Value(r + 1, column).toString().startsWith(t, Qt::CaseInsensitive);
                if (!nextAlike) return RowResult(r);
                break;
            }
        }
        QStringList keys;
        int onlyRow = -1;
        const TFuzzyMatcher typed(t, 0, true, false);
        // Every strict match adds its key; onlyRow keeps the last matching row, which is the
        // answer only when exactly one row matched.
        for (int r = 0; r < count; ++r)
            if (StrictMatch(typed, rows.Value(r, column))) {
                keys.append(rows.Value(r, FKeyFieldNo).toString());
                onlyRow = r;
            }
        if (keys.size() == 1) return RowResult(onlyRow);
        TResult result;
        // LookFuzzy appends to the same keys list, so its own result counts the strict matches
        // found here too.
        if (LookFuzzy(t, keys, result)) return result;
        // The grid sets result only when a row is chosen, so a cancelled list yields an empty
        // result.
        result = {};
        // Non-empty keys filter the list to those rows; with no keys every row is shown.
        ShowGrid(keys, t, result);
        return result;
    });
}

// Columns are chosen by name and by content. Digits-only text such as "12345" searches columns
// ending in _NO, _NR or _NUMBER. Text shaped like an e-mail address searches columns whose name
// contains MAIL. DESCRIPTION and _CODE columns are always searched, and every text column is
// searched in tables under kSmallLookup rows.
bool TOrvDBPickList::LookFuzzy(const QString& t, QStringList& keys, TResult& result) const {
    return WithPrefix(QStringLiteral("LookFuzzy: "), [&] {
        const TOrvClientDataSet& rows = Rows();
        const bool digitsOnly = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
        const TFuzzyMatcher typed(t, 0, true, false);
        for (int column = 0; column < rows.FieldCount(); ++column) {
            const QString name = rows.FieldDef(column).Name.toUpper();
            const bool searched = ((name.endsWith(QLatin1String("_NO")) || name.endsWith(QLatin1String("_NR")) ||
                                    name.endsWith(QLatin1String("_NUMBER"))) &&
                                   digitsOnly) ||
                                  name.endsWith(QLatin1String("DESCRIPTION")) ||
                                  name.endsWith(QLatin1String("_CODE")) ||
                                  (name.contains(QLatin1String("MAIL")) && IsEmailAddress(t)) ||
                                  (IsTextType(rows.FieldDef(column).DataType) && rows.RecordCount() < kSmallLookup);
            if (!searched) continue;
            int lastRow = -1;
            for (int r = 0; r < rows.RecordCount(); ++r)
                if (StrictMatch(typed, rows.Value(r, column))) {
                    keys.append(rows.Value(r, FKeyFieldNo).toString());
                    lastRow = r;
                }
            // Keys pile up across columns and duplicates count twice. Success needs exactly one
            // key in total, with this column having matched. Once the list holds two keys, no
            // later column can succeed, and the list goes on to the grid as its filter.
            if (keys.size() == 1 && lastRow >= 0) {
                result = RowResult(lastRow);
                return true;
            }
        }
        return false;
    });
}

// FShowings counts every opening, so HandleOpenPickList can tell whether a search already showed
// the list.
bool TOrvDBPickList::ShowGrid(const QStringList& keys, const QString& typed, TResult& result) {
    return WithPrefix(Prefix("ShowGrid"), [&] {
        CheckDataSet(true);
        ++FShowings;
        TfrmPickList window(this->window());
        window.SetRows(FOptions.DataSource, FKeyField, keys);
        window.setWindowTitle(FOptions.Caption);
        window.resize(FOptions.Width, FOptions.Height);
        window.Initialize();
        // The hook may add columns or change the window before it is shown; if it adds no columns,
        // one display column is added.
        if (BeforeShowPickList) BeforeShowPickList(this, &window);
        TOrvDBSortGrid* grid = window.Grid();
        if (grid->Columns().Count() == 0) grid->Columns().Add(FDisplayField, FDisplayField, FOptions.Width - 40);
        // All rows are fetched first, so the start-row search below sees the whole list.
        grid->FetchAllRows();
        window.FitColumns();
        // Unfiltered, the list starts at the first row that begins with what was typed; without typed text at
        // the control's own row.
        const TDataSet& shown = *grid->DataSet();
        const int search = shown.FieldIndexOrRaise(FSearchField);
        const int keyColumn = shown.FieldIndexOrRaise(FKeyField);
        const auto startsHere = [&](int r) {
            // With typed text, the positioning applies only to an unfiltered list; a filtered list
            // keeps its own first row.
            if (typed.isEmpty()) return !FKey.isEmpty() && shown.Value(r, keyColumn).toString() == FKey;
            return keys.isEmpty() && shown.Value(r, search).toString().startsWith(typed, Qt::CaseInsensitive);
        };
        for (int r = 0; r < shown.RecordCount(); ++r)
            if (startsHere(r)) {
                // Grid rows are 1-based, hence r + 1 here and Row() - 1 after the dialog.
                grid->SetRow(r + 1);
                break;
            }
        // Letters typed in the list search the column the control searches, when the list shows it.
        if (const TOrvDBSortGridColumn* column = grid->Columns().FindColumn(FSearchField); column && !grid->IsEmpty())
            grid->Grid()->setCurrentIndex(
                grid->Grid()->model()->index(std::max(grid->Row(), 1) - 1, grid->Columns().IndexOf(column)));
        // mrOk comes only from the dialog's OK action, which requires a selected row.
        const bool chosen = TModalResult(window.exec()) == TModalResult::mrOk;
        if (chosen) {
            const TWaitCursor wait;
            const int row = grid->Row() - 1;
            const QString key = shown.Value(row, keyColumn).toString();
            // The grid's copy is another table; the lookup row of that key gives the display text.
            TOrvClientDataSet& rows = Rows();
            for (int r = 0; r < rows.RecordCount(); ++r)
                if (rows.Value(r, FKeyFieldNo).toString() == key) {
                    result = RowResult(r);
                    break;
                }
        }
        // The after hook runs whether or not a row was chosen.
        if (AfterShowPickList) AfterShowPickList(this, &window);
        return chosen;
    });
}

// Focus moves to the edit first. New typed text is searched before the list opens; if that search
// already showed the list, a second one is not opened. Otherwise the full list opens at the
// current key. Cancelling leaves the value as it was.
void TOrvDBPickList::HandleOpenPickList() {
    WithPrefix(Prefix("HandleOpenPickList"), [&] {
        if (FEdit->isEnabled()) FEdit->setFocus(Qt::OtherFocusReason);
        if (ReadOnly() || !isEnabled()) return;
        const QString t = FEdit->text().trimmed();
        if (t != FDisplay && !t.isEmpty() && FAllowKeyboardInput) {
            const int showings = FShowings;
            SeekKeyboardInput();
            if (FShowings != showings) return;
        }
        TResult result;
        if (ShowGrid({}, QString(), result)) Take(result);
    });
}

// --- the bound control's value ---

QString TOrvDBPickList::AsText() const { return FEdit->text().trimmed(); }

bool TOrvDBPickList::DataChanged() const {
    // Typed text that was not searched yet counts as a change too.
    const bool typed = FEdit->text().trimmed() != FDisplay;
    // Example: with a null field, an empty key and an edit that matches FDisplay, nothing counts
    // as changed.
    if (DBValue().IsNull()) return !FKey.isEmpty() || typed;
    return FKey != DBValue().AsString() || typed;
}

// Clear does not emit DataChange; only Take does.
void TOrvDBPickList::Clear() {
    WithPrefix(Prefix("Clear"), [&] {
        FKey.clear();
        FDisplay.clear();
        FOldDisplay.clear();
        FEdit->clear();
    });
}

bool TOrvDBPickList::ReadOnly() const { return FEdit->isReadOnly(); }

// The button follows the read-only state, so a read-only control cannot open the list.
void TOrvDBPickList::SetReadOnly(bool readOnly) {
    TOrvDBComponent::SetReadOnly(readOnly);
    FEdit->setReadOnly(readOnly);
    FButton->setEnabled(!readOnly);
}

// The field is always held as a string and read back as a key by DisplayValue.
void TOrvDBPickList::ReadField(const QVariant& field, TDBValue& value) const { value.SetAsString(field.toString()); }

// The key, not the shown text, is what gets written.
void TOrvDBPickList::WriteValue(TDBValue& target) const { target.SetAsString(FKey); }

// The stored key is looked up on the key column. The fields are set directly rather than through
// Take, so loading a value never emits DataChange.
void TOrvDBPickList::DisplayValue() {
    Clear();
    if (DBValue().IsNull()) return;
    CheckDataSet(true);
    const TResult found = LocateSingle(FKeyFieldNo, DBValue().AsString());
    FKey = found.Key;
    FDisplay = found.Display;
    FOldDisplay = found.Display;
    FEdit->setText(found.Display);
}

bool TOrvDBPickList::InternalValidate() {
    // Pending typed text is resolved before validation, so validation sees the looked-up key.
    SeekKeyboardInput();
    return TOrvDBComponent::InternalValidate();
}

// Leaving the control resolves pending text first, then validates when ValidateOnExit is set.
void TOrvDBPickList::DoExit() {
    SeekKeyboardInput();
    if (ValidateOnExit()) Validate();
}

// F2 opens the list. Tab, Backtab and Enter resolve typed text but stay unaccepted, so they still
// move focus or confirm. When the control is locked, navigation keys and printable keys are
// swallowed.
void TOrvDBPickList::DoKeyDown(QKeyEvent* event) {
    TOrvDBComponent::DoKeyDown(event);
    if (event->isAccepted()) return;
    const int key = event->key();
    if (key == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        HandleOpenPickList();
        return;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter) {
        SeekKeyboardInput();
        return;
    }
    const bool locked = !FAllowKeyboardInput || ReadOnly();
    const bool navigation = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Insert || key == Qt::Key_Delete;
    if (locked && (navigation || !event->text().isEmpty())) event->accept();
}

// Only the edit's events are handled here; everything else goes to the base class.
bool TOrvDBPickList::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FEdit) return TOrvDBComponent::eventFilter(watched, event);
    bool handled = false;
    GuardUiAction([&] {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // The event starts out ignored, so afterwards its accepted flag shows whether
            // DoKeyDown took it; an untaken key is re-accepted and false is returned, so the edit
            // still processes it.
            key->ignore();
            DoKeyDown(key);
            handled = key->isAccepted();
            if (!handled) key->accept();
            break;
        }
        case QEvent::FocusIn:
            // FocusIn records the shown text, so leaving without typing anything is not treated as
            // new input.
            FOldDisplay = FDisplay;
            break;
        case QEvent::FocusOut: {
            // A focus loss caused by switching windows or opening a popup does not count as
            // leaving the control.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Not from inside the focus change: the search may open a window.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, [this] { GuardUiAction([&] { DoExit(); }); });
            break;
        }
        default:
            break;
        }
    });
    return handled;
}
