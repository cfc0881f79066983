/*
 * Turns a request's decoded form fields into typed values for handlers, throwing a ReplyError with
 * CodeBadRequest and a message for the user whenever a field is absent, malformed or out of range.
 * The text getters pass through notNull, so an absent or null value comes back as "" rather than a
 * null string. The number, page, date and amount readers all build on text or requiredText.
 * Amounts are parsed in whole cents by parseAmount, which checkAmount and amount wrap with the
 * refusal message from amountRule.
 */
#include "request_params.h"

#include "reply_error.h"

#include <QDate>
#include <QRegularExpression>

#include <limits>

namespace booking {

namespace {

// Both helpers are [[noreturn]], so a caller such as requiredText can dereference its optional
// right after the check.
[[noreturn]] void missing(const QString &key)
{
    throw ReplyError {CodeBadRequest, QStringLiteral("缺少参数：%1").arg(key)};
}

[[noreturn]] void malformed(const QString &key)
{
    throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：%1").arg(key)};
}

std::optional<qint64> parseInt(const QString &text)
{
    bool ok = false;
    // toLongLong fails on an empty string and on a number beyond qint64, so both give nullopt.
    // Blanks around the digits are accepted.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// "" rather than a null string, which the database takes for NULL.
QString notNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

void RequestParams::checkEncoding() const
{
    // invalidField names the first offending field, and that name goes into the message.
    if (const std::optional<QString> &field = m_fields.invalidField())
        throw ReplyError {CodeBadRequest, QStringLiteral("参数不是有效的UTF-8文本：%1").arg(*field)};
}

QString RequestParams::text(const QString &key) const
{
    // An absent key gives a null QString from value_or, which notNull turns into "".
    return notNull(m_fields.value(key).value_or(QString()));
}

QString RequestParams::requiredText(const QString &key) const
{
    const auto value = m_fields.value(key);
    if (!value)
        missing(key);
    return notNull(*value);
}

QString RequestParams::nonEmptyText(const QString &key, const QString &label) const
{
    // Trimming after the presence check makes "   " count as empty. The message falls back to the
    // key when no label is given.
    const QString value = requiredText(key).trimmed();
    if (value.isEmpty())
        throw ReplyError {CodeBadRequest, QStringLiteral("请输入%1").arg(label.isEmpty() ? key : label)};
    return value;
}

QString RequestParams::nonEmptyText(const QString &key, const QString &label, qsizetype maxLength) const
{
    const QString value = nonEmptyText(key, label);
    checkStoredText(value, label, maxLength);
    return value;
}

QString RequestParams::searchText(const QString &key) const
{
    const QString value = text(key).trimmed();
    checkLength(value, QStringLiteral("搜索内容"), kMaxSearchLength);
    return value;
}

void RequestParams::checkLength(const QString &text, const QString &label, qsizetype maxLength)
{
    // size() counts UTF-16 units, so a character outside the BMP uses two of the allowed length.
    if (text.size() > maxLength)
        throw ReplyError {CodeBadRequest, QStringLiteral("%1不能超过%2个字符").arg(label).arg(maxLength)};
}

void RequestParams::checkStoredText(const QString &text, const QString &label, qsizetype maxLength, Lines lines)
{
    checkLength(text, label, maxLength);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A lone "\r" is refused even under Lines::Many. Only "\r\n" lets its "\r" through, and
        // the "\n" then passes on the next step. A tab is below 0x20 and is always refused.
        const bool lineBreak = lines == Lines::Many
            && (c == u'\n' || (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')));
        const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f);
        const bool bidirectional = (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
        if ((control && !lineBreak) || bidirectional)
            throw ReplyError {CodeBadRequest, QStringLiteral("%1含有不允许的字符").arg(label)};
    }
}

qint64 RequestParams::requiredInt(const QString &key) const
{
    const auto value = parseInt(requiredText(key));
    if (!value)
        malformed(key);
    return *value;
}

std::optional<qint64> RequestParams::optionalInt(const QString &key) const
{
    // A blank value is treated like an absent one instead of being refused as malformed.
    const QString value = text(key).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    const auto number = parseInt(value);
    if (!number)
        malformed(key);
    return number;
}

qint64 RequestParams::page() const
{
    const qint64 value = requiredInt(QStringLiteral("page"));
    if (value < 0)
        malformed(QStringLiteral("page"));
    return value;
}

qint64 RequestParams::pageSize() const
{
    const qint64 value = requiredInt(QStringLiteral("pageSize"));
    // Refusing 0 here also keeps pageWindow's division by size from dividing by zero.
    if (value < 1 || value > 100000)
        malformed(QStringLiteral("pageSize"));
    return value;
}

RequestParams::PageWindow RequestParams::pageWindow() const
{
    const qint64 number = page();
    const qint64 size = pageSize();
    const qint64 last = std::numeric_limits<qint64>::max();
    // Comparing against max / size before multiplying stops the product from overflowing. For
    // example, page 3 with size 20 gives offset 60, while an enormous page clamps the offset to
    // the maximum and yields an empty page.
    return {size, number > last / size ? last : number * size};
}

std::optional<QString> RequestParams::optionalDate(const QString &key) const
{
    const QString value = text(key).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    const QString datePart = value.left(10);
    const QDate date = QDate::fromString(datePart, QStringLiteral("yyyy-MM-dd"));
    // "yyyy-MM-dd 00:00:00" passes and only its first ten characters are returned. Any eleventh
    // character other than a space is refused.
    if (!date.isValid() || (value.size() > 10 && value.at(10) != QLatin1Char(' ')))
        malformed(key);
    return datePart;
}

std::optional<double> RequestParams::parseAmount(const QString &text, AmountForm form)
{
    static const QRegularExpression decimal(QStringLiteral("^([0-9]*)(?:\\.([0-9]{0,2}))?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = decimal.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    QStringView whole = match.capturedView(1);
    const QStringView fraction = match.capturedView(2);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt; // "" or "."
    // Leading zeros are dropped, so "000000012" counts as two digits against the eight-digit
    // bound, while "0" keeps its single digit.
    while (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        whole = whole.mid(1);
    // Counted in whole cents, so that the bound and the whole-number test are
    // exact and no run of digits can overflow: eight before the point at most.
    if (whole.size() > 8)
        return std::nullopt;
    const qint64 yuan = whole.isEmpty() ? 0 : whole.toLongLong();
    // One decimal means tenths, so "60.5" gives 5 × 10 = 50 cents and 6050 / 100 = 60.5. Two
    // decimals are taken as cents.
    const qint64 cents = fraction.isEmpty() ? 0
        : fraction.size() == 1              ? fraction.toLongLong() * 10
                                            : fraction.toLongLong();
    // "3.00" has zero cents and passes as whole, while "3.5" is refused.
    if (form == AmountForm::Whole && cents != 0)
        return std::nullopt;
    // The largest value, 99999999 × 100 + 99, fits easily in qint64, and only this final step uses
    // floating point.
    return double(yuan * 100 + cents) / 100.0;
}

QString RequestParams::amountRule(const QString &label, AmountForm form)
{
    return form == AmountForm::Whole ? QStringLiteral("%1须为0到99999999之间的整数").arg(label)
                                     : QStringLiteral("%1须为0到99999999.99之间的数字，最多两位小数").arg(label);
}

double RequestParams::checkAmount(const QString &text, const QString &label, AmountForm form)
{
    const std::optional<double> value = parseAmount(text, form);
    if (!value)
        throw ReplyError {CodeBadRequest, amountRule(label, form)};
    return *value;
}

double RequestParams::amount(const QString &key, const QString &label, AmountForm form) const
{
    // An absent key reaches parseAmount as "", which it refuses.
    return checkAmount(text(key), label, form);
}

} // namespace booking
