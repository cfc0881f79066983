#pragma once

#include <QRegularExpression>
#include <QString>

// The checks the forms apply to what the user typed.
class CheckValidity {
public:
    CheckValidity() = delete;

    // A mainland mobile number: a known three-digit prefix and eight more digits.
    static bool isPhoneNumber(const QString &text);
    // An e-mail address of the shape the service accepts. Checked in one pass,
    // so a long account typed without an "@" answers at once.
    static bool isEmail(const QString &text);
};

// `text` with every white-space character deleted. White space is that of
// browsers' regular expressions (\s): it takes the byte order mark but not
// U+0085, unlike QChar::isSpace.
QString removeWhitespace(const QString &text);

// One ASCII letter or digit: the allow-list of fields that take only those.
inline const QRegularExpression engAndNumReg {QStringLiteral("[a-zA-Z0-9]")};
