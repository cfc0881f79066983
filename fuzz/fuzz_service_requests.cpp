// Arbitrary bytes, arriving in pieces as a network delivers them, through the
// stand-in service's request framing and form decoding: nothing may crash,
// trip a sanitizer, or buffer more than the limits allow.
#include "form_decoder.h"
#include "http_request.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

constexpr qsizetype kMaxHead = 2048;
constexpr qsizetype kMaxBody = 512;
constexpr qsizetype kLongestPiece = 64;

volatile qsizetype g_sink = 0;

void touch(const booking::HttpRequest &request)
{
    if (request.body.size() > kMaxBody)
        __builtin_trap();
    const booking::FormFields fields
        = booking::FormFields::decode(request.method == "GET" ? request.query : request.body);
    g_sink = g_sink + fields.size() + request.path.size() + request.headers.size();
    for (const auto &[name, value] : request.headers)
        g_sink = g_sink + name.size() + value.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses how the rest is cut into pieces.
    const auto piece = qsizetype(1 + data[0] % kLongestPiece);
    const auto *bytes = reinterpret_cast<const char *>(data + 1);
    const auto length = qsizetype(size - 1);
    booking::HttpRequestParser parser(kMaxHead, kMaxBody);
    QByteArray input;
    for (qsizetype at = 0; at < length; at += piece) {
        input.append(bytes + at, qMin(piece, length - at));
        for (;;) {
            const auto result = parser.parse(input);
            if (result == booking::HttpRequestParser::Result::Complete) {
                touch(parser.request());
                parser.reset();
                continue;
            }
            if (result != booking::HttpRequestParser::Result::NeedMore)
                return 0; // refused: the connection ends here
            break;
        }
        // What waits for more is one head and one body at most.
        if (input.size() > kMaxHead + kMaxBody + kLongestPiece)
            __builtin_trap();
    }
    return 0;
}
