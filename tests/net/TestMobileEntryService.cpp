/*
 * Checks MobileEntryService against a LoopbackHttpServer on the local machine: each test serves
 * canned bodies at paths, calls fetch or remove, then inspects both the parsed result and the
 * requests the server recorded. A list page carries a recordcount marker and one block per entry,
 * each field between its own pair of comment markers. The tests cover how the phone and id are
 * encoded into the query, the randomly drawn pid, the service address taken from
 * KELVOR_SERVICE_URL, how timeouts, refused connections and error pages are reported, and a result
 * handed from a worker thread.
 */
#include "LoopbackHttpServer.h"
#include "net/MobileEntryService.h"

#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QThread>

using namespace std::chrono_literals;

namespace {

const QString kPhone = QStringLiteral("13800138000");

// A list page as the service sends it: UTF-8, the count, then one block per entry.
QByteArray listPage()
{
    // "recordcount2-" gives the count; each row between start and end markers holds seven fields,
    // id, phone, kind, amount, description, date and a flag, in the order of the MobileEntry
    // values expected below. The second date has no time part and is expected back exactly as
    // sent.
    return QStringLiteral("<html><body>手机记账 recordcount2-<table>\r\n"
                          "<tr><!-start-><td><!-id1->1021<!-id2-></td><td><!-d1A->13800138000<!-d1B-></td>"
                          "<td><!-d2A->支出<!-d2B-></td><td><!-d3A->12.5<!-d3B-></td><td><!-d4A->早饭<!-d4B-></td>"
                          "<td><!-d5A->2012/05/06 08:10:00<!-d5B-></td><td><!-d6A->0<!-d6B-></td><!-end-></tr>\r\n"
                          "<tr><!-start-><td><!-id1->1022<!-id2-></td><td><!-d1A->13800138000<!-d1B-></td>"
                          "<td><!-d2A->收入<!-d2B-></td><td><!-d3A->5000<!-d3B-></td><td><!-d4A->工资<!-d4B-></td>"
                          "<td><!-d5A->2012/05/10<!-d5B-></td><td><!-d6A->1<!-d6B-></td><!-end-></tr>\r\n"
                          "</table></body></html>")
        .toUtf8();
}

} // namespace

class TestMobileEntryService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fetchDownloadsAndCuts();
    void fetchKeepsPhoneInsideItsValue();
    void fetchNumbersDiffer();
    void removeSendsIdAndPhone();
    void serviceAddressFromEnvironment();
    void failuresReadAsNothing();
    void fetchOnWorkerThread();
};

void TestMobileEntryService::initTestCase()
{
    // Keeps a proxy set in the environment from being used for the loopback server.
    qputenv("no_proxy", "127.0.0.1,localhost");
}

void TestMobileEntryService::fetchDownloadsAndCuts()
{
    LoopbackHttpServer server;
    server.serve(QStringLiteral("/svc/slist.asp"), listPage());

    // The base address ends in "/svc/", and the request path checked below shows slist.asp is
    // resolved beneath it.
    const MobileEntryService service(server.url(QStringLiteral("/svc/")));
    const MobileFetchResult result = service.fetch(kPhone);
    QCOMPARE(result.error, WebError::None);
    QCOMPARE(result.page.count, 2);
    QCOMPARE(result.page.entries.size(), 2);
    const MobileEntry breakfast{"1021", kPhone, "支出", "12.5", "早饭", "2012/05/06 08:10:00", "0"};
    const MobileEntry salary{"1022", kPhone, "收入", "5000", "工资", "2012/05/10", "1"};
    QVERIFY(result.page.entries[0] == breakfast);
    QVERIFY(result.page.entries[1] == salary);

    // One fetch sends exactly one GET, with a form content type, Connection: close and a query of
    // exactly two items: myphone and a pid between 99 and 99999.
    QCOMPARE(server.requests().size(), 1);
    const RecordedRequest request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QStringLiteral("/svc/slist.asp"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.header("Connection").toLower(), QByteArray("close"));
    const QUrlQuery query = request.queryItems();
    QCOMPARE(query.queryItems().size(), 2);
    QCOMPARE(query.queryItemValue(QStringLiteral("myphone")), kPhone);
    bool isNumber = false;
    const int pid = query.queryItemValue(QStringLiteral("pid")).toInt(&isNumber);
    QVERIFY(isNumber);
    QVERIFY2(pid >= 99 && pid <= 99999, qPrintable(QString::number(pid)));
}

