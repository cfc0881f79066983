#pragma once

#include "common/json.h"

#include <QString>
#include <QVarLengthArray>

#include <optional>
#include <string_view>

// How records turn the service's values into display-ready texts.
namespace RecordRules {

// `text` left-padded with "0" to two characters (3 gives "03").
QString twoDigits(const QString &text);
// Fixed-point with `decimals` decimals, ties away from zero (12.5 gives "12.50").
QString fixed(double value, int decimals);
// A number read from a text; nothing when it is not a finite decimal number.
std::optional<double> parseNumber(const QString &text);
// A stamp "2024-03-05T14:30:00+08:00" shown as "2024-03-05 14:30": "T" and "+"
// become blanks, the last nine characters (seconds and offset) go. A text
// too short to hold them is kept as it is (so a missing stamp shows "null").
QString stamp(const QString &text);
// The date part of a stamp: its first ten characters, "T" and "+" as blanks.
QString date10(const QString &text);

inline const QString kYuan = QStringLiteral("元");
// Amounts in yuan show two decimals; counts and hours show none.
inline int decimalsFor(const QString &unit)
{
    return unit == kYuan ? 2 : 0;
}

} // namespace RecordRules

// Texts of a reply made into QStrings of their own, straight from the
// reader's bytes (the quickest way public Qt offers).
namespace RecordText {
// `utf8` must be valid UTF-8, as every text of a parsed reply is.
QString fromUtf8(std::string_view utf8);
// `value` in decimal, left-padded with "0" to `minDigits` digits (1 or 2).
QString fromInteger(qint64 value, int minDigits = 1);
} // namespace RecordText

// Reads the fields of one service map. A field that cannot be read marks the
// reader failed; the record is then not built, so a record is whole or absent.
class RecordReader {
public:
    explicit RecordReader(const JsonView &object);

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }

    // The text form of the value; "null" when missing or JSON null.
    QString text(std::string_view key) const;
    // A JSON string, or nothing when missing or null; any other kind fails.
    std::optional<QString> optionalText(std::string_view key);
    // text() padded to two characters.
    QString twoDigits(std::string_view key) const;
    // A status as text: its whole number in decimal when it is one, whether
    // it came as a number or as a text (1, 1.0 and "1" all give "1"), else
    // as text() gives it.
    QString status(std::string_view key) const;
    // The number under `key` (a JSON number or a text holding one); fails and
    // gives 0 when there is none.
    double number(std::string_view key);
    // number() with two decimals.
    QString money(std::string_view key);
    // number() with two decimals when `unit` is "元", else with none.
    QString byUnit(std::string_view key, const QString &unit);
    // A JSON integer that is not negative; fails and gives 0 otherwise.
    qint64 seconds(std::string_view key);
    QString stamp(std::string_view key) const;
    QString date10(std::string_view key) const;

    // The value under `key`; of two fields with the same key the later one.
    std::optional<JsonView> find(std::string_view key) const;

private:
    const JsonScalarField *field(std::string_view key) const;
    QString textOf(const JsonScalarField &field, int minDigits) const;
    // The text of a field of a kind the fields do not carry (toText).
    QString writtenText(const JsonScalarField &field) const;

    // The map's fields, gathered in one pass: a record reads most of them,
    // and a lookup here is a short scan over keys already at hand.
    JsonView m_object;
    QVarLengthArray<JsonScalarField, 24> m_fields;
    bool m_ok = true;
};
