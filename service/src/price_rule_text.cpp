/*
 * Parses a price rule text (priceStr) into hourly segments or returns the first refusal message.
 * Segments are separated by '&' and each has six '_' fields: start hour, end hour, standard price,
 * member price, member price type and a card list. The card list holds comma-separated
 * "kind-id-price" entries. Segments must follow one another from 0 to 24 with no gap or overlap.
 * For example, "0_12_50_40_1_&12_24_80__2_1-7-30" gives two segments, and only the second has a
 * card price.
 */
#include "price_rule_text.h"

#include "request_params.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace booking {

namespace {

std::optional<int> wholeHour(const QString &text)
{
    // One or two digits, at most 24; card kinds are read with this too and then held to 1 to 3.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int hour = text.toInt();
    return hour <= 24 ? std::optional<int>(hour) : std::nullopt;
}

std::optional<qint64> positiveId(const QString &text)
{
    // At most 18 digits always fits a qint64, so the conversion cannot overflow; zero is refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const qint64 id = text.toLongLong();
    return id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

std::variant<QList<CardAmount>, QString> cardAmounts(const QString &text)
{
    QList<CardAmount> cards;
    if (text.isEmpty())
        return cards;
    QSet<qint64> seen;
    for (const QString &entry : text.split(QLatin1Char(','))) {
        // An entry must split into exactly three parts on '-', so a negative price such as
        // "1-7--5" fails as a format error before the price is read.
        const QStringList parts = entry.split(QLatin1Char('-'));
        const std::optional<int> kind = parts.size() == 3 ? wholeHour(parts.at(0)) : std::nullopt;
        const std::optional<qint64> id = parts.size() == 3 ? positiveId(parts.at(1)) : std::nullopt;
        if (!kind || *kind < 1 || *kind > 3 || !id || parts.at(2).isEmpty())
            return QStringLiteral("会员卡价格格式错误：%1").arg(entry);
        const std::optional<double> price = priceNumber(parts.at(2));
        if (!price)
            return RequestParams::amountRule(QStringLiteral("会员卡价格"));
        // Duplicates are judged by id alone within one segment; the same id under two kinds is
        // still refused.
        if (seen.contains(*id))
            return QStringLiteral("同一时段的卡种不能重复");
        seen.insert(*id);
        cards.append({*kind, *id, *price});
    }
    return cards;
}

} // namespace

std::optional<double> priceNumber(const QString &text)
{
    // Blanks are no part of a price here: the text is one field of priceStr.
    if (text != text.trimmed())
        return std::nullopt;
    return RequestParams::parseAmount(text);
}

std::variant<QList<RuleSegment>, QString> parsePriceStr(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("请设置计费规则");
    QList<RuleSegment> segments;
    int reached = 0;
    // A trailing '&' leaves an empty segment that has one field and is refused as badly formed.
    for (const QString &segmentText : text.split(QLatin1Char('&'))) {
        const QStringList fields = segmentText.split(QLatin1Char('_'));
        if (fields.size() != 6)
            return QStringLiteral("计费规则格式错误：%1").arg(segmentText);
        const std::optional<int> start = wholeHour(fields.at(0));
        const std::optional<int> end = wholeHour(fields.at(1));
        if (!start || !end)
            return QStringLiteral("计费时段须为0至24之间的整点");
        // `reached` is the previous segment's end, starting at 0, so the first segment must start
        // at 0 and each later one where the last ended.
        if (*start != reached)
            return reached == 0 ? QStringLiteral("计费时段须从0点开始")
                                : QStringLiteral("计费时段须首尾相接，不能重叠或留空");
        if (*end <= *start)
            return QStringLiteral("计费时段的结束须晚于开始");
        reached = *end;

        RuleSegment segment;
        segment.startHour = *start;
        segment.endHour = *end;
        const std::optional<double> standard = priceNumber(fields.at(2));
        if (!standard)
            return fields.at(2).isEmpty() ? QStringLiteral("请输入标准价格")
                                          : RequestParams::amountRule(QStringLiteral("标准价格"));
        segment.standardPrice = *standard;
        // Only the exact texts "1" and "2" are taken, so "01" or " 1" is refused.
        if (fields.at(4) != QLatin1String("1") && fields.at(4) != QLatin1String("2"))
            return QStringLiteral("会员价类型只能是1或2");
        segment.priceType = fields.at(4).toInt();
        const QString &member = fields.at(3);
        // A member price is required for type 1; for type 2 an empty one leaves memberPrice as
        // RuleSegment sets it.
        if (member.isEmpty()) {
            if (segment.priceType == 1)
                return QStringLiteral("请输入会员价格");
        } else {
            const std::optional<double> memberPrice = priceNumber(member);
            if (!memberPrice)
                return RequestParams::amountRule(QStringLiteral("会员价格"));
            segment.memberPrice = *memberPrice;
        }
        auto cards = cardAmounts(fields.at(5));
        if (const QString *refusal = std::get_if<QString>(&cards))
            return *refusal;
        segment.cards = std::get<QList<CardAmount>>(std::move(cards));
        segments.append(std::move(segment));
    }
    // Since hours stop at 24 and each end must exceed its start, a rule reaching 24 can have no
    // later segment.
    if (reached != 24)
        return QStringLiteral("计费时段须到24点结束");
    return segments;
}

} // namespace booking
