/*
 * Tests BillReader, BillPlanner and BillImport together, directly against books made by TestBook
 * in a temporary directory shared by all tests. planFor reads a bill and plans it with the book's
 * note rules. It also passes a check that asks BillOriginStore whether a row's fingerprint is
 * already stored. BillImport::run then stores the checked rows and returns how many it stored, or
 * nullopt on failure. Results are checked through bookDump and scalar queries on home_sz, the
 * counter tables and home_bill_origins. The cases are: overlapping bills, faults that must leave
 * the book unchanged, hostile oversized bills limited by BillTextLimits, and two imports of one
 * plan, where the losing one reports through ProblemReport.
 */
#include "BillFiles.h"
#include "BookDump.h"
#include "FileSizeLimit.h"
#include "TestBook.h"
#include "app/ProblemReport.h"
#include "bill/BillImport.h"
#include "bill/BillPlanner.h"
#include "bill/BillReader.h"
#include "bill/BillTextLimits.h"
#include "store/BillOriginStore.h"
#include "store/BillRuleStore.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using BillFiles::Line;

namespace {

const QString Done = QStringLiteral("交易成功");
// The markup, quotes and SQL fragment must be stored in home_bill_origins exactly as given. The
// table must survive, so the text must reach the book as data and never as SQL.
const QString AwkwardGoods = QStringLiteral("<b>\"双人餐\"</b>'); DROP TABLE home_sz;--");

// The bill as the windows plan it for the book: its rules, the rows it holds, the person.
BillPlan planFor(BookDatabase &book, const QString &file, const QString &person = QStringLiteral("妈妈"))
{
    // qFatal stops the whole test program, because no plan can be made from an unreadable bill.
    const BillReadResult read = BillReader::read(file);
    if (!read.isRead())
        qFatal("%s", qPrintable(read.message));
    // origins must outlive the planner's lookups; the lambda captures it by reference, and plan
    // runs within this same statement.
    BillOriginStore origins(book);
    // The lambda tells the planner which row fingerprints the book already holds; those rows come
    // back as Known and unchecked.
    return BillPlanner(NoteRules(BillRuleStore(book).all()),
                       [&](const QString &fingerprint) { return origins.contains(fingerprint); })
        .plan(read.source, read.rows, person);
}

// Counts only the rows the plan will store. Skipped and known rows stay unchecked, so the result
// matches what run should return.
int checkedRows(const BillPlan &plan)
{
    return int(
        std::count_if(plan.rows.begin(), plan.rows.end(), [](const PlannedBillRow &row) { return row.checked; }));
}

// Only the first row has a merchant order number (T1). The 不计收支 row is not imported, so three of
// the four rows become entries.
QList<Line> alipayMonth()
{
    return {
        {QStringLiteral("2024-01-05 09:03:12"), QStringLiteral("餐饮美食"), QStringLiteral("肯德基"), AwkwardGoods,
         QStringLiteral("支出"), QStringLiteral("28.16"), Done, QStringLiteral("2024A"), QStringLiteral("T1")},
        {QStringLiteral("2024-01-06 18:00:00"), QStringLiteral("转账红包"), QStringLiteral("妈妈"),
         QStringLiteral("生活费"), QStringLiteral("收入"), QStringLiteral("100.00"), Done, QStringLiteral("2024B")},
        {QStringLiteral("2024-01-07 08:00:00"), QStringLiteral("投资理财"), QStringLiteral("余额宝"),
         QStringLiteral("转入"), QStringLiteral("不计收支"), QStringLiteral("500.00"), Done, QStringLiteral("2024C")},
        {QStringLiteral("2024-01-08 12:30:00"), QStringLiteral("餐饮美食"), QStringLiteral("面馆"),
         QStringLiteral("牛肉面"), QStringLiteral("支出"), QStringLiteral("20.00"), Done, QStringLiteral("2024D")},
    };
}

// WeChat Pay rows of January and February; a bill is a window onto them.
QList<Line> weChatRows()
{
    // Every row gets "/" as goods, and each row takes both an order number and a merchant order
    // number.
    const auto line = [](const QString &time, const QString &type, const QString &counterparty,
                         const QString &direction, const QString &amount, const QString &status, const QString &order,
                         const QString &merchantOrder) {
        return Line{time, type, counterparty, QStringLiteral("/"), direction, amount, status, order, merchantOrder};
    };
    // W2 is a purchase refunded in full, and R2 is its refund with the same merchant order M2. W3
    // still awaits receipt, W4 has "/" as its merchant order, and W4 and W5 fall in February.
    return {
        line(QStringLiteral("2024-01-10 08:00:00"), QStringLiteral("商户消费"), QStringLiteral("便利店"),
             QStringLiteral("支出"), QStringLiteral("¥12.00"), QStringLiteral("支付成功"), QStringLiteral("W1"),
             QStringLiteral("M1")),
        line(QStringLiteral("2024-01-20 08:00:00"), QStringLiteral("商户消费"), QStringLiteral("奶茶店"),
             QStringLiteral("支出"), QStringLiteral("¥8.00"), QStringLiteral("已全额退款"), QStringLiteral("W2"),
             QStringLiteral("M2")),
        line(QStringLiteral("2024-01-21 08:00:00"), QStringLiteral("商户消费-退款"), QStringLiteral("奶茶店"),
             QStringLiteral("收入"), QStringLiteral("¥8.00"), QStringLiteral("已全额退款"), QStringLiteral("R2"),
             QStringLiteral("M2")),
        line(QStringLiteral("2024-01-31 20:00:00"), QStringLiteral("商户消费"), QStringLiteral("网店"),
             QStringLiteral("支出"), QStringLiteral("¥99.00"), QStringLiteral("等待确认收货"), QStringLiteral("W3"),
             QStringLiteral("M3")),
        line(QStringLiteral("2024-02-02 09:00:00"), QStringLiteral("微信红包"), QStringLiteral("小李"),
             QStringLiteral("收入"), QStringLiteral("¥6.66"), QStringLiteral("已存入零钱"), QStringLiteral("W4"),
             QStringLiteral("/")),
        line(QStringLiteral("2024-02-03 09:00:00"), QStringLiteral("商户消费"), QStringLiteral("便利店"),
             QStringLiteral("支出"), QStringLiteral("¥3.50"), QStringLiteral("支付成功"), QStringLiteral("W5"),
             QStringLiteral("M5")),
    };
}

enum class Fault { OriginRefused, BookHeldByAnotherProgram, DiskFull };

// Another program's connection to the book that holds its write lock while it lives.
struct OtherProgram
{
    // The second raw SQLite connection takes the write lock with BEGIN IMMEDIATE, so the import's
    // writes wait out the busy timeout and then fail. Return codes are ignored, so if the open
    // fails the lock is simply absent.
    explicit OtherProgram(const QString &path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    // Closing the connection drops its open transaction and releases the lock.
    ~OtherProgram() { sqlite3_close_v2(db); }
    sqlite3 *db = nullptr;
};

} // namespace

// QFETCH and the data columns can only carry Fault once it is registered as a metatype.
Q_DECLARE_METATYPE(Fault)

class TestBillImport : public QObject
{
    Q_OBJECT
private slots:
    void importStoresEntriesCountersAndOrigins();
    void overlappingBillsAddNothingTwice();
    void failedImportStoresNothing_data();
    void failedImportStoresNothing();
    void rowsTheBookCannotTakeStayOut();
    void losingImportOfTheSameBillSaysSo();

private:
    // All tests share m_dir, so each test gives its book its own subdirectory name to keep the
    // books apart.
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestBillImport::importStoresEntriesCountersAndOrigins()
{
    TestBook book(m_dir.filePath(QStringLiteral("first")));
    QVERIFY(BillFiles::writeFile(file(QStringLiteral("alipay.csv")), BillFiles::alipayCsv(alipayMonth())));
    const BillPlan plan = planFor(book.book(), file(QStringLiteral("alipay.csv")));
    // Three rows are stored: the 不计收支 row is not checked.
    QCOMPARE(BillImport(book.book()).run(plan), 3);

    const auto entries = bookDump(book.path());
    // The dump lists each table under a bracketed header, so the entries start on the line after
    // "[home_sz]".
    const int first = int(entries.indexOf(QStringLiteral("[home_sz]")));
    // The fields are: number, time, expense, income, category, person, date, month, year and day.
    // An expense of 20.00 is stored as 20.0, and the other side of each entry is 0.0.
    QCOMPARE(
        entries.mid(first + 1, 3),
        QStringList({
            QStringLiteral("1|2024/01/05 09:03:12|28.16|0.0|餐饮|妈妈|2024/01/05|2024/01|2024|2024-01-05 00:00:00"),
            QStringLiteral("2|2024/01/06 18:00:00|0.0|100.0|转账|妈妈|2024/01/06|2024/01|2024|2024-01-06 00:00:00"),
            QStringLiteral("3|2024/01/08 12:30:00|20.0|0.0|餐饮|妈妈|2024/01/08|2024/01|2024|2024-01-08 00:00:00"),
        }));
    // The counters rose as the editor raises them.
    QCOMPARE(book.scalar(QStringLiteral("select 支出事件点击数 from home_cyzc where 常用支出事件='餐饮'")).toInt(), 2);
    QCOMPARE(book.scalar(QStringLiteral("select 收入事件点击数 from home_cysr where 常用收入事件='转账'")).toInt(), 1);
    // One person counter covers all three entries, so it rises by 3.
    QCOMPARE(book.scalar(QStringLiteral("select 操作员点击数 from home_names where 操作员名字='妈妈'")).toInt(), 3);
    // The counter comes back as text here, so it is compared as the string "1".
    QCOMPARE(book.scalar(QStringLiteral("select 金额点击数 from home_cyjesr where 常用金额=100")).toString(),
             QStringLiteral("1"));
    // Counterparty and goods stay beside the order number, as text, out of the entries.
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_bill_origins")).toInt(), 3);
    QCOMPARE(book.scalar(QStringLiteral("select 商品 from home_bill_origins where 我的编号=1")).toString(),
             AwkwardGoods);
    QCOMPARE(book.scalar(QStringLiteral("select 来源 || '/' || 交易单号 || '/' || 商户单号 || '/' || 交易对方"
                                        " from home_bill_origins where 我的编号=1"))
                 .toString(),
             QStringLiteral("支付宝/2024A/T1/肯德基"));
    // No note mentions the counterparty; it exists only in home_bill_origins.
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_sz where 我的备注 like '%肯德基%'")).toInt(), 0);
}

void TestBillImport::overlappingBillsAddNothingTwice()
{
    TestBook book(m_dir.filePath(QStringLiteral("overlap")));
    const QList<Line> rows = weChatRows();
    // January as XLSX, then January 20 to February as CSV, where the parcel has since arrived.
    QVERIFY(BillFiles::writeWeChatXlsx(file(QStringLiteral("january.xlsx")), rows.mid(0, 4)));
    QList<Line> later = rows.mid(1);
    later[2].status = QStringLiteral("已收货");
    QVERIFY(BillFiles::writeFile(file(QStringLiteral("later.csv")), BillFiles::weChatCsv(later)));

    BillPlan january = planFor(book.book(), file(QStringLiteral("january.xlsx")));
    // Only W1 and W3 are checked; the refunded purchase W2 and its refund R2 are settled without
    // entries.
    QCOMPARE(checkedRows(january), 2);
    QCOMPARE(BillImport(book.book()).run(january), 2);
    // The returned purchase and its refund are settled, though no entry was made of them.
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_bill_origins where 我的编号 is null")).toInt(), 2);

    const BillPlan overlap = planFor(book.book(), file(QStringLiteral("later.csv")));
    QCOMPARE(overlap.rows.size(), 5);
    for (int i = 0; i < 3; ++i) {
        // W2, R2 and W3 are all Known, even though W3's status changed since the first import, so
        // the fingerprint cannot depend on the status.
        QCOMPARE(overlap.rows.at(i).state, BillRowState::Known);
        QVERIFY(!overlap.rows.at(i).checked && !overlap.rows.at(i).checkable());
        QCOMPARE(overlap.rows.at(i).reason, QStringLiteral("已导入"));
    }
    // W4 and W5 go in: 4 entries in all, and the expenses add up to 12 + 99 + 3.50 = 114.5.
    QCOMPARE(BillImport(book.book()).run(overlap), 2);
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_sz")).toInt(), 4);
    QCOMPARE(book.scalar(QStringLiteral("select round(sum(我的支出), 2) from home_sz")).toDouble(), 114.5);

    // Both bills again: nothing left to import.
    for (const QString &name : {QStringLiteral("january.xlsx"), QStringLiteral("later.csv")}) {
        const BillPlan again = planFor(book.book(), file(name));
        // Both bills are now fully covered by stored origins, so planning them again leaves
        // nothing checked.
        QCOMPARE(checkedRows(again), 0);
        QCOMPARE(BillImport(book.book()).run(again), 0);
    }
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_sz")).toInt(), 4);
}

void TestBillImport::failedImportStoresNothing_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("a row refused halfway") << Fault::OriginRefused;
    QTest::newRow("book held by another program") << Fault::BookHeldByAnotherProgram;
    QTest::newRow("disk full") << Fault::DiskFull;
}

void TestBillImport::failedImportStoresNothing()
{
    QFETCH(Fault, fault);
    // A 100 ms busy timeout makes the locked-book case fail quickly; it is set back to 5000 after
    // the faulty import.
    DbConnection::setBusyTimeout(100);
    // Each fault value gets its own book, so a fault left over from one row cannot affect the
    // next.
    TestBook book(m_dir.filePath(QStringLiteral("fault%1").arg(int(fault))));
    QVERIFY(BillFiles::writeFile(file(QStringLiteral("fault.csv")), BillFiles::alipayCsv(alipayMonth())));
    const BillPlan plan = planFor(book.book(), file(QStringLiteral("fault.csv")));
    // 面馆 is the last of the three stored rows, so the trigger aborts after the first two inserts,
    // and those must be undone as well.
    const QString refusal = QStringLiteral(
        "create trigger refuse before insert on home_bill_origins when new.交易对方 = '面馆'"
        " begin select raise(abort, 'refused'); end");
    if (fault == Fault::OriginRefused)
        QVERIFY(book.book().connection().execute(refusal));
    const QStringList before = bookDump(book.path());
    {
        std::unique_ptr<OtherProgram> other;
        std::unique_ptr<FileSizeLimit> limit;
        if (fault == Fault::BookHeldByAnotherProgram)
            other = std::make_unique<OtherProgram>(book.path());
        else if (fault == Fault::DiskFull)
            limit = std::make_unique<FileSizeLimit>(1024);
        QCOMPARE(BillImport(book.book()).run(plan), std::nullopt);
    }
    DbConnection::setBusyTimeout(5000);
    QCOMPARE(bookDump(book.path()), before);

    // Once the cause is gone, the same rows go in.
    if (fault == Fault::OriginRefused)
        QVERIFY(book.book().connection().execute(QStringLiteral("drop trigger refuse")));
    // The same plan, made before the failure, now stores all three rows, so the failed run left no
    // origins that would make them Known.
    QCOMPARE(BillImport(book.book()).run(plan), 3);
}

// A bill made to hurt: 200 rows pointing to one shared string of a megabyte in the three columns
// that reach the book, an amount that is the limit once rounded, a year no book files. The good
// rows go in, each growing the book by a few hundred bytes; the others are shown with their reason.
void TestBillImport::rowsTheBookCannotTakeStayOut()
{
    TestBook book(m_dir.filePath(QStringLiteral("hostile")));
    const QString huge(1 << 20, u'长');
    QList<Line> lines;
    for (int n = 0; n < 200; ++n)
        lines.append({QStringLiteral("2024-01-05 12:00:00"), huge, huge, huge, QStringLiteral("支出"),
                      QStringLiteral("¥1.00"), QStringLiteral("支付成功"), QStringLiteral("W%1").arg(n)});
    lines.append({QStringLiteral("2024-01-06 12:00:00"), QStringLiteral("商户消费"), QStringLiteral("店"),
                  QStringLiteral("货"), QStringLiteral("支出"), QStringLiteral("¥999999999999.995"),
                  QStringLiteral("支付成功"), QStringLiteral("EDGE")});
    // The year 0999 makes this row BadYear; it stays unchecked and never reaches the book.
    lines.append({QStringLiteral("0999-01-01 12:00:00"), QStringLiteral("商户消费"), QStringLiteral("店"),
                  QStringLiteral("货"), QStringLiteral("支出"), QStringLiteral("¥2.00"), QStringLiteral("支付成功"),
                  QStringLiteral("OLD")});
    lines.append({QStringLiteral("2024-01-07 12:00:00"), QStringLiteral("商户消费"), QStringLiteral("面馆"),
                  QStringLiteral("面"), QStringLiteral("支出"), QStringLiteral("¥28.16"), QStringLiteral("支付成功"),
                  QStringLiteral("GOOD")});
    QVERIFY(BillFiles::writeWeChatXlsx(file(QStringLiteral("hostile.xlsx")), lines));
    const qint64 before = QFileInfo(book.path()).size();

    const BillPlan plan = planFor(book.book(), file(QStringLiteral("hostile.xlsx")));
    // 200 oversized rows plus the edge, old and good rows make 203.
    QCOMPARE(plan.rows.size(), 203);
    QCOMPARE(plan.rows.at(200).state, BillRowState::BadAmount);
    QVERIFY2(plan.rows.at(200).reason.contains(QStringLiteral("按分取整为 1000000000000.00")),
             qPrintable(plan.rows.at(200).reason));
    QCOMPARE(plan.rows.at(201).state, BillRowState::BadYear);
    // Oversized rows are truncated and note it in their reason, but stay checked: 200 of them plus
    // GOOD make 201.
    QVERIFY(plan.rows.at(0).reason.contains(QStringLiteral("过长，已截断")));
    QCOMPARE(checkedRows(plan), 201);
    QCOMPARE(BillImport(book.book()).run(plan), 201);

    // Only the GOOD row has 消费 as its note, because the oversized rows' notes come from their
    // truncated type.
    QCOMPARE(book.scalar(QStringLiteral("select 我的支出 from home_sz where 我的备注='消费'")).toDouble(), 28.16);
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_sz where 我的日期 like '999/%'")).toInt(), 0);
    // Casting to blob makes length() count UTF-8 bytes, so this is the stored size of the note,
    // counterparty and goods texts.
    const qint64 texts = book.scalar(QStringLiteral("select (select sum(length(cast(我的备注 as blob))) from home_sz)"
                                                    " + (select sum(length(cast(交易对方 as blob))"
                                                    " + length(cast(商品 as blob))) from home_bill_origins)"))
                             .toLongLong();
    const qint64 grown = QFileInfo(book.path()).size() - before;
    qInfo("the bill's texts in the book: %lld bytes; the book grew by %lld bytes for 201 entries", texts, grown);
    // No more characters than the bill's allowance, of three bytes each in UTF-8.
    QVERIFY(texts <= 3 * (BillTextLimits::BillCharsAhead + 203 * BillTextLimits::BillCharsPerRow));
    // The book's own indexes keep the note a second time.
    QVERIFY2(grown < 201 * 4096, qPrintable(QString::number(grown)));
}

// Two imports of one bill at once, from two windows or a window and a script: both planned the
// rows as new, the first stored them. The second must say what happened, store nothing and
// double nothing.
void TestBillImport::losingImportOfTheSameBillSaysSo()
{
    TestBook book(m_dir.filePath(QStringLiteral("twice")));
    QVERIFY(BillFiles::writeFile(file(QStringLiteral("twice.csv")), BillFiles::alipayCsv(alipayMonth())));
    // Both plans are made before either import, so each sees all three rows as new, as two windows
    // would.
    const BillPlan first = planFor(book.book(), file(QStringLiteral("twice.csv")));
    const BillPlan second = planFor(book.book(), file(QStringLiteral("twice.csv")));
    QCOMPARE(BillImport(book.book()).run(first), 3);
    const QStringList stored = bookDump(book.path());

    QStringList told;
    // The reporter collects every reported message; the empty reporter set after the call removes
    // it again.
    ProblemReport::setReporter([&](const QString &message) { told.append(message); });
    const std::optional<int> made = BillImport(book.book()).run(second);
    ProblemReport::setReporter({});
    // The second run fails as a whole: the book stays as the first run left it, and exactly one
    // message names the book, row 26, and the fact that no entry was doubled.
    QCOMPARE(made, std::nullopt);
    QCOMPARE(bookDump(book.path()), stored);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("正同时被另一次导入存入账本")) && told.first().contains(book.path())
                 && told.first().contains(QStringLiteral("第 26 行"))
                 && told.first().contains(QStringLiteral("没有重复的记录")),
             qPrintable(told.first()));
}

QTEST_GUILESS_MAIN(TestBillImport)
#include "TestBillImport.moc"
