#pragma once

#include "form_decoder.h"

#include <QString>

#include <optional>

namespace booking {

// Typed reads of a request's fields. Each getter that cannot give what the
// handler needs throws a ReplyError with a message for the user, so handlers
// read their keys without checking every step themselves.
class RequestParams {
public:
    RequestParams() = default;
    explicit RequestParams(FormFields fields) : m_fields(std::move(fields)) { }

    bool contains(const QString &key) const { return m_fields.contains(key); }

    // Throws "参数不是有效的UTF-8文本：<key>" (400) for the first field whose
    // key or value is not UTF-8 (FormFields::invalidField). Checked once for
    // every request before its handler reads a field, so that no text made of
    // replacement characters is ever stored or compared.
    void checkEncoding() const;

    // The text, or "" when the key is absent. Never a null string, so that an
    // optional text left out is stored as "" and not as NULL.
    QString text(const QString &key) const;
    // The text of a key the request must carry (it may be empty).
    QString requiredText(const QString &key) const;
    // The text of a key the request must carry with a non-empty value (trimmed).
    QString nonEmptyText(const QString &key, const QString &label = QString()) const;
    // The same, at most `maxLength` characters long, of the characters a
    // stored one-line text may hold (see checkStoredText).
    QString nonEmptyText(const QString &key, const QString &label, qsizetype maxLength) const;
    // A text the user typed into a search box (trimmed; "" when absent).
    // Refused beyond kMaxSearchLength characters: no name, number or card
    // number is that long, and a pattern much longer costs SQLite more than
    // the search is worth.
    QString searchText(const QString &key) const;
    static constexpr qsizetype kMaxSearchLength = 64;

    // Throws "<label>不能超过<n>个字符" when `text` is longer than `maxLength`.
    static void checkLength(const QString &text, const QString &label, qsizetype maxLength);

    // Whether a stored text is one line (a name, a number, an address) or a
    // remark or description, which may break lines.
    enum class Lines { One, Many };
    // The checks of every text the service stores: checkLength, then
    // "<label>含有不允许的字符" for a control character (C0, DEL, C1) or a
    // bidirectional embedding, override or isolate (U+202A to U+202E, U+2066
    // to U+2069), which would make the text show as something else wherever
    // it is listed; a remark may hold line breaks ("\n" or "\r\n").
    static void checkStoredText(
        const QString &text, const QString &label, qsizetype maxLength, Lines lines = Lines::One);
    // The length of a stored text whose field in the client sets none.
    static constexpr qsizetype kMaxTextLength = 64;

    // A whole number the request must carry.
    qint64 requiredInt(const QString &key) const;
    // A whole number, or nothing when the key is absent or empty.
    std::optional<qint64> optionalInt(const QString &key) const;
    // A zero-based page and a page size (1 to 100000), both required.
    qint64 page() const;
    qint64 pageSize() const;
    // The rows of that page: LIMIT and OFFSET. A page past any row there can
    // be is an empty page, never a wrapped-around offset.
    struct PageWindow {
        qint64 limit;
        qint64 offset;
    };
    PageWindow pageWindow() const;

    // A date "yyyy-MM-dd", possibly followed by a time (the trend chart sends
    // " 00:00:00"); nothing when absent or empty.
    std::optional<QString> optionalDate(const QString &key) const;

    // Every amount the service takes, of money or of a card's unit: digits
    // with at most one point and at most two decimals ("60", "60.5", "60.",
    // ".5"; blanks around them do not count), from 0 to kMaxAmount; a whole
    // number when `form` is Whole (a count card's visits). No sign, exponent,
    // "inf" or third decimal: a figure the books cannot hold to the cent is
    // refused rather than rounded. Nothing when `text` is none of this.
    enum class AmountForm { Decimal, Whole };
    static constexpr double kMaxAmount = 99999999.99;
    static std::optional<double> parseAmount(const QString &text, AmountForm form = AmountForm::Decimal);
    // What an amount must be, for the refusal: "<label>须为0到99999999.99之间的
    // 数字，最多两位小数" ("...之间的整数" for a whole one).
    static QString amountRule(const QString &label, AmountForm form = AmountForm::Decimal);
    // `text` as an amount, refused (400, amountRule) otherwise.
    static double checkAmount(const QString &text, const QString &label, AmountForm form = AmountForm::Decimal);
    // The amount of `key`; absent or empty is refused like any other text.
    double amount(const QString &key, const QString &label, AmountForm form = AmountForm::Decimal) const;

private:
    FormFields m_fields;
};

} // namespace booking
