/*
 * Checks phone numbers and e-mail addresses against fixed character rules, and strips a set of
 * whitespace characters from text. isPhoneNumber needs eleven characters, a prefix that
 * isKnownMobilePrefix accepts, and ASCII digits after it. isEmail splits at the first "@", passes
 * the left side to isAccount, and passes the right side to isDomain. isDomain splits off the
 * ending after the last "." and checks each label before it with isDomainLabel. Only ASCII letters
 * and digits count, so full-width digits or accented letters fail every check.
 */
#include "tools/check_validity.h"

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiAlnum(QChar c)
{
    return isAsciiDigit(c) || isAsciiLetter(c);
}

bool isKnownMobilePrefix(QStringView prefix)
{
    // The caller must pass at least three characters; isPhoneNumber passes exactly three.
    const QChar second = prefix[1];
    const QChar third = prefix[2];
    // The first character must be "1" and the third must be a digit, whatever the second is.
    if (prefix[0] != u'1' || !isAsciiDigit(third)) {
        return false;
    }
    // The second digit selects the allowed third digits. For example "138" passes, "154" fails,
    // "166" passes and "165" fails.
    switch (second.unicode()) {
    case u'3':
    case u'8':
        return true;
    case u'5':
        return third != u'4';
    case u'6':
        return third == u'6';
    case u'7':
        return third != u'9';
    case u'9':
        return third == u'8' || third == u'9';
    case u'4':
        return third == u'5' || third == u'7';
    default:
        return false;
    }
}

// Letters and digits in runs, a single "-", "|" or "." between two runs, at
// least two characters, beginning and ending with a letter or digit.
bool isAccount(QStringView account)
{
    // The length is checked first, because front() and back() need a character. This also rejects
    // an account starting or ending with "-", "|" or ".".
    if (account.size() < 2 || !isAsciiAlnum(account.front()) || !isAsciiAlnum(account.back())) {
        return false;
    }
    bool lastWasSeparator = false;
    for (const QChar c : account) {
        if (isAsciiAlnum(c)) {
            lastWasSeparator = false;
        } else if (c == u'-' || c == u'|' || c == u'.') {
            // Two separators in a row fail, so "a..b" and "a.-b" are rejected.
            if (lastWasSeparator) {
                return false;
            }
            lastWasSeparator = true;
        } else {
            return false;
        }
    }
    return true;
}

// One run of letters and digits, or two joined by a single hyphen.
bool isDomainLabel(QStringView label)
{
    // An empty label comes from "a..com" or from a domain that starts with ".", and it fails here.
    if (label.isEmpty() || !isAsciiAlnum(label.front()) || !isAsciiAlnum(label.back())) {
        return false;
    }
    int hyphens = 0;
    for (const QChar c : label) {
        if (c == u'-') {
            ++hyphens;
        } else if (!isAsciiAlnum(c)) {
            return false;
        }
    }
    // "a-b" passes and "a-b-c" fails.
    return hyphens <= 1;
}

bool isTopLevel(QStringView ending)
{
    // The ending needs two or more ASCII letters: "com" passes, while "c" and "c0m" fail.
    if (ending.size() < 2) {
        return false;
    }
    for (const QChar c : ending) {
        if (!isAsciiLetter(c)) {
            return false;
        }
    }
    return true;
}

// One or more labels each ended by ".", then the ending.
bool isDomain(QStringView domain)
{
    const qsizetype lastPoint = domain.lastIndexOf(u'.');
    // A domain without a "." fails, so "user@localhost" is rejected.
    if (lastPoint < 0 || !isTopLevel(domain.sliced(lastPoint + 1))) {
        return false;
    }
    // For "mail.example.com" the ending is "com" and the labels are "mail.example".
    const QStringView labels = domain.first(lastPoint);
    qsizetype start = 0;
    while (true) {
        // The loop checks "mail" and then "example", and returns true once no "." is left.
        const qsizetype point = labels.indexOf(u'.', start);
        const qsizetype end = point < 0 ? labels.size() : point;
        if (!isDomainLabel(labels.sliced(start, end - start))) {
            return false;
        }
        if (point < 0) {
            return true;
        }
        start = point + 1;
    }
}

bool isScriptWhitespace(char16_t c)
{
    switch (c) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        // The default case covers the range 0x2000 to 0x200A; 0x200B is outside it and is kept.
        return c >= 0x2000 && c <= 0x200A;
    }
}

} // namespace

bool CheckValidity::isPhoneNumber(const QString &text)
{
    // first(3) is in range because the length has just been checked to be 11.
    if (text.size() != 11 || !isKnownMobilePrefix(QStringView(text).first(3))) {
        return false;
    }
    for (qsizetype i = 3; i < text.size(); ++i) {
        if (!isAsciiDigit(text[i])) {
            return false;
        }
    }
    return true;
}

bool CheckValidity::isEmail(const QString &text)
{
    // Neither side may hold an "@", so there must be exactly one.
    const qsizetype at = text.indexOf(u'@');
    if (at < 0) {
        return false;
    }
    const QStringView view(text);
    // An "@" at the start gives an empty account, which isAccount rejects. A second "@" would sit
    // in the domain, which isDomain rejects.
    return isAccount(view.first(at)) && isDomain(view.sliced(at + 1));
}

QString removeWhitespace(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // Each UTF-16 unit is tested separately; anything not in the list is copied unchanged.
        if (!isScriptWhitespace(c.unicode())) {
            result.append(c);
        }
    }
    return result;
}
