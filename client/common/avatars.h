#pragma once

#include <QString>

// A person's avatar is the name of one of five application images; the
// avatar dialogs of the member and employee forms mark one of them by its
// position 0 to 4, or none.
namespace Avatars {

inline constexpr int kCount = 5;
// The mark of an avatar dialog with no image marked.
inline constexpr int kNone = 10;
// Shown where no avatar is set; in the edit forms it also means "no new pick".
inline const QString kPlaceholder = QStringLiteral("assets/images/upload_avatar.png");

// "assets/images/avatar1.png" to "assets/images/avatar5.png" for the
// positions 0 to 4; "" for any other position (kNone among them).
QString imageName(int position);

// The mark a dialog opens with for an avatar `icon` as listed: kNone for "";
// the position of the first of the digits 1 to 5 (tried in that order) that
// the name contains; `current` when it contains none of them.
int markFor(const QString &icon, int current);

// The image to draw for an avatar name that came from the service: one of the
// five application images as it stands; anything else (none, a path or a
// link of the service's choosing) draws the placeholder, so a listed name
// never makes the client read a file or address it names.
QString shownImage(const QString &icon);

} // namespace Avatars
