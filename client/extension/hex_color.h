#pragma once

#include <QColor>
#include <QString>

// A colour from its hexadecimal text: "#RRGGBB" (opaque) or "#AARRGGBB", in
// either letter case, with or without the "#". Equal colours have equal rgba().
class HexColor : public QColor {
public:
    explicit HexColor(const QString &hex) : QColor(QColor::fromRgba(_getColorFromHex(hex))) { }

    // The 32-bit ARGB value of `hex`. A text that is not six or eight hex
    // digits gives 0 (fully transparent), so a bad value shows nothing.
    static QRgb _getColorFromHex(const QString &hex);
};
