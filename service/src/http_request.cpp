/*
 * Checks and splits the head of an HTTP request for the front. setTarget takes the raw request
 * target and splits it into a percent-decoded path and a raw query. addHeader keeps a header only
 * when its name is a token and its value has no control bytes, storing the name in lower case and
 * the value trimmed. refusal then reads the method and the stored headers to pick an error status,
 * or 0 to go on.
 */
#include "http_request.h"

#include <QUrl>

#include <optional>

namespace booking {

namespace {

// The characters an HTTP token may hold are letters, digits and the symbols listed; separators
// such as ':', '(' or '"' are not among them.
bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
        return true;
    default:
        return false;
    }
}

bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// A header value may hold blanks, tabs and any byte from 0x21 up except DEL.
bool isFieldValue(QByteArrayView text)
{
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7f)
            return false;
    }
    return true;
}

QByteArrayView trimmedBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// Each comma-separated item is trimmed and compared without regard to case, so "h2c, WebSocket"
// holds "websocket".
bool hasToken(QByteArrayView list, QByteArrayView token)
{
    for (const QByteArray &item : list.toByteArray().split(',')) {
        if (trimmedBlanks(item).compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A length of digits only, short enough not to overflow.
std::optional<qint64> contentLength(QByteArrayView value)
{
    // Eighteen digits stay below 10^18, well under qint64's maximum, so the sum below cannot
    // overflow; "+12" or "1 2" fail the digit check.
    if (value.isEmpty() || value.size() > 18)
        return std::nullopt;
    qint64 length = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        length = length * 10 + (c - '0');
    }
    return length;
}

} // namespace

// An absent header and one sent with an empty value both give an empty array; the first matching
// entry wins.
QByteArray HttpRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool HttpHead::setTarget(HttpRequest &request, QByteArrayView target)
{
    // Only origin form, a target starting with "/", passes; "*" or an absolute URL is refused.
    if (target.isEmpty() || target.front() != '/')
        return false;
    for (const char c : target) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f)
            return false;
    }
    const qsizetype question = target.indexOf('?');
    const QByteArrayView path = question < 0 ? target : target.first(question);
    // Only the path is decoded; the query is kept as sent, still percent-encoded.
    request.path = QUrl::fromPercentEncoding(path.toByteArray());
    request.query = question < 0 ? QByteArray() : target.sliced(question + 1).toByteArray();
    return true;
}

bool HttpHead::addHeader(HttpRequest &request, QByteArrayView name, QByteArrayView value)
{
    if (!isToken(name) || !isFieldValue(value))
        return false;
    request.headers.append({name.toByteArray().toLower(), trimmedBlanks(value).toByteArray()});
    return true;
}

int HttpHead::refusal(const HttpRequest &request, qsizetype maxBodyBytes)
{
    if (!isToken(request.method))
        return 400;
    std::optional<qint64> length;
    for (const auto &[name, value] : request.headers) {
        if (name == "content-length") {
            const std::optional<qint64> announced = contentLength(value);
            // Content-Length may repeat only with the same number each time; differing values
            // leave the body's length in doubt, so 400.
            if (!announced || (length && *length != *announced))
                return 400;
            length = announced;
        } else if (name == "transfer-encoding") {
            // Any Transfer-Encoding, chunked included, gets 501, since bodies are framed only by
            // Content-Length.
            return 501;
        } else if (name == "upgrade" && hasToken(value, "websocket")) {
            return 400;
        }
    }
    // With no Content-Length the head passes; a length of 2000000 against the default 1048576
    // gives 413.
    return length && *length > maxBodyBytes ? 413 : 0;
}

} // namespace booking
