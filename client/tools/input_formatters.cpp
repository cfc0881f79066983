#include "tools/input_formatters.h"

DecimalInputFormatter::DecimalInputFormatter(const QString &pattern, int maxDecimals)
    : m_pattern(pattern), m_anchoredAtEnd(pattern.endsWith(u'$') && !pattern.endsWith(u"\\$")),
      m_maxDecimals(maxDecimals)
{
}

bool DecimalInputFormatter::matchesWhole(const QString &text) const
{
    const QRegularExpressionMatch match = m_pattern.match(text);
    // A "$" also matches before a final line feed in this engine; an edit that
    // ends in one is still not a number.
    return match.hasMatch() && (!m_anchoredAtEnd || match.capturedEnd() == text.size());
}

QString DecimalInputFormatter::formatEditUpdate(const QString &oldText, const QString &newText) const
{
    if (newText.isEmpty()) {
        return newText;
    }
    if (!matchesWhole(newText)) {
        return oldText;
    }
    const qsizetype point = newText.indexOf(u'.');
    if (point < 0) {
        return newText;
    }
    // A second point and all after it go (typing or pasting "1.2.3" keeps "1.2"),
    // then the decimals are limited.
    QString text = newText;
    const qsizetype secondPoint = text.indexOf(u'.', point + 1);
    if (secondPoint >= 0) {
        text.truncate(secondPoint);
    }
    if (text.size() - point - 1 > m_maxDecimals) {
        text.truncate(point + 1 + m_maxDecimals);
    }
    if (text.startsWith(u'.')) {
        text.prepend(u'0');
    }
    return text;
}

QString filterAllowed(const QString &text, const QRegularExpression &allowed)
{
    QString kept;
    kept.reserve(text.size());
    QRegularExpressionMatchIterator it = allowed.globalMatch(text);
    while (it.hasNext()) {
        kept += it.next().capturedView();
    }
    return kept;
}
