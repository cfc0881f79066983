#include "http_request.h"

#include <QUrl>

#include <optional>

namespace booking {

namespace {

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

// Visible characters only: no blank, no control character, nothing above
// ASCII (a client percent-encodes those).
bool isTarget(QByteArrayView text)
{
    if (text.isEmpty() || text.front() != '/')
        return false;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f)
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

bool hasToken(QByteArrayView list, QByteArrayView token)
{
    for (const QByteArray &item : list.toByteArray().split(',')) {
        if (trimmedBlanks(item).compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

struct RequestLine {
    QByteArrayView method;
    QByteArrayView target;
    QByteArrayView version;
};

std::optional<RequestLine> splitRequestLine(QByteArrayView line)
{
    const qsizetype firstSpace = line.indexOf(' ');
    const qsizetype lastSpace = line.lastIndexOf(' ');
    if (firstSpace <= 0 || lastSpace == firstSpace)
        return std::nullopt;
    RequestLine parts {
        line.first(firstSpace), line.sliced(firstSpace + 1, lastSpace - firstSpace - 1), line.sliced(lastSpace + 1)};
    if (!isToken(parts.method) || !isTarget(parts.target)
        || (parts.version != "HTTP/1.1" && parts.version != "HTTP/1.0"))
        return std::nullopt;
    return parts;
}

// Whether a request line not yet ended may still become one.
bool mayBeginRequestLine(QByteArrayView input)
{
    constexpr qsizetype kLongestMethod = 32;
    qsizetype length = 0;
    for (const char c : input) {
        if (c == ' ')
            return length > 0;
        if (!isTokenChar(c) || ++length > kLongestMethod)
            return false;
    }
    return true;
}

} // namespace

QByteArray HttpRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

HttpRequestParser::HttpRequestParser(qsizetype maxHeadBytes, qsizetype maxBodyBytes)
    : m_maxHeadBytes(maxHeadBytes), m_maxBodyBytes(maxBodyBytes)
{
}

void HttpRequestParser::reset()
{
    m_searched = 0;
    m_requestLineEnd = -1;
    m_requestLineChecked = false;
    m_headLength = 0;
    m_contentLength = 0;
    m_expectsContinue = false;
    m_request = HttpRequest();
}

bool HttpRequestParser::waitsForContinue() const
{
    return m_headLength > 0 && m_expectsContinue && m_contentLength > 0;
}

HttpRequestParser::Result HttpRequestParser::parse(QByteArray &input)
{
    if (m_headLength == 0) {
        // Empty lines before a request line are allowed and ignored.
        if (m_searched == 0) {
            qsizetype blank = 0;
            while (blank < input.size() && (input[blank] == '\r' || input[blank] == '\n'))
                ++blank;
            input.remove(0, blank);
        }
        qsizetype end = -1;
        for (qsizetype at = input.indexOf('\n', qMax<qsizetype>(0, m_searched - 2)); at >= 0;
             at = input.indexOf('\n', at + 1)) {
            if (m_requestLineEnd < 0)
                m_requestLineEnd = at;
            if (at + 1 < input.size() && input[at + 1] == '\n') {
                end = at + 2;
                break;
            }
            if (at + 2 < input.size() && input[at + 1] == '\r' && input[at + 2] == '\n') {
                end = at + 3;
                break;
            }
        }
        if (end < 0) {
            m_searched = input.size();
            // Bytes that cannot begin a request (a TLS greeting, noise) are
            // refused at once, not waited for until a timeout; each line is
            // looked at once, however slowly it arrives.
            if (!m_requestLineChecked) {
                if (m_requestLineEnd < 0) {
                    if (!mayBeginRequestLine(input))
                        return Result::Malformed;
                } else {
                    QByteArrayView line = QByteArrayView(input).first(m_requestLineEnd);
                    if (line.endsWith('\r'))
                        line.chop(1);
                    if (!splitRequestLine(line))
                        return Result::Malformed;
                    m_requestLineChecked = true;
                }
            }
            return input.size() > m_maxHeadBytes ? Result::HeadTooLarge : Result::NeedMore;
        }
        if (end > m_maxHeadBytes)
            return Result::HeadTooLarge;
        const Result head = parseHead(QByteArrayView(input).first(end));
        if (head != Result::Complete)
            return head;
        m_headLength = end;
    }
    if (input.size() - m_headLength < m_contentLength)
        return Result::NeedMore;
    m_request.body = input.mid(m_headLength, m_contentLength);
    input.remove(0, m_headLength + m_contentLength);
    m_expectsContinue = false;
    return Result::Complete;
}

HttpRequestParser::Result HttpRequestParser::parseHead(QByteArrayView head)
{
    QList<QByteArrayView> lines;
    for (qsizetype start = 0; start < head.size();) {
        qsizetype end = head.indexOf('\n', start);
        if (end < 0)
            end = head.size();
        QByteArrayView line = head.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    // The head ends with its empty line.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return Result::Malformed;

    const auto requestLine = splitRequestLine(lines.front());
    if (!requestLine)
        return Result::Malformed;
    const bool http11 = requestLine->version == "HTTP/1.1";

    HttpRequest request;
    request.method = requestLine->method.toByteArray();
    const QByteArrayView target = requestLine->target;
    const qsizetype question = target.indexOf('?');
    const QByteArrayView path = question < 0 ? target : target.first(question);
    request.path = QUrl::fromPercentEncoding(path.toByteArray());
    if (question >= 0)
        request.query = target.sliced(question + 1).toByteArray();

    std::optional<qint64> contentLength;
    bool closeAsked = false;
    bool keepAliveAsked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        // A line folded onto the one before is obsolete and read differently
        // by different parsers: refused.
        if (line.isEmpty() || line.front() == ' ' || line.front() == '\t')
            return Result::Malformed;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.first(colon)))
            return Result::Malformed;
        const QByteArrayView value = trimmedBlanks(line.sliced(colon + 1));
        if (!isFieldValue(value))
            return Result::Malformed;
        const QByteArray name = line.first(colon).toByteArray().toLower();

        if (name == "content-length") {
            if (value.isEmpty() || value.size() > 18)
                return Result::Malformed;
            qint64 length = 0;
            for (const char c : value) {
                if (c < '0' || c > '9')
                    return Result::Malformed;
                length = length * 10 + (c - '0');
            }
            if (contentLength && *contentLength != length)
                return Result::Malformed;
            contentLength = length;
        } else if (name == "transfer-encoding") {
            return Result::UnsupportedTransferCoding;
        } else if (name == "upgrade" && hasToken(value, "websocket")) {
            return Result::WebSocketUpgrade;
        } else if (name == "connection") {
            closeAsked = closeAsked || hasToken(value, "close");
            keepAliveAsked = keepAliveAsked || hasToken(value, "keep-alive");
        } else if (name == "expect") {
            m_expectsContinue = value.compare("100-continue", Qt::CaseInsensitive) == 0;
        }
        request.headers.append({name, value.toByteArray()});
    }
    if (contentLength && *contentLength > m_maxBodyBytes)
        return Result::BodyTooLarge;
    m_contentLength = contentLength.value_or(0);
    request.keepAlive = !closeAsked && (http11 || keepAliveAsked);
    m_request = std::move(request);
    return Result::Complete;
}

} // namespace booking
