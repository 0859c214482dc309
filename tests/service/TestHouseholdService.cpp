#include "ServiceFixture.h"
#include "TempHome.h"
#include "TestBook.h"
#include "net/MobileEntryService.h"
#include "store/MobileImport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Two phones, so that one phone's entries can be shown never to reach the other.
const std::string Phone = "13800138000";
const std::string OtherPhone = "13900139000";

// With no answer at all, the text says so, and comparisons fail readably instead of dereferencing
// an empty result.
QString text(const httplib::Result &result)
{
    return result ? QString::fromStdString(result->body) : QStringLiteral("<no answer>");
}

// 0 stands for no answer, which matches no status code a test expects.
int status(const httplib::Result &result)
{
    return result ? result->status : 0;
}

} // namespace

class TestHouseholdService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTripThroughTheProgramsClient();
    void deleteTakesOnlyThatPhonesEntry();
    void refusedFieldStoresNothing();
    void requestsWithoutTheKeyChangeNothing_data();
    void requestsWithoutTheKeyChangeNothing();
    void keyAcceptedFromQueryAndCookie();
    void largeBodiesRefused();
    void fastClientsSlowedDown();
    void pageServedWithItsTypes();
    void listCarriesTheBooksNotes();
    void keyKeptPrivateAndStable();
    void damagedKeyFileLeftAlone();
    void folderUsedByOneServiceAtATime();
};

void TestHouseholdService::initTestCase()
{
    // Runs once before all tests, so that a proxy from the environment is not used for these
    // loopback addresses.
    qputenv("no_proxy", "127.0.0.1,localhost");
}

void TestHouseholdService::roundTripThroughTheProgramsClient()
{
    ServiceFixture fixture;
    const auto breakfast = fixture.post(ServiceFixture::entry(Phone, "支出", "12.5", "早饭", "2024-05-06 08:10"));
    QCOMPARE(status(breakfast), 200);
    const auto salary = fixture.post(
        ServiceFixture::entry(Phone, "收入", "5000", "<b>\"工资\"</b> & '奖金'", "2024-05-10 18:00"));
    QCOMPARE(status(salary), 200);
    // The service answers an add with the new entry's id, and a later entry gets a larger one.
    QVERIFY(text(salary).toLongLong() > text(breakfast).toLongLong());
    // This entry belongs to the other phone and must not be in Phone's list below.
    QCOMPARE(status(fixture.post(ServiceFixture::entry(OtherPhone, "支出", "3", "公交"))), 200);

    const MobileEntryService client(MobileServiceEndpoint{fixture.address(), fixture.key()});
    const MobileFetchResult fetched = client.fetch(QString::fromStdString(Phone));
    QCOMPARE(fetched.error, WebError::None);
    QCOMPARE(fetched.page.count, 2);
    QCOMPARE(fetched.page.entries.size(), 2);
    const MobileEntry first = fetched.page.entries[0];
    QCOMPARE(first.serviceId, text(breakfast));
    QCOMPARE(first.phone, QStringLiteral("13800138000"));
    QCOMPARE(first.kind, QStringLiteral("支出"));
    QCOMPARE(first.amount, QStringLiteral("12.5"));
    QCOMPARE(first.description, QStringLiteral("早饭"));
    // The phone's date "2024-05-06 08:10" comes back with slashes and seconds.
    QCOMPARE(first.date, QStringLiteral("2024/05/06 08:10:00"));
    // Markup and quotes arrive as the phone typed them.
    QCOMPARE(fetched.page.entries[1].description, QStringLiteral("<b>\"工资\"</b> & '奖金'"));

    // Imported as the mobile entries window does it.
    TempHome home;
    TestBook book(home.dataDir());
    QList<MobileImportRow> rows;
    for (const MobileEntry &entry : fetched.page.entries)
        rows.append({entry.date, entry.kind, entry.amount, entry.description});
    // The import takes an operator name and an import time as well as the rows.
    QVERIFY(MobileImport(book.book()).run(rows, QStringLiteral("未知"), QDateTime(QDate(2024, 6, 1), QTime(9, 0))));
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_sz")).toInt(), 2);
    QCOMPARE(book.scalar(QStringLiteral("select 我的支出 from home_sz where 我的日='2024/05/06'")).toDouble(), 12.5);
    QCOMPARE(book.scalar(QStringLiteral("select 我的收入 from home_sz where 我的日='2024/05/10'")).toDouble(), 5000.0);

    // Deleted through the program's client, the entry is gone from the next list.
    QVERIFY(client.remove(first.serviceId, first.phone).ok());
    const MobileFetchResult after = client.fetch(QString::fromStdString(Phone));
    QCOMPARE(after.page.entries.size(), 1);
    QCOMPARE(after.page.entries[0].serviceId, text(salary));

    // A phone without entries reads as nothing, as the window expects.
    QCOMPARE(client.fetch(QStringLiteral("13700137000")).page.count, 0);
}

