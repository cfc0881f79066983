#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

// The size `text` takes in `font` laid out with no width limit, breaking only
// at its own line breaks, at most 29 lines. The empty text takes no room.
// Needs a QGuiApplication (font metrics).
QSizeF getStringSize(const QString &text, const QFont &font);
