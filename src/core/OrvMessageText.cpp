#include "core/OrvMessageText.h"

#include <algorithm>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// A routine's name as the program's routines put it before a message ("TdmMain.OpenWerkgevers:",
// "LookFuzzy:"): letters, digits and points with small letters and two or more capitals, then a colon. A name
// without the colon is data of the message (a table, a column, an employer) and stays.
bool IsIdentifierWord(const QString& word) {
    QString key = word;
    key.remove(kCrLf);
    key = key.trimmed();
    if (!key.endsWith(u':')) return false;
    key.chop(1);
    const auto isAscii = [](QChar c, char from, char to) { return c >= QLatin1Char(from) && c <= QLatin1Char(to); };
    const bool nameOnly = !key.isEmpty() && std::all_of(key.cbegin(), key.cend(), [&](QChar c) {
        return isAscii(c, 'a', 'z') || isAscii(c, 'A', 'Z') || isAscii(c, '0', '9') || c == u'.' || c == u'_';
    });
    const bool hasSmallLetter = std::any_of(key.cbegin(), key.cend(), [&](QChar c) { return isAscii(c, 'a', 'z'); });
    const auto capitals = std::count_if(key.cbegin(), key.cend(), [&](QChar c) { return isAscii(c, 'A', 'Z'); });
    return nameOnly && hasSmallLetter && capitals >= 2;
}
}

QString NormaliseLineBreaks(const QString& text) {
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
            result += kCrLf;
        } else if (c == u'\n') {
            result += kCrLf;
        } else {
            result += c;
        }
    }
    return result;
}

QString StripIdentifierWords(const QString& text) {
    QString result;
    qsizetype start = 0;
    // Routine names come as a chain at the start of a line; one within a sentence is the sentence's.
    bool chainMayStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u' ' && c != u'\n' && i != text.size() - 1) continue;
        const QString word = text.mid(start, i - start + 1);
        start = i + 1;
        const bool dropped = chainMayStart && IsIdentifierWord(word);
        if (!dropped) result += word;
        if (word.endsWith(u'\n'))
            chainMayStart = true;
        else if (!dropped && !word.trimmed().isEmpty())
            chainMayStart = false;
    }
    return result;
}

TMessageText ProcessMessageText(TOrvMessageType kind, const QString& text) {
    const QString full = NormaliseLineBreaks(text);
    if (kind == TOrvMessageType::mtError) {
        const qsizetype ora = full.indexOf(QStringLiteral("ORA-"));
        if (ora >= 0) return {QStringLiteral("Database foutmelding: ") + full.mid(ora), full};
        const QString stripped = StripIdentifierWords(full);
        if (stripped.size() != full.size()) return {stripped, full};
    }
    return {full, full};
}