void TestHouseholdService::deleteTakesOnlyThatPhonesEntry()
{
    ServiceFixture fixture;
    const std::string id = fixture.post(ServiceFixture::entry(Phone, "支出", "8", "午饭"))->body;
    const std::string key = fixture.key().toStdString();
    const auto remove = [&](const std::string &query) {
        return fixture.client().Get(("/pdel.asp?k=" + key + query).c_str());
    };

    // The right id with another phone's number finds nothing, and so does an id with one more
    // digit.
    QCOMPARE(status(remove("&id=" + id + "&myphone=" + OtherPhone)), 404);
    QCOMPARE(status(remove("&id=" + id + "1&myphone=" + Phone)), 404);
    // An id that is not a plain number is refused as malformed (400) before any lookup.
    QCOMPARE(status(remove("&id=" + id + "%20OR%201%3D1&myphone=" + Phone)), 400);
    // None of the refused deletes removed the entry.
    QCOMPARE(fixture.service->queue().entriesOf(QString::fromStdString(Phone)).size(), 1);

    const auto removed = remove("&id=" + id + "&myphone=" + Phone);
    QCOMPARE(status(removed), 200);
    QCOMPARE(text(removed), QStringLiteral("已删除"));
    QVERIFY(fixture.service->queue().entriesOf(QString::fromStdString(Phone)).isEmpty());
}

void TestHouseholdService::refusedFieldStoresNothing()
{
    ServiceFixture fixture;
    // The amount carries a unit after the digits, so the form is refused.
    const auto refused = fixture.post(ServiceFixture::entry(Phone, "支出", "12元", "早饭"));
    QCOMPARE(status(refused), 400);
    QCOMPARE(text(refused), QStringLiteral("金额必须是数字，最多两位小数"));
    // The refusal is Chinese text, so its content type must declare UTF-8.
    QVERIFY(refused->get_header_value("Content-Type").find("charset=utf-8") != std::string::npos);
    QVERIFY(fixture.service->queue().entriesOf(QString::fromStdString(Phone)).isEmpty());
    // A refused entry does not even record the phone.
    QVERIFY(fixture.service->queue().phones().isEmpty());
}

void TestHouseholdService::requestsWithoutTheKeyChangeNothing_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path"); // {id} stands for the stored entry's id

    QTest::newRow("page") << "GET"
                          << "/";
    QTest::newRow("script") << "GET"
                            << "/phone.js";
    QTest::newRow("add") << "POST"
                         << "/padd.asp";
    QTest::newRow("list") << "GET"
                          << "/slist.asp?myphone=13800138000&pid=100";
    QTest::newRow("phone list") << "GET"
                                << "/plist.json?myphone=13800138000";
    QTest::newRow("delete") << "GET"
                            << "/pdel.asp?id={id}&myphone=13800138000";
    // An unknown page also gets 403 without the key, so the key is checked before the path is
    // matched.
    QTest::newRow("unknown page") << "GET"
                                  << "/nothing";
}

void TestHouseholdService::requestsWithoutTheKeyChangeNothing()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    ServiceFixture fixture;
    const std::string id = fixture.post(ServiceFixture::entry(Phone, "支出", "8", "午饭"))->body;
    path.replace(QStringLiteral("{id}"), QString::fromStdString(id));
    const QString key = fixture.key();
    QString almost = key;
    // The near key differs from the real key only in its last character.
    almost[almost.size() - 1] = key.endsWith(u'0') ? u'1' : u'0';

    const QString separator = path.contains(u'?') ? QStringLiteral("&") : QStringLiteral("?");
    // The attempts are: no key, an empty key, the near key, the first 31 characters, one character
    // too many, and the key in upper case. The cookie always carries the near key, so it cannot
    // stand in for the query.
    for (const QString &wrong :
         {QString(), separator + "k=", separator + "k=" + almost, separator + "k=" + key.left(31),
          separator + "k=" + key + "0", separator + "k=" + key.toUpper()}) {
        const std::string target = (path + wrong).toStdString();
        httplib::Client client = fixture.client();
        httplib::Headers cookie = {{"Cookie", "k=" + almost.toStdString()}};
        const auto result = method == "POST"
            ? client.Post(target.c_str(), cookie, ServiceFixture::entry(Phone, "收入", "9", "偷偷"))
            : client.Get(target.c_str(), cookie);
        QCOMPARE(status(result), 403);
        // A refusal must reveal neither the key nor stored notes.
        QVERIFY2(!text(result).contains(key), "the refusal must not tell the key");
        QVERIFY(!text(result).contains(QStringLiteral("午饭")));
    }
    // After all the refused attempts, the one stored entry is unchanged.
    const QList<QueuedEntry> left = fixture.service->queue().entriesOf(QString::fromStdString(Phone));
    QCOMPARE(left.size(), 1);
    QCOMPARE(left[0].entry.note, QStringLiteral("午饭"));
}

