// Arbitrary bytes as a request to the stand-in service, through what the
// service still reads itself once the HTTP server has framed a request: the
// target and the headers it takes or refuses, then its form decoding of the
// query or body and the routes' handling. Nothing may crash, trip a
// sanitizer, or answer other than with the service's envelope (or the one
// image it serves).
//
// The input is written as a client writes a request ("METHOD target
// HTTP/1.1", header lines, an empty line, the body). A header value
// "$TOKEN" stands for a token of the demo administrator, so that inputs reach
// the routes behind it.
#include "booking_service.h"
#include "http_front.h"
#include "http_request.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

const qsizetype kMaxBody = booking::HttpLimits().maxBodyBytes;

struct Service {
    QTemporaryDir dir;
    BookingService service;
    QByteArray token;
};

// What the service answered, once it has (a sign-in answers from the event
// loop); nothing when it never did.
std::optional<booking::HttpBody> answerOf(BookingService &service, const booking::HttpRequest &request)
{
    std::optional<booking::HttpBody> answer;
    service.answerForTesting(request, [&answer](const booking::HttpBody &body) { answer = body; });
    const QDeadlineTimer deadline(10'000);
    while (!answer && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return answer;
}

Service &service()
{
    static Service *running = [] {
        static int argc = 1;
        static char name[] = "fuzz_service_requests";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        auto *s = new Service;
        s->service.setAreaDemoDataForTesting(false);
        s->service.setPasswordCostForTesting(booking::PasswordHash::Cost::Least);
        if (!s->service.start(s->dir.filePath(QStringLiteral("fuzz.sqlite"))) || !s->service.seededAdministrator())
            qFatal("the service did not start");
        const auto admin = *s->service.seededAdministrator();
        booking::HttpRequest signIn;
        signIn.method = "GET";
        signIn.path = QStringLiteral("/account/login");
        signIn.query = "account=" + admin.account.toLatin1()
            + "&password=" + QCryptographicHash::hash(admin.password.toUtf8(), QCryptographicHash::Md5).toHex();
        const std::optional<booking::HttpBody> answer = answerOf(s->service, signIn);
        const QByteArray bytes = answer ? answer->bytes : QByteArray();
        const qsizetype at = bytes.indexOf("\"token\":\"");
        if (at < 0)
            qFatal("cannot sign in");
        s->token = bytes.mid(at + 9, bytes.indexOf('"', at + 9) - at - 9);
        return s;
    }();
    return *running;
}

// The request as the HTTP server hands it on, or nothing when the service
// refuses it before its body; the lines are split leniently, as the server
// would have refused anything it could not frame.
std::optional<booking::HttpRequest> requestOf(QByteArrayView input)
{
    qsizetype headEnd = input.indexOf("\r\n\r\n");
    const qsizetype bodyStart = headEnd < 0 ? input.size() : headEnd + 4;
    if (headEnd < 0)
        headEnd = input.size();
    const QList<QByteArray> lines = input.first(headEnd).toByteArray().split('\n');
    const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
    if (requestLine.size() != 3)
        return std::nullopt;
    booking::HttpRequest request;
    request.method = requestLine[0];
    bool wellFormed = booking::HttpHead::setTarget(request, requestLine[1]);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            return std::nullopt;
        QByteArrayView value = QByteArrayView(line).sliced(colon + 1).trimmed();
        if (value == "$TOKEN")
            value = service().token;
        wellFormed = booking::HttpHead::addHeader(request, QByteArrayView(line).first(colon), value) && wellFormed;
    }
    request.body = input.sliced(bodyStart).toByteArray();
    if (!wellFormed || booking::HttpHead::refusal(request, kMaxBody) != 0)
        return std::nullopt;
    // The server reads no more of a body than its length announces.
    const QByteArray length = request.header("content-length");
    request.body.truncate(length.isEmpty() ? 0 : length.toLongLong());
    return request;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<booking::HttpRequest> request
        = requestOf(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!request)
        return 0;
    const std::optional<booking::HttpBody> answer = answerOf(service().service, *request);
    if (!answer)
        __builtin_trap();
    // The envelope: a JSON object with its code, never the service's own
    // failure, or the image.
    if (answer->contentType.startsWith("application/json")) {
        if (!answer->bytes.startsWith("{\"code\":") || answer->bytes.startsWith("{\"code\":500"))
            __builtin_trap();
    } else if (answer->contentType != "image/svg+xml") {
        __builtin_trap();
    }
    return 0;
}
