/*
 * Exercises webGet and a reused WebClient against a LoopbackHttpServer that each test creates. The
 * server serves fixed bodies, redirects, delays, hangs and oversized replies, and records every
 * request it gets. A WebReply is judged by ok(), error, httpStatus, body and errorText. HTTP error
 * pages still count as answers, while timeouts, oversized bodies, refused connections and non-web
 * addresses set a WebError and leave the body empty. WebClientOptions carries the timeout and the
 * body size cap.
 */
#include "LoopbackHttpServer.h"
#include "net/WebClient.h"
#include "net/WebGet.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace std::chrono_literals;

class TestWebClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void returnsBodyBytesAsSent();
    void errorPageIsAnAnswer();
    void followsRedirects_data();
    void followsRedirects();
    void slowAnswerWithinTimeOut();
    void timesOut();
    void capsReplySize_data();
    void capsReplySize();
    void serverDown();
    void refusesNonWebAddresses_data();
    void refusesNonWebAddresses();
    void clientServesSeveralRequests();
    void runsOnWorkerThread();
};

void TestWebClient::initTestCase()
{
    // A proxy from the environment must not stand between the client and the loopback server.
    qputenv("no_proxy", "127.0.0.1,localhost");
}

void TestWebClient::returnsBodyBytesAsSent()
{
    LoopbackHttpServer server;
    // Bytes are handed over untouched: GBK text, a zero byte and what follows it.
    static const char bytes[] = "[\xcc\xc4\xcf\xaa]\r\nkey=1\0tail";
    // sizeof counts the literal's closing zero, so subtracting one keeps the inner zero byte and
    // "tail" but drops the terminator. Building the array from the pointer alone would stop at the
    // first zero.
    const QByteArray body(bytes, sizeof bytes - 1);
    server.serve(QStringLiteral("/ver/homever.txt"), body);

    const WebReply reply = webGet(server.url(QStringLiteral("/ver/homever.txt")));
    QVERIFY2(reply.ok(), qPrintable(reply.errorText));
    QCOMPARE(reply.body, body);
    QCOMPARE(reply.httpStatus, 200);

    // Exactly one request arrives, so the client sends no extra or repeated request.
    QCOMPARE(server.requests().size(), 1);
    const RecordedRequest request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    // The client sends this content type even on a GET and asks the server to close the
    // connection. The Connection value is lowered because its case may vary.
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.header("Connection").toLower(), QByteArray("close"));

    // A file is read when it is asked for, so a test can change it between requests.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("homever.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only the first 10 bytes are written, so the answer can be told apart from the full body
    // served earlier.
    file.write(body.left(10));
    file.close();
    server.serveFile(QStringLiteral("/file"), path);
    QCOMPARE(webGet(server.url(QStringLiteral("/file"))).body, body.left(10));
}

void TestWebClient::errorPageIsAnAnswer()
{
    LoopbackHttpServer server;
    // A 500 page is still an answer: ok() stays true and the page comes back, leaving the status
    // for the caller to judge.
    server.serve(QStringLiteral("/broken"), "<html>server trouble</html>", 500);

    const WebReply serverError = webGet(server.url(QStringLiteral("/broken")));
    QVERIFY(serverError.ok());
    QCOMPARE(serverError.httpStatus, 500);
    QCOMPARE(serverError.body, QByteArray("<html>server trouble</html>"));

    // A path that was never registered gets the server's own 404 page.
    const WebReply missing = webGet(server.url(QStringLiteral("/nowhere")));
    QVERIFY(missing.ok());
    QCOMPARE(missing.httpStatus, 404);
    QCOMPARE(missing.body, QByteArray("<html>not found</html>"));
}

void TestWebClient::followsRedirects_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("absolute");

    QTest::newRow("302 relative") << 302 << false;
    QTest::newRow("301 absolute") << 301 << true;
    QTest::newRow("307 relative") << 307 << false;
}

void TestWebClient::followsRedirects()
{
    QFETCH(int, status);
    QFETCH(bool, absolute);

    LoopbackHttpServer server;
    // Absolute rows put the full server address in Location; relative rows put just the path,
    // which must be resolved against the original URL.
    const QString target = absolute ? server.url(QStringLiteral("/new")).toString() : QStringLiteral("/new");
    server.redirect(QStringLiteral("/old"), target, status);
    server.serve(QStringLiteral("/new"), "moved here");

    const WebReply reply = webGet(server.url(QStringLiteral("/old")));
    QVERIFY2(reply.ok(), qPrintable(reply.errorText));
    QCOMPARE(reply.body, QByteArray("moved here"));
    // One request to each path shows the redirect was followed once, not repeated or looped.
    QCOMPARE(server.requestsFor(QStringLiteral("/old")).size(), 1);
    QCOMPARE(server.requestsFor(QStringLiteral("/new")).size(), 1);
}

void TestWebClient::slowAnswerWithinTimeOut()
{
    LoopbackHttpServer server;
    server.serve(QStringLiteral("/slow"), "late but whole");
    // A 300 ms delay against a 10 s timeout: the slow answer is waited for and delivered whole.
    server.delay(QStringLiteral("/slow"), 300);

    WebClientOptions options;
    options.timeout = 10s;
    const WebReply reply = webGet(server.url(QStringLiteral("/slow")), options);
    QVERIFY2(reply.ok(), qPrintable(reply.errorText));
    QCOMPARE(reply.body, QByteArray("late but whole"));
}