void TestHouseholdService::keyAcceptedFromQueryAndCookie()
{
    ServiceFixture fixture;
    const std::string key = fixture.key().toStdString();
    const auto page = fixture.client().Get(("/?k=" + key).c_str());
    QCOMPARE(status(page), 200);
    // The page leaves the key with the phone's browser, out of reach of scripts and other sites.
    const std::string cookie = page->get_header_value("Set-Cookie");
    // The cookie's value is the key itself, followed by its attributes.
    QVERIFY2(cookie.find("k=" + key + ";") == 0, cookie.c_str());
    QVERIFY(cookie.find("HttpOnly") != std::string::npos);
    QVERIFY(cookie.find("SameSite=Strict") != std::string::npos);

    httplib::Client client = fixture.client();
    // The key is found in a cookie header that holds other cookies before it.
    const auto byCookie = client.Post("/padd.asp", {{"Cookie", "theme=dark; k=" + key}},
                                      ServiceFixture::entry(Phone, "支出", "3", "公交"));
    QCOMPARE(status(byCookie), 200);
    QCOMPARE(fixture.service->queue().entriesOf(QString::fromStdString(Phone)).size(), 1);
}

void TestHouseholdService::largeBodiesRefused()
{
    ServiceFixture fixture;
    const std::string key = fixture.key().toStdString();
    httplib::Params fields = ServiceFixture::entry(Phone, "支出", "3", "公交");
    // 64 KiB of padding puts the body over the service's limit.
    fields.emplace("padding", std::string(64 * 1024, 'x'));
    const auto refused = fixture.post(fields);
    QCOMPARE(status(refused), 413);
    QCOMPARE(text(refused), QStringLiteral("提交的内容太大"));
    QVERIFY(fixture.service->queue().phones().isEmpty());

    // The longest entry a phone can send is far below it.
    QCOMPARE(status(fixture.post(
                 ServiceFixture::entry(Phone, "支出", "999999999999.99", QString(100, QChar(0x996D)).toStdString()))),
             200);
}

void TestHouseholdService::fastClientsSlowedDown()
{
    ServiceFixture fixture;
    const std::string target = "/plist.json?k=" + fixture.key().toStdString();
    httplib::Client client = fixture.client();
    // One kept-alive connection sends sixty requests, and all of them are served.
    client.set_keep_alive(true);
    for (int i = 0; i < 60; ++i)
        QCOMPARE(status(client.Get(target.c_str())), 200);
    const auto slowed = client.Get(target.c_str());
    QCOMPARE(status(slowed), 429);
    // Retry-After gives whole seconds, expected between 1 and 60.
    const int wait = QString::fromStdString(slowed->get_header_value("Retry-After")).toInt();
    QVERIFY2(wait >= 1 && wait <= 60, slowed->get_header_value("Retry-After").c_str());
    // Nothing is stored for a client over its share either.
    QCOMPARE(status(fixture.post(ServiceFixture::entry(Phone, "支出", "3", "公交"))), 429);
    QVERIFY(fixture.service->queue().phones().isEmpty());
}

