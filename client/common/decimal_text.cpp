/*
 * Both routines work on the digits as text and never go through a double. rounded first takes
 * shift's plain form, with no exponent and at least one digit each side of the point, then rounds
 * those digits by hand.
 */
#include "common/decimal_text.h"

#include <QRegularExpression>

namespace DecimalText {

QString shift(const QString &decimal, int places)
{
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?$"));
    const QRegularExpressionMatch match = number.match(decimal.trimmed());
    // A sign or point with no digit on either side of it, as in "-" or ".", is no number.
    if (!match.hasMatch() || (match.capturedLength(2) == 0 && match.capturedLength(3) == 0))
        return QString();
    QString digits = match.captured(2) + match.captured(3);
    bool exponentOk = true;
    const qint64 exponent = match.capturedLength(4) ? match.captured(4).toLongLong(&exponentOk) : 0;
    // Far beyond any amount or share: no figure this program shows.
    if (!exponentOk || exponent > 1000 || exponent < -1000)
        return QString();
    // The point's index in the joined digits: for "0.07" with 2 places, 1 whole digit plus 2 gives
    // 3 in "007", so the result is "7.0".
    qint64 point = match.capturedLength(2) + exponent + places;
    if (point <= 0) {
        // A point left of every digit gets zeros in front: "5" with -2 gives point -1, then digits
        // "005" and point 1, so "0.05".
        digits.prepend(QString(qsizetype(1 - point), QLatin1Char('0')));
        point = 1;
    }
    if (point > digits.size())
        digits.append(QString(qsizetype(point - digits.size()), QLatin1Char('0')));
    QString whole = digits.left(qsizetype(point));
    QString fraction = digits.mid(qsizetype(point));
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.isEmpty())
        fraction = QStringLiteral("0");
    const bool zero = whole == QLatin1String("0") && fraction == QLatin1String("0");
    const QString sign = match.captured(1) == QLatin1String("-") && !zero ? QStringLiteral("-") : QString();
    return sign + whole + QLatin1Char('.') + fraction;
}

QString rounded(const QString &decimal, int places)
{
    const QString plain = shift(decimal, 0);
    if (plain.isEmpty())
        return QString();
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const QString whole = plain.mid(negative ? 1 : 0, point - (negative ? 1 : 0));
    QString fraction = plain.mid(point + 1);
    // Only the digit right after the last kept place decides, on the magnitude alone; the sign is
    // put back at the end, so halves round away from nought.
    const bool up = fraction.size() > places && fraction.at(places) >= QLatin1Char('5');
    fraction = fraction.left(places).leftJustified(places, QLatin1Char('0'));
    QString digits = whole + fraction;
    if (up) {
        qsizetype at = digits.size() - 1;
        // For "9.995" to 2 places, "999" carries to "000", a 1 goes in front, and "1000" reads
        // "10.00".
        while (at >= 0 && digits.at(at) == QLatin1Char('9'))
            digits[at--] = QLatin1Char('0');
        if (at < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[at] = QChar(digits.at(at).unicode() + 1);
    }
    const qsizetype wholeLength = digits.size() - places;
    QString text = digits.left(wholeLength);
    if (places > 0)
        text += QLatin1Char('.') + digits.mid(wholeLength);
    const bool zero = !digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative && !zero ? QLatin1Char('-') + text : text;
}

} // namespace DecimalText
