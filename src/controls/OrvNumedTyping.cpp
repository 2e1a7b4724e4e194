/*
 * Carries out the amount field's editing on a parsed copy of its value: each handler calls Parse
 * to get the sign, integer digits and decimals, changes that copy, and hands it to ShowInteger or
 * ShowDecimal, which rebuild the template text and place the caret. In the integer part the caret
 * is kept as a count of digits to its right, so regrouping or adding a sign does not move it off
 * its digit; in the decimals it is kept as an index. Any selection is first removed through
 * DeleteSelection, so typing, cutting and deleting all replace it the same way.
 */
#include "controls/OrvNumed.h"

// The amount field's typing: characters, deletion, caret moves and the clipboard, always within its template.

#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>

namespace {
bool IsBlank(QChar c) { return c == u' '; }
}

// Rebuilds the value from the unselected characters: in the integer part only a sign and digits
// survive, while group characters and blanks are dropped; the kept decimals close up to the left
// and are padded with blanks. The caret lands where the selection began: before the digits that
// followed it in the integer part, or at the first removed decimal. Example: "123456" with "34"
// selected keeps "1256" with two digits right of `to`, so the caret sits after "12".
bool TOrvNumericEdit::DeleteSelection(TParts& parts, int& caret) {
    if (!hasSelectedText()) return false;
    const int from = selectionStart();
    const int to = from + int(selectedText().size());
    const QString t = text();
    const int sep = SeparatorIndex();
    const auto selected = [&](int i) { return i >= from && i < to; };
    TParts kept;
    for (int i = 0; i < sep; ++i) {
        if (selected(i)) continue;
        if (t.at(i) == u'-')
            kept.Negative = true;
        else if (t.at(i).isDigit())
            kept.IntDigits += t.at(i);
    }
    for (int i = 0; i < FDecimals; ++i)
        if (!selected(sep + 1 + i)) kept.Decimals += parts.Decimals.at(i);
    kept.Decimals = kept.Decimals.leftJustified(FDecimals, u' ');
    if (FDecimals == 0 || from <= sep)
        ShowInteger(kept, DigitsRightOf(to));
    else
        ShowDecimal(kept, from - sep - 1);
    parts = kept;
    caret = cursorPosition();
    return true;
}

void TOrvNumericEdit::TypeCharacter(QChar c) {
    if (isReadOnly()) return;
    // Both sign keys and both separator characters are accepted whatever the numeric format; any
    // other character is ignored.
    const bool sign = c == u'-' || c == u'+';
    const bool point = c == u'.' || c == u',';
    if (!c.isDigit() && !sign && !point) return;
    TParts parts = Parse();
    int caret = cursorPosition();
    DeleteSelection(parts, caret);
    const int sep = SeparatorIndex();
    const bool inDecimals = FDecimals > 0 && caret > sep;
    // The sign takes a place of the integer part, so it counts against the capacity like a digit.
    const int length = int(parts.IntDigits.size()) + (parts.Negative ? 1 : 0);

    if (sign) {
        if (!FAllowNegative) return;
        // Any sign key clears a negative sign; only '-' sets one, and only while it still fits.
        // The caret keeps its place in whichever part it was in.
        if (parts.Negative)
            parts.Negative = false;
        else if (c == u'-' && length + 1 <= IntegerCapacity())
            parts.Negative = true;
        if (inDecimals)
            ShowDecimal(parts, caret - sep - 1);
        else
            ShowInteger(parts, DigitsRightOf(caret));
        return;
    }
    if (inDecimals) {
        // A digit never lands beyond the typed decimals, so no blank is left inside them.
        const int typed = int(parts.Decimals.indexOf(u' ') < 0 ? FDecimals : parts.Decimals.indexOf(u' '));
        // Decimals are overwritten, not inserted. Example with decimals "5 " and the caret after
        // the second slot: typed is 1, so the digit goes into slot 1. With both slots typed and
        // the caret at the end, index is 2 and the key is ignored.
        const int index = std::min(caret - sep - 1, typed);
        if (c.isDigit() && index < FDecimals) {
            parts.Decimals[index] = c;
            ShowDecimal(parts, index + 1);
        }
        return;
    }
    if (point) {
        // In the integer part, a separator key only jumps the caret to the first decimal.
        if (FDecimals > 0) setCursorPosition(sep + 1);
        return;
    }
    if (length + 1 > IntegerCapacity()) return;
    const int right = DigitsRightOf(caret);
    // The digit goes in before the digits that lie right of the caret, and keeping that count puts
    // the caret just after it. Example: "123" with the caret after "1" (2 digits to its right) and
    // 9 typed gives "1923" with the caret after the 9.
    parts.IntDigits.insert(parts.IntDigits.size() - right, c);
    ShowInteger(parts, right);
}

