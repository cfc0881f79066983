#include "extension/string_size.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>

namespace {
constexpr qsizetype kMaxLines = 29;
}

QSizeF getStringSize(const QString &text, const QFont &font)
{
    if (text.isEmpty()) {
        return QSizeF(0, 0);
    }
    const QFontMetricsF metrics(font);
    // Every hard line break starts a new line, a CR LF pair counting once, as
    // in a laid-out paragraph.
    static const QRegularExpression lineBreak(
        QStringLiteral("\\r\\n|[\\n\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));
    const QStringList lines = text.split(lineBreak).mid(0, kMaxLines);
    qreal width = 0;
    for (const QString &line : lines) {
        width = qMax(width, metrics.horizontalAdvance(line));
    }
    const qreal height = metrics.height() + metrics.lineSpacing() * qreal(lines.size() - 1);
    return QSizeF(width, height);
}
