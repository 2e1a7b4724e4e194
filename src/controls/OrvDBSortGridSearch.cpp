// The list control's keys and incremental search.

#include "controls/OrvDBSortGridPrivate.h"
#include "core/OrvMessages.h"
#include "support/OrvErrors.h"

#include <QScopeGuard>
#include <QTimer>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cmath>

ORV_METHOD_PREFIXES(TOrvDBSortGrid)

// ---- keys

bool TOrvDBSortGridPrivate::GridKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Ctrl+Shift+F12 shows a report of each column's caption, field, visibility and widths;
    // returning true consumes the key.
    if (key == Qt::Key_F12 && ctrl && (modifiers & Qt::ShiftModifier)) {
        ShowDebugInfo();
        return true;
    }
    // Enter right after typing acts on the row the search finds, not on the row before it.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FSearchTimer->isActive()) {
        // Stopping the timer first keeps it from running the same search again later.
        FSearchTimer->stop();
        RunIncrementalSearch();
    }
    // Cells are never edited.
    if (key == Qt::Key_F2 || (ctrl && (key == Qt::Key_Return || key == Qt::Key_Enter))) return true;
    // Keys that move the cursor or act on rows drop the search text, so the next typing starts a
    // fresh search.
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        ClearIncrementalSearch();
        break;
    default:
        break;
    }
    // Record r is shown on grid row r+1 (see RunIncrementalSearch), so row 1 is the first record
    // and RowCount()-1 the last.
    if (ctrl && key == Qt::Key_PageUp) return SetRow(1), true;
    if (ctrl && key == Qt::Key_PageDown) return SetRow(q.RowCount() - 1), true;
    if (ctrl && key == Qt::Key_Home) return q.SetCursorHome(), true;
    // Plain Home and End go to the first or last visible column in visual order on the current
    // row, at least row 1; Home also scrolls back to the leftmost column.
    if (!ctrl && (key == Qt::Key_Home || key == Qt::Key_End)) {
        const std::vector<int> order = FColumns.VisibleInVisualOrder();
        if (key == Qt::Key_Home) {
            FLeftCol = 0;
            ApplyColumnLayout();
        }
        if (!order.empty()) SetCurrent(std::max(Row(), 1), key == Qt::Key_Home ? order.front() : order.back());
        return true;
    }
    // The view would skip the columns scrolled out of sight.
    if (key == Qt::Key_Left || key == Qt::Key_Right) return StepColumn(key == Qt::Key_Left ? -1 : 1), true;
    return false;
}

// Moves along the visible columns in visual order, clamped at both ends; nothing happens when the
// current column is not visible. Example: order {4, 1, 7} on column 1: step -1 gives 4; step +1 on
// 7 stays on 7.
void TOrvDBSortGridPrivate::StepColumn(int step) {
    const std::vector<int> order = FColumns.VisibleInVisualOrder();
    const auto at = std::find(order.begin(), order.end(), CurrentColumn());
    if (at == order.end()) return;
    const int position = std::clamp(int(at - order.begin()) + step, 0, int(order.size()) - 1);
    SetCurrent(std::max(Row(), 1), order[size_t(position)]);
}

// Only edits the search text and restarts the timer; false hands the character on to the grid or
// window.
bool TOrvDBSortGridPrivate::GridKeyPress(QChar ch) {
    if (ch == u'\n' || ch == u'\r' || !FAllowIncrementalSearch) return false;
    const int column = CurrentColumn();
    if (column < 0) return false;
    const QString text = SearchText();
    const bool escape = ch == QChar(27), backspace = ch == QChar(8);
    if ((escape || backspace) && text.isEmpty()) return false;  // leaves Escape to the window
    if (!escape && !backspace) {
        const TFieldType type = FColumns.Items(column).DataType();
        const bool digitsOnly = IsNumericType(type) || IsDateTimeType(type);
        const ushort code = ch.unicode();
        // Numeric and date columns take only digits; others take ASCII 32 to 127.
        const bool accepted = digitsOnly ? (code >= '0' && code <= '9') : (code >= 32 && code <= 127);
        // A rejected printable character is swallowed; a rejected control character is passed on.
        if (!accepted) return code >= 32;
    }
    // The search needs the column in ascending order, so typing re-sorts on it unless it already
    // is.
    if (!IsEmpty() && !(FSortColumn == column && FSortDirection == sdAscending)) SortOnColumn(column, sdAscending);
    // Escape clears, Backspace drops the last character, anything else is appended in upper case:
    // typing a then b gives AB.
    SetSearchText(escape ? QString() : backspace ? text.chopped(1) : text + ch.toUpper());
    FSearchTimer->start();
    return true;
}

