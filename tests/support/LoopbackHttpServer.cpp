/*
 * Serves canned HTTP answers over loopback and records each request it parses. Routes are set by
 * path through serve, serveFile, redirect, neverAnswer and serveHuge, each of which replaces any
 * route already on that path. accept buffers each connection until a blank line ends the head.
 * readRequest then parses and records the request, looks up its route and calls answer, either at
 * once or after the route's delay. answer writes a single response and closes the connection, or
 * it streams a large body in pieces, or it writes nothing at all.
 */
#include "LoopbackHttpServer.h"

#include <QFile>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// Codes not listed get the generic phrase; for example, 418 is sent as "418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// What the server has read of one connection so far.
struct Incoming
{
    // head collects bytes until the blank line. Once handled is set, any later data on the
    // connection, including a request body, is discarded.
    QByteArray head;
    bool handled = false;
};

} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
    // Port 0 makes the system choose a free port, which port() reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

QUrl LoopbackHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void LoopbackHttpServer::serve(const QString &path, const QByteArray &body, int status)
{
    Route route;
    route.body = body;
    route.status = status;
    m_routes.insert(path, route);
}

void LoopbackHttpServer::serveFile(const QString &path, const QString &filePath)
{
    Route route;
    route.answer = Answer::File;
    route.filePath = filePath;
    m_routes.insert(path, route);
}

void LoopbackHttpServer::redirect(const QString &path, const QString &location, int status)
{
    Route route;
    route.answer = Answer::Redirect;
    route.location = location;
    route.status = status;
    m_routes.insert(path, route);
}

void LoopbackHttpServer::delay(const QString &path, int milliseconds)
{
    // operator[] creates a default 200 route with an empty body if the path has none. Because the
    // other setters replace the whole route, a delay set before them is lost, so call delay after
    // them.
    m_routes[path].delayMs = milliseconds;
}

void LoopbackHttpServer::neverAnswer(const QString &path)
{
    Route route;
    route.answer = Answer::Never;
    m_routes.insert(path, route);
}

void LoopbackHttpServer::serveHuge(const QString &path, qint64 bytes, bool announceLength)
{
    Route route;
    route.answer = Answer::Huge;
    route.hugeBytes = bytes;
    route.announceLength = announceLength;
    m_routes.insert(path, route);
}

QList<RecordedRequest> LoopbackHttpServer::requestsFor(const QString &path) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : m_requests) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

quint16 LoopbackHttpServer::unusedPort()
{
    // The port is free only when this returns; another listener could take it afterwards.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::accept()
{
    // Several connections can be pending for a single newConnection signal, so all of them are
    // taken.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // Shared so that the buffer lives as long as the readyRead connection that holds the
        // lambda.
        auto incoming = std::make_shared<Incoming>();
        auto onData = [this, socket, incoming] {
            const QByteArray data = socket->readAll();
            if (incoming->handled)
                return;
            incoming->head.append(data);
            const qsizetype end = incoming->head.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            incoming->handled = true;
            readRequest(socket, incoming->head.left(end));
        };
        connect(socket, &QTcpSocket::readyRead, this, onData);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Data that arrived before the readyRead connection was made would raise no signal, so it
        // is read here.
        if (socket->bytesAvailable() > 0)
            onData();
    }
}

void LoopbackHttpServer::readRequest(QTcpSocket *socket, const QByteArray &head)
{
    RecordedRequest request;
    if (!parseRequest(head, request)) {
        // A malformed request line gets a 400 answer and is not recorded.
        writeResponse(socket, 400, {}, QByteArrayLiteral("bad request"));
        return;
    }
    m_requests.append(request);

    const auto found = m_routes.constFind(request.path);
    if (found == m_routes.constEnd()) {
        writeResponse(socket, 404, {}, QByteArrayLiteral("<html>not found</html>"));
        return;
    }
    // A copy is taken so that a delayed answer still uses the route as it was when the request
    // came in.
    const Route route = *found;
    if (route.delayMs > 0)
        QTimer::singleShot(route.delayMs, socket, [this, socket, route] { answer(socket, route); });
    else
        answer(socket, route);
}

bool LoopbackHttpServer::parseRequest(const QByteArray &head, RecordedRequest &request)
{
    // Splitting on '\n' and trimming each line also removes the '\r' of CRLF endings.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    // The request line must have exactly three parts: method, target and version.
    if (first.size() != 3)
        return false;
    request.method = first.at(0);
    const QByteArray target = first.at(1);
    const qsizetype question = target.indexOf('?');
    request.path = QString::fromLatin1(question < 0 ? target : target.left(question));
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // Header names are lowercased, and a repeated header keeps its last value because insert
        // replaces.
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return true;
}

void LoopbackHttpServer::answer(QTcpSocket *socket, const Route &route)
{
    switch (route.answer) {
    case Answer::Body:
        writeResponse(socket, route.status, {}, route.body);
        break;
    case Answer::File: {
        QFile file(route.filePath);
        if (file.open(QIODevice::ReadOnly))
            writeResponse(socket, 200, {}, file.readAll());
        else
            writeResponse(socket, 404, {}, QByteArrayLiteral("<html>no such file</html>"));
        break;
    }
    case Answer::Redirect:
        writeResponse(socket, route.status, "Location: " + route.location.toUtf8() + "\r\n", {});
        break;
    // The socket stays open until the client gives up or disconnects.
    case Answer::Never:
        break;
    case Answer::Huge:
        streamHuge(socket, route.hugeBytes, route.announceLength);
        break;
    }
}

void LoopbackHttpServer::streamHuge(QTcpSocket *socket, qint64 bytes, bool announceLength)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
    if (announceLength)
        head += "Content-Length: " + QByteArray::number(bytes) + "\r\n";
    socket->write(head + "\r\n");

    // Writes more whenever the socket has sent most of what it holds, so that the body is
    // never held in memory whole.
    auto left = std::make_shared<qint64>(bytes);
    // Keeps fewer than four 64 KiB pieces (256 KiB) queued in the socket at any time.
    auto pump = [socket, left] {
        static const QByteArray piece(64 * 1024, 'x');
        while (*left > 0 && socket->bytesToWrite() < 4 * piece.size()) {
            const qint64 size = qMin<qint64>(*left, piece.size());
            socket->write(piece.constData(), size);
            *left -= size;
        }
        if (*left == 0) {
            *left = -1;
            socket->disconnectFromHost();
        }
    };
    // The socket is the context, so the connection ends when the socket is deleted.
    connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    pump();
}

void LoopbackHttpServer::writeResponse(QTcpSocket *socket, int status, const QByteArray &extraHeaders,
                                       const QByteArray &body)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    response += "Content-Type: text/html; charset=utf-8\r\n";
    // Content-Length is always sent, and it is 0 for redirects and empty bodies.
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += "Connection: close\r\n";
    response += extraHeaders;
    response += "\r\n";
    response += body;
    socket->write(response);
    // disconnectFromHost waits for pending data to be written before closing the socket.
    socket->disconnectFromHost();
}
