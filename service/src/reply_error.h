#pragma once

#include <QString>

namespace booking {

// Envelope codes the service answers with besides 200.
enum ReplyCode {
    CodeOk = 200,
    CodeBadRequest = 400,
    CodeUnauthorized = 401,
    CodeForbidden = 403,
    CodeNotFound = 404,
    CodeMethodNotAllowed = 405,
    CodeConflict = 409,
    CodeTooManyRequests = 429,
    CodeInternal = 500,
};

// Thrown by a handler (or a helper it calls) to answer with a failure envelope;
// the dispatcher turns it into {"code":code,"info":message}.
struct ReplyError {
    int code;
    QString message;
};

} // namespace booking