void TOrvDBSortGridPrivate::ShowDebugInfo() {
    QString report = QStringLiteral("GRID DEBUG INFO: ") + q.objectName() + QStringLiteral("\n\n");
    for (int c = 0; c < FColumns.Count(); ++c) {
        const TOrvDBSortGridColumn& column = FColumns.Items(c);
        report += QStringLiteral("Caption: ") + column.Caption() + QStringLiteral("; FieldName: ") +
                  column.FieldName() + QStringLiteral("; Visible: ") +
                  (column.Visible() ? QStringLiteral("Yes") : QStringLiteral("No")) +
                  QStringLiteral("; DefaultWidth: ") + QString::number(column.DefaultWidth()) +
                  QStringLiteral("; ActualWidth: ") + QString::number(column.ActualWidth()) + u'\n';
    }
    ShowWarning(report);
}

// ---- incremental search

bool TOrvDBSortGrid::AllowIncrementalSearch() const { return d->FAllowIncrementalSearch; }

void TOrvDBSortGrid::SetAllowIncrementalSearch(bool allow) {
    d->FAllowIncrementalSearch = allow;
    d->pnlBottom->setVisible(allow);
    // Turning search off also drops any pending search and its text.
    if (!allow) ClearIncrementalSearch();
}

void TOrvDBSortGrid::ClearIncrementalSearch() { d->ClearIncrementalSearch(); }

QString TOrvDBSortGrid::IncrementalSearchText() const { return d->SearchText(); }

int TOrvDBSortGrid::IncrementalSearchDelay() const { return d->FSearchTimer->interval(); }

void TOrvDBSortGridPrivate::ClearIncrementalSearch() {
    FSearchTimer->stop();
    SetSearchText(QString());
}

QString TOrvDBSortGridPrivate::SearchText() const { return edIncSearch->text(); }

void TOrvDBSortGridPrivate::SetSearchText(const QString& text) {
    edIncSearch->setText(text);
    QPalette palette = edIncSearch->palette();
    // The box is tinted while it holds text and takes the grid's base colour when empty.
    palette.setColor(QPalette::Base, text.isEmpty() ? FGrid->palette().base().color() : QColor(255, 255, 223));
    edIncSearch->setPalette(palette);
}

void TOrvDBSortGridPrivate::RunIncrementalSearch() {
    WithPrefix(Prefix("IncrementalSearch"), [&] {
        const int column = CurrentColumn();
        EnsureCopy();
        if (column < 0 || !FCopy.Active()) return;
        // The guard turns updates back on at every return below, the early ones included.
        q.setUpdatesEnabled(false);
        const auto redraw = qScopeGuard([this] { q.setUpdatesEnabled(true); });
        const QString text = SearchText();
        // A narrower or wider search starts again from all rows.
        if (FCopy.PredicateFiltered() || FCopy.RecordCount() == 0) {
            // This also recovers from an earlier filter that left no rows.
            FCopy.SetFilterPredicate({});
            FillGrid();
        }
        if (IsEmpty()) return;
        if (!(FSortColumn == column && FSortDirection == sdAscending)) SortOnColumn(column, sdAscending);
        const TOrvDBSortGridColumn& c = FColumns.Items(column);
        const int raw = FCopy.FieldIndexOrRaise(c.FieldName());
        int row = 0;
        if (IsNumericType(c.DataType())) {
            row = SearchNumeric(raw, text);
        } else if (IsDateTimeType(c.DataType())) {
            row = SearchDate(raw, text);
        } else {
            const int formatted = c.FormattedFieldName().isEmpty() ? -1 : FCopy.FieldIndex(c.FormattedFieldName());
            // The formatted field is searched when the column names one present in the copy, else
            // the raw field.
            const int field = formatted >= 0 ? formatted : raw;
            // Only three or more characters filter the rows; if the filter leaves none, no row is
            // set.
            if (text.size() > 2) FilterOnText(field, text);
            if (IsEmpty()) return;
            row = text.isEmpty() ? (FSortDirection == sdDescending ? FCopy.RecordCount() - 1 : 0)
                                 : LocateText(field, text);
        }
        SetRow(row + 1);
    });
}

