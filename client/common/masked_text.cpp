/*
 * Counts, indexes and edits text by Unicode code point, so each surrogate pair is one mask, and
 * rebuilds a password from the masks a line edit shows after an edit.
 */
#include "common/masked_text.h"

namespace MaskedText {

namespace {

bool startsPair(QStringView text, qsizetype unit)
{
    // The bound check keeps a lone high surrogate at the end as a character of its own.
    return text.at(unit).isHighSurrogate() && unit + 1 < text.size() && text.at(unit + 1).isLowSurrogate();
}

} // namespace

qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype unit = 0; unit < text.size(); unit += startsPair(text, unit) ? 2 : 1)
        ++count;
    return count;
}

QString masksOf(QStringView text)
{
    return QString(characterCount(text), kMask);
}

qsizetype unitOf(QStringView text, qsizetype index)
{
    qsizetype unit = 0;
    for (qsizetype i = 0; i < index && unit < text.size(); ++i)
        unit += startsPair(text, unit) ? 2 : 1;
    return unit;
}

qsizetype characterAt(QStringView text, qsizetype unit)
{
    qsizetype index = 0;
    for (qsizetype at = 0; at < unit && at < text.size(); at += startsPair(text, at) ? 2 : 1)
        ++index;
    return index;
}

std::optional<QString> edited(const QString &real, QStringView shown, qsizetype caret, const QString &inserted)
{
    // Any character other than a mask means the real text cannot be known.
    if (shown.count(kMask) != shown.size())
        return std::nullopt;
    const qsizetype before = characterCount(real);
    const qsizetype added = characterCount(inserted);
    const qsizetype at = caret - added;
    // Example: real "abc", shown four masks, caret 3 and inserted "x" give at 2 and removed 0, so
    // the result is "abxc".
    const qsizetype removed = before - (shown.size() - added);
    if (caret > shown.size() || at < 0 || removed < 0 || at + removed > before)
        return std::nullopt;
    return real.left(unitOf(real, at)) + inserted + real.mid(unitOf(real, at + removed));
}

} // namespace MaskedText
