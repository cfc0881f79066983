#include "api/interceptor.h"

#include "tools/storage_keys.h"

#include <QNetworkRequest>

void CustomInterceptors::onRequest(QNetworkRequest &request)
{
    // Read afresh for every request so that a sign-in's token is used from the
    // next request on; it comes from memory, as NetworkTool sends nothing
    // before the secrets are loaded. A null QByteArray would drop the header
    // altogether; the service expects it present, empty when nothing is stored.
    QByteArray token = StorageKeys::token.value().toUtf8();
    if (token.isNull()) {
        token = QByteArray("", 0);
    }
    request.setRawHeader(QByteArrayLiteral("authorization"), token);
}
