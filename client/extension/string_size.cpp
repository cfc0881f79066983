#include "extension/string_size.h"

#include <QFontMetricsF>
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
    QString breaks = text;
    breaks.replace(QChar::LineSeparator, u'\n');
    const QStringList lines = breaks.split(u'\n').mid(0, kMaxLines);
    qreal width = 0;
    for (const QString &line : lines) {
        width = qMax(width, metrics.horizontalAdvance(line));
    }
    const qreal height = metrics.height() + metrics.lineSpacing() * qreal(lines.size() - 1);
    return QSizeF(width, height);
}
