#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>

#include <functional>

namespace booking {

// An HTTP server that hands every request, whatever its path, to one function
// and answers 200 with the JSON it returns: unknown paths get the service's own
// failure envelope rather than a bare 404.
class HttpFront : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<QByteArray(const QHttpServerRequest &)>;

    explicit HttpFront(Handler handler, QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Handler m_handler;
};

} // namespace booking