void TestHouseholdService::pageServedWithItsTypes()
{
    ServiceFixture fixture;
    const std::string k = "?k=" + fixture.key().toStdString();
    const struct
    {
        const char *path;
        const char *type;
    } pages[] = {{"/", "text/html; charset=utf-8"},
                 {"/phone.css", "text/css; charset=utf-8"},
                 {"/phone.js", "text/javascript; charset=utf-8"},
                 {"/plist.json", "application/json; charset=utf-8"},
                 {"/slist.asp", "text/plain; charset=utf-8"}};
    // Each file has its own content type, and every answer forbids type sniffing and caching.
    for (const auto &page : pages) {
        const auto result = fixture.client().Get((page.path + k).c_str());
        QCOMPARE(status(result), 200);
        QCOMPARE(result->get_header_value("Content-Type"), std::string(page.type));
        QCOMPARE(result->get_header_value("X-Content-Type-Options"), std::string("nosniff"));
        QCOMPARE(result->get_header_value("Cache-Control"), std::string("no-store"));
    }
    const auto html = fixture.client().Get(("/" + k).c_str());
    // Nothing is fetched from anywhere but the service itself.
    QVERIFY(html->get_header_value("Content-Security-Policy").find("default-src 'none'") != std::string::npos);
    // Neither the page nor the script contains "://", so they name no resource on another host.
    QVERIFY(html->body.find("://") == std::string::npos);
    QVERIFY(fixture.client().Get(("/phone.js" + k).c_str())->body.find("://") == std::string::npos);
}

void TestHouseholdService::listCarriesTheBooksNotes()
{
    ServiceFixture fixture;
    MobileEntryService client(MobileServiceEndpoint{fixture.address(), fixture.key()});
    // The first list is expense notes and the second income notes. The third expense note holds
    // "<!-" and cannot be saved on the phone.
    client.setBookNotes({QStringLiteral("菜钱"), QStringLiteral("加油"), QStringLiteral("坏<!-d4B->")},
                        {QStringLiteral("工资")});
    // The fetch also carries the book's notes to the service, which then offers them in
    // plist.json.
    client.fetch(QString::fromStdString(Phone));

    const auto answer = fixture.client().Get(("/plist.json?k=" + fixture.key().toStdString()).c_str());
    QCOMPARE(status(answer), 200);
    const QJsonObject notes =
        QJsonDocument::fromJson(QByteArray::fromStdString(answer->body)).object()["notes"].toObject();
    // A note the phone could not save is not offered.
    QCOMPARE(notes["支出"].toArray(), (QJsonArray{"菜钱", "加油"}));
    QCOMPARE(notes["收入"].toArray(), (QJsonArray{"工资"}));
}

void TestHouseholdService::keyKeptPrivateAndStable()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/data");
    QString key;
    {
        // The scope closes the first service before the same folder is opened again.
        HouseholdService service(folder);
        QVERIFY(service.open());
        key = service.key().text();
    }
    QCOMPARE(key.size(), 32);
    const QFileInfo keyFile(folder + QStringLiteral("/household.key"));
    // 0x0077 covers the group and other permission bits, so only the owner may use the key file
    // and its folder.
    QCOMPARE(keyFile.permissions() & 0x0077, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());

    HouseholdService again(folder);
    QVERIFY(again.open());
    // Reopening the same folder gives the same key, while a different folder gets its own.
    QCOMPARE(again.key().text(), key);
    HouseholdService other(dir.path() + QStringLiteral("/other"));
    QVERIFY(other.open());
    QVERIFY(other.key().text() != key);
}

void TestHouseholdService::damagedKeyFileLeftAlone()
{
    QTemporaryDir dir;
    QFile damaged(dir.filePath(QStringLiteral("household.key")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a key\n");
    damaged.close();

    // A key file that cannot be read as a key stops open() instead of being replaced.
    HouseholdService service(dir.path());
    QVERIFY(!service.open());
    QVERIFY2(service.errorText().contains(QStringLiteral("已损坏")), qPrintable(service.errorText()));
    // The error names the file, and the file keeps its bytes.
    QVERIFY(service.errorText().contains(damaged.fileName()));
    QVERIFY(damaged.open(QIODevice::ReadOnly));
    QCOMPARE(damaged.readAll(), QByteArray("not a key\n"));
}

void TestHouseholdService::folderUsedByOneServiceAtATime()
{
    QTemporaryDir dir;
    HouseholdService first(dir.path());
    QVERIFY(first.open());
    // While the first service holds the folder open, a second one on the same folder fails to
    // open.
    HouseholdService second(dir.path());
    QVERIFY(!second.open());
    QVERIFY2(second.errorText().contains(QStringLiteral("正被另一个手机记账服务使用")), qPrintable(second.errorText()));
}

QTEST_GUILESS_MAIN(TestHouseholdService)
#include "TestHouseholdService.moc"
