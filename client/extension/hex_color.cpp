#include "extension/hex_color.h"

QRgb HexColor::_getColorFromHex(const QString &hex)
{
    QString digits = hex.toUpper().remove(u'#');
    if (digits.size() == 6) {
        digits.prepend(u"FF");
    }
    if (digits.size() != 8) {
        return 0;
    }
    bool ok = false;
    // toUInt also takes a sign or blanks; only hex digits are a colour.
    for (const QChar c : digits) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) {
            return 0;
        }
    }
    const uint value = digits.toUInt(&ok, 16);
    return ok ? QRgb(value) : 0;
}