void TestWebClient::timesOut()
{
    LoopbackHttpServer server;
    server.neverAnswer(QStringLiteral("/hang"));
    server.serve(QStringLiteral("/slow"), "too late");
    // Two ways to run out of time against the 200 ms timeout: a path that never answers, and one
    // delayed 2000 ms, ten times the timeout.
    server.delay(QStringLiteral("/slow"), 2000);

    WebClientOptions options;
    options.timeout = 200ms;
    for (const QString &path : {QStringLiteral("/hang"), QStringLiteral("/slow")}) {
        const WebReply reply = webGet(server.url(path), options);
        QCOMPARE(reply.error, WebError::TimedOut);
        QVERIFY(reply.body.isEmpty());
        // One request per path: a timeout is not retried.
        QCOMPARE(server.requestsFor(path).size(), 1);
    }
}

void TestWebClient::capsReplySize_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<bool>("accepted");

    // The cap is inclusive, so exactly cap bytes pass and cap + 1 fails, whether or not the length
    // is announced up front.
    const qint64 cap = 300 * 1024;
    QTest::newRow("exactly the cap, announced") << cap << true << cap << true;
    // With no announced length, the body ends when the connection closes, so the cap has to be
    // enforced while bytes arrive.
    QTest::newRow("exactly the cap, up to close") << cap << false << cap << true;
    QTest::newRow("one byte over, announced") << cap + 1 << true << cap << false;
    QTest::newRow("one byte over, up to close") << cap + 1 << false << cap << false;
    // The default cap is read from the options rather than repeated here; 20 MB is expected to
    // exceed it.
    const qint64 defaultCap = WebClientOptions().maxBodyBytes;
    QTest::newRow("20 MB against the default cap") << qint64(20 * 1024 * 1024) << false << defaultCap << false;
}

void TestWebClient::capsReplySize()
{
    QFETCH(qint64, size);
    QFETCH(bool, announced);
    QFETCH(qint64, cap);
    QFETCH(bool, accepted);

    LoopbackHttpServer server;
    server.serveHuge(QStringLiteral("/big"), size, announced);

    WebClientOptions options;
    options.maxBodyBytes = cap;
    const WebReply reply = webGet(server.url(QStringLiteral("/big")), options);
    if (accepted) {
        QVERIFY2(reply.ok(), qPrintable(reply.errorText));
        QCOMPARE(reply.body.size(), size);
    } else {
        QCOMPARE(reply.error, WebError::TooLarge);
        QVERIFY(reply.body.isEmpty());
    }
}

void TestWebClient::serverDown()
{
    // unusedPort gives a port with nothing listening, so the connection is refused. That yields
    // Network, a non-empty errorText, and httpStatus 0 because no answer ever came.
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/ver/homever.txt").arg(LoopbackHttpServer::unusedPort()));
    const WebReply reply = webGet(url);
    QCOMPARE(reply.error, WebError::Network);
    QVERIFY(reply.body.isEmpty());
    QVERIFY(!reply.errorText.isEmpty());
    QCOMPARE(reply.httpStatus, 0);
}

void TestWebClient::refusesNonWebAddresses_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::newRow("empty") << QUrl();
    QTest::newRow("local file") << QUrl(QStringLiteral("file:///etc/hostname"));
    QTest::newRow("ftp") << QUrl(QStringLiteral("ftp://127.0.0.1/x"));
    // This address has the http scheme but an empty host, so the scheme alone does not make an
    // address acceptable.
    QTest::newRow("no host") << QUrl(QStringLiteral("http:///x"));
}

void TestWebClient::refusesNonWebAddresses()
{
    QFETCH(QUrl, url);
    const WebReply reply = webGet(url);
    // Such addresses are refused before any connection is made and reported as BadAddress, not
    // Network.
    QCOMPARE(reply.error, WebError::BadAddress);
    QVERIFY(reply.body.isEmpty());
}

void TestWebClient::clientServesSeveralRequests()
{
    LoopbackHttpServer server;
    server.serve(QStringLiteral("/a"), "first");
    server.neverAnswer(QStringLiteral("/hang"));
    server.serve(QStringLiteral("/b"), "second");

    WebClientOptions options;
    options.timeout = 200ms;
    // One client serves all three requests under a 200 ms timeout; the hanging middle request
    // times out between two good ones.
    WebClient client(options);
    QCOMPARE(client.get(server.url(QStringLiteral("/a"))).body, QByteArray("first"));
    QCOMPARE(client.get(server.url(QStringLiteral("/hang"))).error, WebError::TimedOut);
    // An abandoned request leaves nothing behind that spoils the next one.
    const WebReply after = client.get(server.url(QStringLiteral("/b")));
    QVERIFY2(after.ok(), qPrintable(after.errorText));
    QCOMPARE(after.body, QByteArray("second"));
}

void TestWebClient::runsOnWorkerThread()
{
    LoopbackHttpServer server;
    server.serve(QStringLiteral("/ver/homever.txt"), "from the worker");
    const QUrl url = server.url(QStringLiteral("/ver/homever.txt"));

    WebReply reply;
    // The lambda captures reply by reference, so the thread must finish before reply is read or
    // goes out of scope. The scope guard waits for it even when a check below fails and returns
    // early.
    std::unique_ptr<QThread> worker(QThread::create([&reply, url] { reply = webGet(url); }));
    worker->start();
    const auto join = qScopeGuard([&worker] { worker->wait(); });
    // The server answers on this thread while the test waits here.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
    QVERIFY2(reply.ok(), qPrintable(reply.errorText));
    QCOMPARE(reply.body, QByteArray("from the worker"));
}

QTEST_GUILESS_MAIN(TestWebClient)
#include "TestWebClient.moc"