void TestMobileEntryService::fetchKeepsPhoneInsideItsValue()
{
    LoopbackHttpServer server;
    server.serve(QStringLiteral("/slist.asp"), "recordcount0-");
    const QString phone = QStringLiteral("138 0013&pid=1#x+y");

    MobileEntryService(server.url()).fetch(phone);

    QCOMPARE(server.requests().size(), 1);
    const RecordedRequest request = server.requests().first();
    // Every character that could end the value is escaped (space %20, & %26, = %3D, # %23, + %2B),
    // so the server sees two items, myphone decodes to the phone given, and the "pid=1" inside it
    // adds no second pid.
    QVERIFY2(request.query.startsWith("myphone=138%200013%26pid%3D1%23x%2By&pid="), request.query.constData());
    const QUrlQuery query = request.queryItems();
    QCOMPARE(query.queryItems().size(), 2);
    QCOMPARE(query.queryItemValue(QStringLiteral("myphone"), QUrl::FullyDecoded), phone);
    QCOMPARE(query.allQueryItemValues(QStringLiteral("pid")).size(), 1);
}

void TestMobileEntryService::fetchNumbersDiffer()
{
    LoopbackHttpServer server;
    server.serve(QStringLiteral("/slist.asp"), "recordcount0-");
    const MobileEntryService service(server.url());
    // Six fetches; with the pid drawn from 99 to 99999 inclusive, at least two of them should
    // differ.
    for (int i = 0; i < 6; ++i)
        service.fetch(kPhone);

    QSet<int> pids;
    for (const RecordedRequest &request : server.requests()) {
        const int pid = request.queryItems().queryItemValue(QStringLiteral("pid")).toInt();
        QVERIFY2(pid >= 99 && pid <= 99999, qPrintable(QString::number(pid)));
        pids.insert(pid);
    }
    QCOMPARE(server.requests().size(), 6);
    // Six draws from 99,901 numbers all alike would mean the number is not drawn at all.
    QVERIFY(pids.size() > 1);
}