namespace {
// The first row (0-based) at or after which the condition holds, in the ascending order; the last row
// when no row reaches it.
template <class Reached> int FirstReached(const TOrvClientDataSet& copy, Reached reached) {
    for (int r = 0; r < copy.RecordCount(); ++r)
        if (reached(r)) return r;
    return copy.RecordCount() - 1;
}
}

int TOrvDBSortGridPrivate::SearchNumeric(int field, const QString& text) const {
    bool ok = false;
    const qint64 wanted = text.toLongLong(&ok);
    if (text.isEmpty() || !ok) return 0;
    return FirstReached(FCopy, [&](int r) {
        const QVariant v = FCopy.Value(r, field);
        return !v.isNull() && qint64(std::trunc(v.toDouble())) >= wanted;
    });
}

// Text that GridSearchDate cannot turn into a date gives row 0; otherwise the first row at or
// after that day's midnight is found, nulls skipped.
int TOrvDBSortGridPrivate::SearchDate(int field, const QString& text) const {
    const std::optional<QDate> date = GridSearchDate(text);
    if (!date) return 0;
    const QDateTime from(*date, QTime(0, 0));
    return FirstReached(FCopy, [&](int r) {
        const QVariant v = FCopy.Value(r, field);
        return !v.isNull() && v.toDateTime() >= from;
    });
}

// The cache is replaced whenever the field changes, so its entries all come from one field.
void TOrvDBSortGridPrivate::FilterOnText(int field, const QString& text) {
    if (!FSearchTexts || FSearchTextsField != field) {
        FSearchTexts = std::make_shared<TGridSearchTexts>();
        FSearchTextsField = field;
    }
    const int before = FCopy.RecordCount();
    // The copy runs the filter again at every later sort, so it owns all it reads.
    FCopy.SetFilterPredicate(
        [filter = TGridTextFilter(text), texts = FSearchTexts, field](int record, const QVariantList& row) {
            return filter.Accepts(texts->Of(record, row[field].toString()));
        });
    // The grid is refilled only when the filter dropped rows.
    if (FCopy.RecordCount() < before) FillGrid();
}

// The full text is tried first, then ever shorter prefixes, matching case-insensitively; 0 when
// not even the first character matches.
int TOrvDBSortGridPrivate::LocateText(int field, const QString& text) const {
    const int rows = FCopy.RecordCount();
    for (int length = int(text.size()); length > 0; --length) {
        const QString prefix = text.left(length);
        for (int r = 0; r < rows; ++r) {
            if (!FCopy.Value(r, field).toString().startsWith(prefix, Qt::CaseInsensitive)) continue;
            if (length == text.size()) return r;
            // Only a shorter prefix matched: stand where the full text would sort.
            const QString target = RemoveAccents(text).toLower();
            // Example: text SMIX over SMITH, SMYTHE: only the prefix SMI matches, at SMITH; smith
            // < smix < smythe, so SMYTHE is chosen, or the last row when none sorts after.
            return FirstReached(FCopy, [&](int s) {
                return s >= r && RemoveAccents(FCopy.Value(s, field).toString()).toLower() > target;
            });
        }
    }
    return 0;
}
