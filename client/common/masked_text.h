#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

// The text of a password field as its line edit holds it: one mask for each
// character, the real text kept beside it by the field. A line edit tells
// assistive technology of every edit with the text it inserted or removed, so
// the real text never enters it; what an edit of the masks did is read back
// from the masks and the caret.
//
// A character here is a Unicode code point: a pair of surrogates (a character
// outside the BMP) is one mask, never split by an edit.
namespace MaskedText {

inline constexpr QChar kMask {0x2022};

qsizetype characterCount(QStringView text);
// One mask for each character of `text`.
QString masksOf(QStringView text);
// Where character `index` of `text` starts, in UTF-16 units; the end of the
// text for an index at or past its last character.
qsizetype unitOf(QStringView text, qsizetype index);
// The index of the character that starts at `unit`, in UTF-16 units, of
// `text`; a unit inside a pair counts as the character after it.
qsizetype characterAt(QStringView text, qsizetype unit);

// What the real text `real` becomes once the line edit that held its masks
// holds `shown`, with the caret at `caret` (in masks), after an edit that
// inserted the masks of `inserted` (empty when the edit only removed masks).
// A line edit's edit removes one run of characters and inserts at its place,
// leaving the caret after what it inserted. None when `shown` can be no such
// edit of the masks (more masks than characters and nothing inserted, or
// anything but masks): the field cannot know the text, and refuses it.
std::optional<QString> edited(const QString &real, QStringView shown, qsizetype caret, const QString &inserted);

} // namespace MaskedText