void TestMobileEntryService::removeSendsIdAndPhone()
{
    LoopbackHttpServer server;
    server.serve(QStringLiteral("/pdel.asp"), "ok");

    const WebReply reply = MobileEntryService(server.url()).remove(QStringLiteral("1021"), kPhone);
    QVERIFY(reply.ok());
    // An id from the page cannot smuggle a second parameter into the request.
    MobileEntryService(server.url()).remove(QStringLiteral("7&myphone=1"), kPhone);

    const QList<RecordedRequest> requests = server.requestsFor(QStringLiteral("/pdel.asp"));
    QCOMPARE(requests.size(), 2);
    // The id comes first, then the phone.
    QCOMPARE(requests[0].query, QByteArray("id=1021&myphone=13800138000"));
    QCOMPARE(requests[0].header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // "&" and "=" inside the id are escaped, so the query still holds exactly one id and one
    // myphone of its own.
    QCOMPARE(requests[1].query, QByteArray("id=7%26myphone%3D1&myphone=13800138000"));
}

void TestMobileEntryService::serviceAddressFromEnvironment()
{
    LoopbackHttpServer server;
    server.serve(QStringLiteral("/slist.asp"), listPage());
    // qgetenv gives a null array when the variable is unset, which lets the guard tell unset from
    // set-to-empty and restore either.
    const QByteArray old = qgetenv("KELVOR_SERVICE_URL");
    const auto restore = qScopeGuard([&old] {
        if (old.isNull())
            qunsetenv("KELVOR_SERVICE_URL");
        else
            qputenv("KELVOR_SERVICE_URL", old);
    });
    qputenv("KELVOR_SERVICE_URL", server.url().toEncoded());

    // A service made with no address reads it from KELVOR_SERVICE_URL.
    const MobileFetchResult result = MobileEntryService().fetch(kPhone);
    QCOMPARE(result.page.entries.size(), 2);
    QCOMPARE(server.requestsFor(QStringLiteral("/slist.asp")).size(), 1);
}

void TestMobileEntryService::failuresReadAsNothing()
{
    LoopbackHttpServer server;
    server.neverAnswer(QStringLiteral("/slist.asp"));
    WebClientOptions quick;
    quick.timeout = 200ms;

    // Each failure says, for the user, where and why.
    const MobileFetchResult timedOut = MobileEntryService(server.url(), quick).fetch(kPhone);
    QCOMPARE(timedOut.error, WebError::TimedOut);
    QVERIFY(timedOut.failed());
    // The reason states the 200 ms timeout in seconds.
    QCOMPARE(timedOut.reason, QStringLiteral("等了 0.2 秒没有得到完整的回答"));
    QCOMPARE(timedOut.serviceAddress, server.url());
    QCOMPARE(timedOut.page.count, 0);
    QVERIFY(timedOut.page.entries.isEmpty());

    // unusedPort gives a port nobody listens on, so the connection is refused and reads as a
    // network error, for remove as well as fetch.
    const QUrl nobody(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::unusedPort()));
    const MobileFetchResult down = MobileEntryService(nobody).fetch(kPhone);
    QCOMPARE(down.error, WebError::Network);
    QCOMPARE(down.reason, QStringLiteral("连接被拒绝，那里没有服务在运行，或者端口不对"));
    QCOMPARE(down.serviceAddress, nobody);
    QCOMPARE(down.page.count, 0);
    QVERIFY(down.page.entries.isEmpty());
    QCOMPARE(MobileEntryService(nobody).remove(QStringLiteral("1"), kPhone).error, WebError::Network);

    // An error page is read like any page; without the count word it holds nothing.
    LoopbackHttpServer broken;
    // Status 500 still yields WebError::None and no reason: the body is parsed as usual, and with
    // no recordcount marker the count is 0 and there are no entries.
    broken.serve(QStringLiteral("/slist.asp"), "<html>Microsoft VBScript runtime error</html>", 500);
    const MobileFetchResult errorPage = MobileEntryService(broken.url()).fetch(kPhone);
    QCOMPARE(errorPage.error, WebError::None);
    QVERIFY(!errorPage.failed());
    QVERIFY(errorPage.reason.isEmpty());
    QCOMPARE(errorPage.page.count, 0);
    QVERIFY(errorPage.page.entries.isEmpty());
}

void TestMobileEntryService::fetchOnWorkerThread()
{
    LoopbackHttpServer server;
    server.serve(QStringLiteral("/slist.asp"), listPage());
    const MobileEntryService service(server.url());

    // As the window will do it: the worker fetches, the result crosses to this thread queued.
    QList<MobileFetchResult> delivered;
    QObject receiver;
    // The lambda holds service, receiver and delivered by reference; the queued call runs on the
    // receiver's thread, this one, while QTRY_COMPARE spins its event loop, so delivered is
    // changed only here, and result is captured by value for the crossing.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        const MobileFetchResult result = service.fetch(kPhone);
        QMetaObject::invokeMethod(
            &receiver, [&delivered, result] { delivered.append(result); }, Qt::QueuedConnection);
    }));
    worker->start();
    // Declared after worker, this guard is destroyed first, so the thread has finished before the
    // QThread object is deleted.
    const auto join = qScopeGuard([&worker] { worker->wait(); });

    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 10000);
    QCOMPARE(delivered[0].page.count, 2);
    QCOMPARE(delivered[0].page.entries.size(), 2);
    QCOMPARE(delivered[0].page.entries[1].description, QStringLiteral("工资"));
}

QTEST_GUILESS_MAIN(TestMobileEntryService)
#include "TestMobileEntryService.moc"