void TOrvNumericEdit::Backspace() {
    TParts parts = Parse();
    int caret = cursorPosition();
    if (DeleteSelection(parts, caret)) return;
    const int sep = SeparatorIndex();
    if (FDecimals > 0 && caret > sep) {
        const int index = caret - sep - 1;
        // Backspace at the first decimal only steps back over the separator. Further in, the
        // decimal left of the caret is removed, the rest move left and a blank fills the end.
        if (index == 0) {
            setCursorPosition(sep);
            return;
        }
        parts.Decimals.remove(index - 1, 1);
        parts.Decimals += u' ';
        ShowDecimal(parts, index - 1);
        return;
    }
    if (caret == 0) return;
    const QChar left = text().at(caret - 1);
    const int right = DigitsRightOf(caret);
    if (left == u'-') {
        parts.Negative = false;
    } else if ((left.isDigit() || left == GroupChar()) && parts.IntDigits.size() > right) {
        parts.IntDigits.remove(parts.IntDigits.size() - right - 1, 1);
    } else {
        return;
    }
    ShowInteger(parts, right);
}

void TOrvNumericEdit::DeleteForward() {
    TParts parts = Parse();
    int caret = cursorPosition();
    if (DeleteSelection(parts, caret)) return;
    const int sep = SeparatorIndex();
    // A caret right before the separator deletes the first decimal. Only a typed decimal can be
    // deleted, and the decimals after it move left.
    if (FDecimals > 0 && caret >= sep) {
        const int index = caret == sep ? 0 : caret - sep - 1;
        if (index >= FDecimals || IsBlank(parts.Decimals.at(index))) return;
        parts.Decimals.remove(index, 1);
        parts.Decimals += u' ';
        ShowDecimal(parts, index);
        return;
    }
    if (caret >= text().size()) return;
    const QChar next = text().at(caret);
    const int right = DigitsRightOf(caret);
    if (next == u'-') {
        parts.Negative = false;
        ShowInteger(parts, right);
    } else if ((next.isDigit() || next == GroupChar()) && right > 0) {
        parts.IntDigits.remove(parts.IntDigits.size() - right, 1);
        ShowInteger(parts, right - 1);
    }
}

void TOrvNumericEdit::MoveLeft() {
    deselect();
    const int caret = cursorPosition();
    const int sep = SeparatorIndex();
    // In the decimals the caret can step back onto the separator. In the integer part it never
    // goes before FirstDigitIndex, so leading blanks cannot be reached.
    if (FDecimals > 0 && caret > sep)
        setCursorPosition(caret - 1);
    else if (caret - 1 >= FirstDigitIndex())
        setCursorPosition(caret - 1);
}

void TOrvNumericEdit::MoveRight() {
    deselect();
    const int caret = cursorPosition();
    const int sep = SeparatorIndex();
    // Right steps through the integer part and jumps over the separator. In the decimals it stops
    // at the first blank, so the caret never passes untyped decimals.
    if (FDecimals == 0 || caret < sep) {
        if (caret < sep) setCursorPosition(caret + 1);
        return;
    }
    if (caret == sep) {
        setCursorPosition(sep + 1);
        return;
    }
    const int index = caret - sep - 1;
    if (index < FDecimals && !IsBlank(text().at(caret))) setCursorPosition(caret + 1);
}

void TOrvNumericEdit::Home(bool select) {
    const int caret = cursorPosition();
    const int sep = SeparatorIndex();
    if (select) {
        // A negative length selects backwards, from the caret to the first digit.
        setSelection(caret, FirstDigitIndex() - caret);
        return;
    }
    deselect();
    // From beyond the first decimal, Home goes to the first decimal; pressed again there, it goes
    // to the start of the integer part.
    if (FDecimals > 0 && caret > sep + 1)
        setCursorPosition(sep + 1);
    else
        setCursorPosition(FirstDigitIndex());
}

void TOrvNumericEdit::End(bool select) {
    const int caret = cursorPosition();
    const int sep = SeparatorIndex();
    if (select) {
        setSelection(caret, TemplateLength() - caret);
        return;
    }
    deselect();
    // From the integer part or from inside the decimals, End goes to the separator; pressed again
    // at the separator, it goes just past the last typed decimal.
    if (FDecimals > 0 && caret == sep) {
        const qsizetype blank = Parse().Decimals.indexOf(u' ');
        setCursorPosition(sep + 1 + int(blank < 0 ? FDecimals : blank));
    } else {
        setCursorPosition(sep);
    }
}

// --- clipboard ---

void TOrvNumericEdit::CopySelection() {
    // Without a selection the whole field is copied. Trimming drops the template's padding blanks,
    // while group characters stay as shown.
    QApplication::clipboard()->setText((hasSelectedText() ? selectedText() : text()).trimmed());
}

void TOrvNumericEdit::CutSelection() {
    // Copying comes first, so a read-only field still copies. Without a selection the whole value
    // is cleared.
    CopySelection();
    if (isReadOnly()) return;
    if (hasSelectedText()) {
        TParts parts = Parse();
        int caret = cursorPosition();
        DeleteSelection(parts, caret);
    } else {
        Clear();
    }
}

void TOrvNumericEdit::PasteValue() {
    if (isReadOnly()) return;
    // The clipboard is read in the field's own format: group characters are dropped and its
    // decimal separator becomes '.', which the conversion expects. Example in the "1.000,00"
    // format: "1.234,5" becomes "1234.5". Text that is not a number, is infinite or NaN, or is
    // negative where negatives are not allowed leaves the value unchanged.
    QString t = QApplication::clipboard()->text().trimmed();
    t.remove(GroupChar());
    t.replace(DecimalSeparator(), u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value) || (value < 0 && !FAllowNegative)) return;
    SetAsFloat(value);
    setCursorPosition(TemplateLength());
}
