/*
 * Maps avatar positions 0 to kCount-1 to image paths numbered from 1, and icon text back to a
 * position.
 */
#include "common/avatars.h"

namespace Avatars {

QString imageName(int position)
{
    if (position < 0 || position >= kCount)
        return QString();
    return QStringLiteral("assets/images/avatar%1.png").arg(position + 1);
}

int markFor(const QString &icon, int current)
{
    if (icon.isEmpty())
        return kNone;
    for (int position = 0; position < kCount; ++position) {
        // The first digit from 1 upward found anywhere in the text wins; "avatar3.png" gives
        // position 2.
        if (icon.contains(QChar(u'1' + position)))
            return position;
    }
    // Text with none of these digits keeps the current mark.
    return current;
}

QString shownImage(const QString &icon)
{
    for (int position = 0; position < kCount; ++position) {
        if (icon == imageName(position))
            return icon;
    }
    return kPlaceholder;
}

} // namespace Avatars
