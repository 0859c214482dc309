#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

class QTcpSocket;

// One request as the server received it.
struct RecordedRequest
{
    QByteArray method;
    QString path; // without the query, still percent-encoded
    QByteArray query; // the raw query text after "?", still percent-encoded
    QHash<QByteArray, QByteArray> headers; // names in small letters

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    // The query's items with percent-encoding undone.
    QUrlQuery queryItems() const { return QUrlQuery(QString::fromLatin1(query)); }
};

// A small HTTP/1.1 server on a free loopback port, for tests of the program's web requests.
// Each path is given an answer in advance; every request is recorded. It runs on the thread that
// made it: a client on the same thread is served while the client's own event loop runs, a client
// on a worker thread while the test waits with QTRY_*. Every answer closes the connection.
// Unknown paths get a 404 page.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    // "http://127.0.0.1:<port>" followed by the path.
    QUrl url(const QString &path = QString()) const;
    quint16 port() const { return m_server.serverPort(); }

    void serve(const QString &path, const QByteArray &body, int status = 200);
    // Serves the file's bytes as they are on disk at the time of the request.
    void serveFile(const QString &path, const QString &filePath);
    void redirect(const QString &path, const QString &location, int status = 302);
    // Holds the answer of the path back for the delay.
    void delay(const QString &path, int milliseconds);
    // Accepts the request and never answers it.
    void neverAnswer(const QString &path);
    // Streams a body of the size in pieces; with announceLength false the length is not sent and
    // the body ends when the connection closes.
    void serveHuge(const QString &path, qint64 bytes, bool announceLength);

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsFor(const QString &path) const;

    // Stops listening; later connections are refused.
    void stop() { m_server.close(); }

    // A loopback port on which nothing listens (it was free a moment ago).
    static quint16 unusedPort();

private:
    enum class Answer { Body, File, Redirect, Never, Huge };
    struct Route
    {
        Answer answer = Answer::Body;
        QByteArray body;
        QString filePath;
        QString location;
        int status = 200;
        int delayMs = 0;
        qint64 hugeBytes = 0;
        bool announceLength = true;
    };

    void accept();
    void readRequest(QTcpSocket *socket, const QByteArray &head);
    static bool parseRequest(const QByteArray &head, RecordedRequest &request);
    void answer(QTcpSocket *socket, const Route &route);
    void streamHuge(QTcpSocket *socket, qint64 bytes, bool announceLength);
    static void writeResponse(QTcpSocket *socket, int status, const QByteArray &extraHeaders, const QByteArray &body);

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QList<RecordedRequest> m_requests;
};
