/*
 * Checks how a list page from the mobile service becomes entries. decodeServicePage turns the raw
 * body into text. parseServicePage reads the record count and cuts each start/end block into seven
 * fields, which fieldsOf lines up with the rows that block() wrote. The file also covers the regex
 * capture helpers, the environment overrides read by ServiceAddresses, and how MobileEntryService
 * builds list and removal addresses. Each data-driven slot pairs a _data method that adds rows
 * with a test method that fetches them by column name, so column names and types must agree
 * between the two.
 */
#include "net/MobileEntryService.h"
#include "net/RegexCaptures.h"
#include "net/ServiceAddresses.h"
#include "net/ServicePage.h"

#include <QTest>
#include <QUrlQuery>

using EntryFields = QStringList; // serviceId, phone, kind, amount, description, date, extra

namespace {

// Lists an entry's members in the order block() fills its markers, so a parsed entry compares
// directly with the field list that produced it.
EntryFields fieldsOf(const MobileEntry &entry)
{
    return {entry.serviceId, entry.phone, entry.kind, entry.amount, entry.description, entry.date, entry.extra};
}

// One block as the service writes it, markers in the usual order.
QString block(const EntryFields &f)
{
    // Field i sits between marker pair i: id1/id2 for the first field, then d1A/d1B up to d6A/d6B.
    // The multi-argument QString::arg fills %1 to %7 in one pass, so a value that itself holds
    // "%2" is not substituted again.
    return QStringLiteral("<tr><!-start-><td><!-id1->%1<!-id2-></td><td><!-d1A->%2<!-d1B-></td>"
                          "<td><!-d2A->%3<!-d2B-></td><td><!-d3A->%4<!-d3B-></td>"
                          "<td><!-d4A->%5<!-d4B-></td><td><!-d5A->%6<!-d5B-></td>"
                          "<td><!-d6A->%7<!-d6B-></td><!-end-></tr>\r\n")
        .arg(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
}

const EntryFields kBreakfast{"1021", "13800138000", "支出", "12.5", "早饭", "2012/05/06 08:10:00", "0"};
const EntryFields kSalary{"1022", "13800138000", "收入", "5000", "工资", "2012/05/10", "1"};

// Sets an environment variable for one test and puts the old state back afterwards.
class EnvironmentVariable
{
public:
    // Records whether the variable existed, and its old bytes, before any set(). That lets the
    // destructor tell an unset variable from one that was set to empty.
    explicit EnvironmentVariable(const char *name)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    { }
    ~EnvironmentVariable()
    {
        // Puts the old value back if there was one; otherwise it removes whatever the test
        // created.
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    void set(const QString &value) const
    {
        // A null QString means unset. An empty but non-null string sets the variable to empty.
        if (value.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, value.toUtf8());
    }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace

class TestServicePage : public QObject
{
    Q_OBJECT
private slots:
    void cutsPage_data();
    void cutsPage();
    void decodesBody_data();
    void decodesBody();
    void brokenBytesDoNotStopTheCut();
    void captures();
    void addressOverrides_data();
    void addressOverrides();
    void requestAddressesKeepValuesInside();
};

void TestServicePage::cutsPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<EntryFields>>("entries");

    // The head holds non-ASCII text and a "<!--" comment before the count; the expected two
    // entries show neither is taken for a marker.
    const QString head = QStringLiteral("<html><head><title>记账</title></head><body><!-- 列表 -->\r\n");

    QTest::newRow("entries in page order") << head + "共recordcount2-条<table>" + block(kBreakfast) + block(kSalary)
            + "</table></body></html>" << 2 << QList<EntryFields>{kBreakfast, kSalary};
    // The count is reported as written and need not agree with the blocks. Count 0 returns no
    // entries although a block is present, while count 3 with two blocks returns both.
    QTest::newRow("count 0 with blocks") << "recordcount0-" + block(kBreakfast) << 0 << QList<EntryFields>{};
    QTest::newRow("count 3 with two blocks")
        << "recordcount3-" + block(kBreakfast) + block(kSalary) << 3 << QList<EntryFields>{kBreakfast, kSalary};
    // Without the count word, or with non-numeric text after it, the count is 0 and no entry is
    // returned.
    QTest::newRow("no count word") << block(kBreakfast) << 0 << QList<EntryFields>{};
    QTest::newRow("count not a number") << "recordcountabc-" + block(kBreakfast) << 0 << QList<EntryFields>{};
    // The count is read up to the first hyphen, so "recordcount-2-" has an empty count, which
    // gives 0.
    QTest::newRow("count before a hyphen is empty")
        << "recordcount-2-" + block(kBreakfast) << 0 << QList<EntryFields>{};
    // A leading blank is accepted and the fraction dropped: " 1.9" gives 1, so the single block is
    // returned.
    QTest::newRow("count with blank and fraction is truncated")
        << "recordcount 1.9-" + block(kBreakfast) << 1 << QList<EntryFields>{kBreakfast};
    // 99999999999 does not fit in int, so the count saturates at INT_MAX instead of wrapping. The
    // one block present is still returned.
    QTest::newRow("count beyond int is clamped") << "recordcount99999999999-" + block(kBreakfast)
                                                 << std::numeric_limits<int>::max() << QList<EntryFields>{kBreakfast};

    // The count word and the markers are matched regardless of case.
    QTest::newRow("markers in capitals") << QStringLiteral(
        "RECORDCOUNT1-<!-START-><!-ID1->7<!-ID2-><!-D1A->139<!-D1B-><!-D2A->收入<!-D2B->"
        "<!-D3A->3<!-D3B-><!-D4A->奖金<!-D4B-><!-D5A->2013/1/2<!-D5B-><!-D6A->x<!-D6B-><!-END->")
                                         << 1 << QList<EntryFields>{{"7", "139", "收入", "3", "奖金", "2013/1/2", "x"}};

    // CR LF and bare LF inside values are kept, so a value may span lines.
    const EntryFields spanning{"5", "139", "支出", "8", "早饭\r\n豆浆 油条", "2012/05/06\n08:10", "a\nb"};
    QTest::newRow("values spanning lines") << "recordcount1-" + block(spanning) << 1 << QList<EntryFields>{spanning};

    // Expected result: id 3, amount 9 from the first d3 pair with 99 ignored, date from d5, and
    // every other field empty.
    QTest::newRow("pairs in any order, missing pairs empty, first pair wins")
        << QStringLiteral("recordcount1-<!-start-><!-d5A->2012/01/01<!-d5B-><!-d3A->9<!-d3B-><!-d3A->99<!-d3B->"
                          "<!-id1->3<!-id2-><!-end->")
        << 1 << QList<EntryFields>{{"3", "", "", "9", "", "2012/01/01", ""}};

    // Tags and entities come back verbatim; parsing does no HTML unescaping.
    const EntryFields markup{"6", "139", "支出", "1", "<script>alert(1)</script> &amp; 'x'", "2012/1/1", ""};
    QTest::newRow("values are plain text, not interpreted")
        << "recordcount1-" + block(markup) << 1 << QList<EntryFields>{markup};

    // The trailing start block has no end marker, so only the first complete block is returned
    // although the count says 2.
    QTest::newRow("unclosed block is not an entry")
        << "recordcount2-" + block(kBreakfast) + "<!-start-><!-id1->9<!-id2->" << 2 << QList<EntryFields>{kBreakfast};
}

void TestServicePage::cutsPage()
{
    QFETCH(QString, page);
    QFETCH(int, count);
    QFETCH(QList<EntryFields>, entries);

    const ServicePage cut = parseServicePage(page);
    QCOMPARE(cut.count, count);
    // Entries are compared as field lists in page order, so a change in order fails the test.
    QList<EntryFields> found;
    for (const MobileEntry &entry : cut.entries)
        found.append(fieldsOf(entry));
    QCOMPARE(found, entries);
}

void TestServicePage::decodesBody_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    QTest::newRow("utf-8 chinese") << QStringLiteral("早饭 12.5").toUtf8() << QStringLiteral("早饭 12.5");
    // An undecodable byte becomes one "?" and decoding carries on with the valid character after
    // it.
    QTest::newRow("invalid byte") << QByteArray("\xff") + QStringLiteral("早").toUtf8() << QStringLiteral("?早");
    // A truncated multibyte sequence followed by ASCII gives one "?" per stray byte, and the "a"
    // survives.
    QTest::newRow("cut sequence before ascii") << QByteArray("\xe6\x97"
                                                             "a")
                                               << QStringLiteral("??a");
    // The last bytes start a sequence that never ends: they are not dropped silently.
    QTest::newRow("gbk bytes are not utf-8") << QByteArray("\xd4\xe7") << QStringLiteral("??");
    QTest::newRow("cut sequence at the end")
        << QStringLiteral("饭").toUtf8() + QByteArray("\xe6\x97") << QStringLiteral("饭??");
    // The explicit length 27 keeps the embedded zero, which sits at offset 13 right after the
    // first "recordcount1-". Decoding stops at the zero, so the second count never reaches the
    // parser.
    QTest::newRow("zero byte ends the text")
        << QByteArray("recordcount1-\0recordcount2-", 27) << QStringLiteral("recordcount1-");
    // A valid four-byte character comes out as a single "?", not one per byte.
    QTest::newRow("character without gbk code") << QStringLiteral("饭😀").toUtf8() << QStringLiteral("饭?");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestServicePage::decodesBody()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QCOMPARE(decodeServicePage(body), text);
}

void TestServicePage::brokenBytesDoNotStopTheCut()
{
    const QByteArray body = "recordcount1-<!-start-><!-id1->8<!-id2-><!-d4A->\xff\xfe" + QStringLiteral("午饭").toUtf8()
        + "<!-d4B-><!-d3A->20<!-d3B-><!-end->";
    const ServicePage page = parseServicePage(decodeServicePage(body));
    QCOMPARE(page.count, 1);
    QCOMPARE(page.entries.size(), 1);
    QCOMPARE(page.entries[0].serviceId, QStringLiteral("8"));
    QCOMPARE(page.entries[0].description, QStringLiteral("??午饭"));
    QCOMPARE(page.entries[0].amount, QStringLiteral("20"));
}

void TestServicePage::captures()
{
    const QString text = QStringLiteral("<B>one</b> <b>two\nlines</B> <b>three</b>");
    // The lazy ".*?" stops at the first closing tag, so the result is "one" rather than everything
    // up to the last "</b>". The "<B>" and "</B>" tags and the two-line value also match, so
    // matching ignores case and "." crosses newlines.
    QCOMPARE(firstCapture(text, QStringLiteral("<b>(.*?)</b>")), QStringLiteral("one"));
    QCOMPARE(allCaptures(text, QStringLiteral("<b>(.*?)</b>")), QStringList({"one", "two\nlines", "three"}));
    // No match gives a null string from firstCapture and an empty list from allCaptures.
    QCOMPARE(firstCapture(text, QStringLiteral("<i>(.*?)</i>")), QString());
    QCOMPARE(allCaptures(text, QStringLiteral("<i>(.*?)</i>")), QStringList());
    // An expression that does not compile matches nothing rather than failing.
    QCOMPARE(firstCapture(text, QStringLiteral("<b>(.*?</b>")), QString());
    QCOMPARE(allCaptures(text, QStringLiteral("(")), QStringList());
}

void TestServicePage::addressOverrides_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("taken");

    // Every variable gets the same four rows; addRow formats the variable name into each row tag.
    for (const char *variable : {"KELVOR_UPDATE_URL", "KELVOR_SERVICE_URL", "KELVOR_HOME_PAGE", "KELVOR_MAKER_SITE"}) {
        const QByteArray name(variable);
        QTest::addRow("%s unset", variable) << name << QString() << false;
        // A loopback http address with port and path is expected back exactly as given. A file URL
        // and free text are expected to be ignored.
        QTest::addRow("%s loopback", variable) << name << QStringLiteral("http://127.0.0.1:8123/svc") << true;
        QTest::addRow("%s not web", variable) << name << QStringLiteral("file:///etc/passwd") << false;
        QTest::addRow("%s not an address", variable) << name << QStringLiteral("not an address") << false;
    }
}

void TestServicePage::addressOverrides()
{
    QFETCH(QByteArray, variable);
    QFETCH(QString, value);
    QFETCH(bool, taken);

    // Built before the address is read, so its destructor restores the variable when the row ends,
    // even when a failing QCOMPARE returns early.
    EnvironmentVariable override(variable.constData());
    override.set(value);
    QUrl address;
    // Picks the accessor by variable name. Any name not caught by the first three branches falls
    // through to makerSite, so a new variable in the data rows needs its own branch here.
    if (variable == "KELVOR_UPDATE_URL")
        address = ServiceAddresses::updateHost();
    else if (variable == "KELVOR_SERVICE_URL")
        address = ServiceAddresses::mobileService();
    else if (variable == "KELVOR_HOME_PAGE")
        address = ServiceAddresses::homePage();
    else
        address = ServiceAddresses::makerSite();

    if (taken) {
        QCOMPARE(address, QUrl(value));
    } else {
        QCOMPARE(address.scheme(), QStringLiteral("https"));
        QVERIFY(!address.host().isEmpty());
    }
}

void TestServicePage::requestAddressesKeepValuesInside()
{
    // The base URL ends in a slash and carries its own query. The expected path shows the file
    // name appended after that slash, and the expected query shows that x=1 is dropped.
    const MobileEntryService service(QUrl(QStringLiteral("http://127.0.0.1:8123/svc/?x=1")));
    // The phone holds a space, "&", "=", "#", "+" and a non-ASCII character, any of which would
    // split or end the query if inserted raw.
    const QString phone = QStringLiteral("138 0013&pid=1#x+y手");

    const QUrl list = service.listAddress(phone, 4711);
    QCOMPARE(list.path(), QStringLiteral("/svc/slist.asp"));
    // Every special character is percent-encoded, including "+", which form decoding would
    // otherwise read as a space. The last character appears as its UTF-8 bytes.
    QCOMPARE(list.query(QUrl::FullyEncoded), QStringLiteral("myphone=138%200013%26pid%3D1%23x%2By%E6%89%8B&pid=4711"));
    QVERIFY(!list.hasFragment());
    const QUrlQuery listQuery(list);
    // Exactly two items: the "&pid=1" inside the phone must not become a third item or displace
    // the real pid 4711.
    QCOMPARE(listQuery.queryItems().size(), 2);
    QCOMPARE(listQuery.queryItemValue(QStringLiteral("myphone"), QUrl::FullyDecoded), phone);

    // The id value itself contains "&myphone=1". It stays encoded inside id, so the query names
    // only one phone.
    const QUrl removal = service.removeAddress(QStringLiteral("42&myphone=1"), QStringLiteral("13800138000"));
    QCOMPARE(removal.path(), QStringLiteral("/svc/pdel.asp"));
    QCOMPARE(removal.query(QUrl::FullyEncoded), QStringLiteral("id=42%26myphone%3D1&myphone=13800138000"));
}

QTEST_GUILESS_MAIN(TestServicePage)
#include "TestServicePage.moc"
