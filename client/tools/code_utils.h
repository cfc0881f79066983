#pragma once

#include <QString>

// The MD5 digest of the UTF-8 bytes of `text`, as 32 lower-case hex digits:
// the form in which every password travels.
QString generateMD5(const QString &text);

// A new six-character verification code drawn from the secure random source,
// from letters and digits that cannot be mistaken for one another.
QString generateCaptchaCode();

// The characters generateCaptchaCode() draws from.
inline constexpr char16_t kCaptchaAlphabet[] = u"ABCDEFGHJKLMNPQRSTUVWXYZ123456789";
inline constexpr int kCaptchaLength = 6;
