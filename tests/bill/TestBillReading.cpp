/*
 * Checks BillReader::read end to end on files written by the BillFiles helpers. It covers Alipay
 * and WeChat Pay CSV layouts and encodings, WeChat XLSX workbooks and line-end variants, along
 * with files that are not bills, too large or too long, and unmatched quotes. It also covers
 * overlong texts, cancellation through BillReadControl, and BillValues parsing of amounts and
 * times. Each data function writes its files into the QTemporaryDir held by the test object and
 * hands their paths to its test slot. The slot reads them and checks the result's outcome,
 * message, line numbers and row texts.
 */
#include "BillFiles.h"
#include "bill/BillReadControl.h"
#include "bill/BillReader.h"
#include "bill/BillRowCollector.h"
#include "bill/BillTextLimits.h"
#include "bill/BillValues.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using BillFiles::Line;

namespace {

// Markup, quotes, a comma and SQL in the goods: read as text, exactly.
const QString AwkwardGoods = QStringLiteral("<b>\"双人餐\", 含饮料</b>'); DROP TABLE home_sz;--");

// Three rows: a purchase, money received and a neutral transfer. The WeChat rows put ¥ before
// amounts and use "/" as the neutral direction, while Alipay uses 不计收支. The second amount has a
// thousands comma, so its cell must be quoted in CSV.
QList<Line> sampleLines(bool weChat)
{
    // Alipay amounts carry no yuan sign, so yuan is empty for them.
    const QString yuan = weChat ? QStringLiteral("¥") : QString();
    return {
        {QStringLiteral("2024-01-05 09:03:12"), weChat ? QStringLiteral("商户消费") : QStringLiteral("餐饮美食"),
         QStringLiteral("肯德基"), AwkwardGoods, QStringLiteral("支出"), yuan + QStringLiteral("28.16"),
         weChat ? QStringLiteral("支付成功") : QStringLiteral("交易成功"), QStringLiteral("2024010522001412341234"),
         QStringLiteral("T2024010500001")},
        {QStringLiteral("2024-01-06 18:00:00"), weChat ? QStringLiteral("转账") : QStringLiteral("转账红包"),
         QStringLiteral("妈妈"), QStringLiteral("生活费"), QStringLiteral("收入"), yuan + QStringLiteral("1,234.56"),
         weChat ? QStringLiteral("已收钱") : QStringLiteral("交易成功"), QStringLiteral("2024010622001499990000"),
         QString()},
        {QStringLiteral("2024-01-07 08:00:00"), weChat ? QStringLiteral("零钱充值") : QStringLiteral("投资理财"),
         QStringLiteral("余额宝"), QStringLiteral("转入"), weChat ? QStringLiteral("/") : QStringLiteral("不计收支"),
         yuan + QStringLiteral("500.00"), QStringLiteral("交易成功"), QStringLiteral("2024010722001400001111"),
         QString()},
    };
}

// Eight plain WeChat Pay rows, the n-th bought at shop n for n yuan; in the CSV export the first
// is on line 18.
QList<Line> eightRows()
{
    // Rows of six fields only; the date form 2024-01-0%1 holds for n up to 9, and the last row's
    // amount is ¥8.00.
    QList<Line> lines;
    for (int n = 1; n <= 8; ++n)
        lines.append({QStringLiteral("2024-01-0%1 12:00:00").arg(n), QStringLiteral("商户消费"),
                      QStringLiteral("店%1").arg(n), QStringLiteral("货%1").arg(n), QStringLiteral("支出"),
                      QStringLiteral("¥%1.00").arg(n)});
    return lines;
}

// The characters of every text of the rows.
qint64 textOf(const QList<BillRow> &rows)
{
    // Adds up the sizes of the twelve text fields listed below, for comparison with the bill's
    // text allowance.
    qint64 chars = 0;
    for (const BillRow &row : rows) {
        for (const QString *text :
             {&row.time, &row.direction, &row.amount, &row.category, &row.counterparty, &row.account, &row.goods,
              &row.method, &row.status, &row.orderNumber, &row.merchantOrderNumber, &row.remark})
            chars += text->size();
    }
    return chars;
}

} // namespace

class TestBillReading : public QObject
{
    Q_OBJECT
private slots:
    void readsEveryLayout_data();
    void readsEveryLayout();
    void refusesWhatIsNoBill_data();
    void refusesWhatIsNoBill();
    void refusesTooLargeAndTooLongFiles();
    void quoteThatTakesInRowsIsRefused_data();
    void quoteThatTakesInRowsIsRefused();
    void longTextsAreCutAndMarked_data();
    void longTextsAreCutAndMarked();
    void stopsWhenCancelled();
    void amountsAndTimes_data();
    void amountsAndTimes();

private:
    // Every file name resolves inside m_dir, which QTemporaryDir removes with the test object.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestBillReading::readsEveryLayout_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("weChat");
    // The bill line of the first data row depends on the layout, e.g. 26 for the current Alipay
    // CSV and 3 for the older one.
    QTest::addColumn<int>("firstLine"); // where the first data row is, counted from 1

    const QList<Line> alipay = sampleLines(false);
    const QList<Line> weChat = sampleLines(true);
    // Every layout gets the same three sample rows, so readsEveryLayout can compare fields without
    // caring which file it reads.
    QVERIFY(BillFiles::writeFile(path(QStringLiteral("alipay.csv")), BillFiles::alipayCsv(alipay)));
    QVERIFY(BillFiles::writeFile(path(QStringLiteral("alipay18030.csv")), BillFiles::alipayCsv(alipay, true)));
    QVERIFY(BillFiles::writeFile(path(QStringLiteral("alipay-old.csv")), BillFiles::alipayOldCsv(alipay)));
    QVERIFY(BillFiles::writeFile(path(QStringLiteral("wechat.csv")), BillFiles::weChatCsv(weChat)));
    QVERIFY(BillFiles::writeFile(path(QStringLiteral("wechat-nobom.csv")), BillFiles::weChatCsv(weChat, false)));
    QVERIFY(BillFiles::writeWeChatXlsx(path(QStringLiteral("wechat.xlsx")), weChat));
    QVERIFY(BillFiles::writeWeChatXlsx(path(QStringLiteral("wechat18.xlsx")), weChat, 18));
    // Lines ended by CR alone, as old Mac programs save them.
    QVERIFY(BillFiles::writeFile(path(QStringLiteral("alipay-cr.csv")),
                                 BillFiles::alipayCsv(alipay).replace("\r\n", "\r")));
    QVERIFY(
        BillFiles::writeFile(path(QStringLiteral("wechat-cr.csv")), BillFiles::weChatCsv(weChat).replace('\n', '\r')));

    QTest::newRow("Alipay, GBK") << path(QStringLiteral("alipay.csv")) << false << 26;
    QTest::newRow("Alipay, GB18030") << path(QStringLiteral("alipay18030.csv")) << false << 26;
    QTest::newRow("Alipay, older layout") << path(QStringLiteral("alipay-old.csv")) << false << 3;
    QTest::newRow("WeChat CSV") << path(QStringLiteral("wechat.csv")) << true << 18;
    QTest::newRow("WeChat CSV without mark") << path(QStringLiteral("wechat-nobom.csv")) << true << 18;
    QTest::newRow("Alipay, CR line ends") << path(QStringLiteral("alipay-cr.csv")) << false << 26;
    QTest::newRow("WeChat CSV, CR line ends") << path(QStringLiteral("wechat-cr.csv")) << true << 18;
    QTest::newRow("WeChat XLSX") << path(QStringLiteral("wechat.xlsx")) << true << 18;
    // With the header moved to row 18, the first data row is on 19 instead of 18.
    QTest::newRow("WeChat XLSX, header on 18") << path(QStringLiteral("wechat18.xlsx")) << true << 19;
}

void TestBillReading::readsEveryLayout()
{
    QFETCH(QString, file);
    QFETCH(bool, weChat);
    QFETCH(int, firstLine);
    // Read without a control, so neither progress nor cancellation is involved.
    const BillReadResult result = BillReader::read(file);
    QVERIFY2(result.isRead(), qPrintable(result.message));
    QCOMPARE(result.source, weChat ? BillSource::WeChat : BillSource::Alipay);
    // The older Alipay layout's summary after the data is no row.
    QCOMPARE(result.rows.size(), 3);

    const QList<Line> lines = sampleLines(weChat);
    for (int i = 0; i < lines.size(); ++i) {
        const BillRow &row = result.rows.at(i);
        const Line &line = lines.at(i);
        QCOMPARE(row.line, firstLine + i);
        QCOMPARE(row.time, line.time);
        QCOMPARE(row.category, line.category);
        QCOMPARE(row.counterparty, line.counterparty);
        QCOMPARE(row.goods, line.goods);
        // The older Alipay layout reports the neutral direction as 其他, so only that tag expects
        // another direction text.
        const bool older = QTest::currentDataTag() == QByteArray("Alipay, older layout");
        QCOMPARE(row.direction,
                 older && line.direction == QStringLiteral("不计收支") ? QStringLiteral("其他") : line.direction);
        QCOMPARE(row.amount, line.amount);
        QCOMPARE(row.status, line.status);
        // The blanks and the tab after the order numbers are gone.
        QCOMPARE(row.orderNumber, line.order);
        QCOMPARE(row.merchantOrderNumber, line.merchantOrder);
    }
}

void TestBillReading::refusesWhatIsNoBill_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("says");

    // The write result is ignored here; a file that failed to be written would still be refused,
    // as the missing-file row shows.
    const auto write = [this](const QString &name, const QByteArray &bytes) {
        BillFiles::writeFile(path(name), bytes);
        return path(name);
    };
    // 300 KiB of random bytes from a fixed seed, so every run writes the same file.
    QByteArray binary(300 * 1024, '\0');
    QRandomGenerator random(7);
    for (char &byte : binary)
        byte = char(random.bounded(256));
    // Half an XLSX: the archive is cut off.
    QVERIFY(BillFiles::writeWeChatXlsx(path(QStringLiteral("whole.xlsx")), sampleLines(true)));
    QFile whole(path(QStringLiteral("whole.xlsx")));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // The first half of a valid workbook, so the archive starts correctly but ends early.
    const QByteArray cut = whole.readAll().left(int(whole.size() / 2));

    QTest::newRow("empty") << write(QStringLiteral("empty.csv"), QByteArray()) << QStringLiteral("是空的");
    QTest::newRow("another program's CSV")
        << write(QStringLiteral("bank.csv"), QStringLiteral("日期,摘要,金额\n2024-01-05,工资,100\n").toUtf8())
        << QStringLiteral("没有找到");
    QTest::newRow("binary") << write(QStringLiteral("random.bin"), binary) << QStringLiteral("没有找到");
    QTest::newRow("damaged XLSX") << write(QStringLiteral("cut.xlsx"), cut) << QStringLiteral("不是完好的 XLSX");
    // The ZIP local file header signature followed by junk: it opens like an archive but holds no
    // workbook.
    QTest::newRow("ZIP without a workbook")
        << write(QStringLiteral("junk.xlsx"), QByteArrayLiteral("PK\x03\x04") + QByteArray(100, 'x'))
        << QStringLiteral("不是完好的 XLSX");
    // nowhere.csv is never written, so the path does not exist.
    QTest::newRow("missing") << path(QStringLiteral("nowhere.csv")) << QStringLiteral("文件不存在");
}

void TestBillReading::refusesWhatIsNoBill()
{
    QFETCH(QString, file);
    QFETCH(QString, says);
    const BillReadResult result = BillReader::read(file);
    QCOMPARE(result.outcome, BillReadResult::Outcome::Failed);
    QVERIFY(result.rows.isEmpty());
    // Every refusal quotes the file's path between Chinese quotation marks, together with the
    // cause.
    QVERIFY2(result.message.contains(QStringLiteral("“") + file + QStringLiteral("”")), qPrintable(result.message));
    QVERIFY2(result.message.contains(says), qPrintable(result.message));
}

void TestBillReading::refusesTooLargeAndTooLongFiles()
{
    QFile large(path(QStringLiteral("large.csv")));
    QVERIFY(large.open(QIODevice::WriteOnly));
    // Resizing makes the file one byte over MaxFileBytes without writing content, so the size
    // alone must refuse it.
    QVERIFY(large.resize(BillReader::MaxFileBytes + 1));
    large.close();
    BillReadResult result = BillReader::read(large.fileName());
    QCOMPARE(result.outcome, BillReadResult::Outcome::Failed);
    QVERIFY2(result.message.contains(QStringLiteral("超过了账单文件的上限")), qPrintable(result.message));

    // One row more than a bill may have, in few bytes.
    QList<Line> lines(BillRowCollector::MaxRows + 1,
                      {QStringLiteral("2024-01-05 09:03:12"), QStringLiteral("商户消费"), QStringLiteral("店"),
                       QStringLiteral("货"), QStringLiteral("支出"), QStringLiteral("1")});
    QVERIFY(BillFiles::writeFile(path(QStringLiteral("long.csv")), BillFiles::weChatCsv(lines)));
    result = BillReader::read(path(QStringLiteral("long.csv")));
    QCOMPARE(result.outcome, BillReadResult::Outcome::Failed);
    QVERIFY2(result.message.contains(QStringLiteral("超过 100000 行")), qPrintable(result.message));
    // A bill with too many rows is refused whole; none of its rows come back.
    QVERIFY(result.rows.isEmpty());
}

void TestBillReading::quoteThatTakesInRowsIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lastLine"); // the line of the last row read; 0: the file is refused
    QTest::addColumn<QString>("says");

    const auto withGoods = [](int row, const QString &goods) {
        QList<Line> lines = eightRows();
        lines[row - 1].goods = goods;
        return lines;
    };
    // The third row's goods open a quote; the bill writer quotes no such cell, so it is put in
    // by hand.
    const QByteArray open = BillFiles::weChatCsv(withGoods(3, QStringLiteral("OPEN"))).replace("OPEN", "\"牛肉面");
    QTest::newRow("never closed") << open << 0 << QStringLiteral("第 20 行有一个没有配对的引号（\"），从第 21 行起");
    QTest::newRow("never closed, CR line ends") << QByteArray(open).replace('\n', '\r') << 0
                                                << QStringLiteral("第 20 行有一个没有配对的引号（\"），从第 21 行起");
    QTest::newRow("never closed, CR LF line ends")
        << QByteArray(open).replace("\n", "\r\n") << 0
        << QStringLiteral("第 20 行有一个没有配对的引号（\"），从第 21 行起");
    // The sixth row's amount is quoted ("¥1,234.56"): its first quote closes the open one.
    QList<Line> closedLater = withGoods(3, QStringLiteral("OPEN"));
    // The sixth row's amount cell is quoted because of its comma, and its opening quote ends the
    // stray one, taking rows 21 to 22 into one cell.
    closedLater[5].amount = QStringLiteral("¥1,234.56");
    QTest::newRow("closed rows later") << BillFiles::weChatCsv(closedLater).replace("OPEN", "\"牛肉面") << 0
                                       << QStringLiteral("第 20 行");
    QTest::newRow("opened before the header") << BillFiles::weChatCsv(eightRows()).replace("共8笔记录,", "\"共8笔记录,")
                                              << 0 << QStringLiteral("第 7 行有一个没有配对的引号（\"），从第 17 行起");
    // What a quote may take in without loss: a cell of two lines, and the rest of the last line.
    QTest::newRow("a cell of two lines") << BillFiles::weChatCsv(withGoods(3, QStringLiteral("双人餐\n含饮料"))) << 26
                                         << QString();
    QByteArray openAtTheEnd = BillFiles::weChatCsv(eightRows());
    openAtTheEnd.chop(2); // the last row's remark "/" and its line break
    QTest::newRow("open in the last row's last cell") << openAtTheEnd + "\"/\n" << 25 << QString();
}

// A quote opened and not closed must not make rows vanish into one cell: either every row is
// read, or the file is refused naming the line of the quote and the first row it took in.
void TestBillReading::quoteThatTakesInRowsIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lastLine);
    QFETCH(QString, says);
    const QString file = path(QStringLiteral("quote.csv"));
    QVERIFY(BillFiles::writeFile(file, bytes));
    const BillReadResult result = BillReader::read(file);
    // A lastLine of 0 marks a refused file: no rows, and a message with the path and the lines
    // involved.
    if (lastLine == 0) {
        QCOMPARE(result.outcome, BillReadResult::Outcome::Failed);
        QVERIFY(result.rows.isEmpty());
        QVERIFY2(result.message.contains(QStringLiteral("“") + file + QStringLiteral("”")), qPrintable(result.message));
        QVERIFY2(result.message.contains(says), qPrintable(result.message));
        return;
    }
    QVERIFY2(result.isRead(), qPrintable(result.message));
    QCOMPARE(result.rows.size(), 8);
    QCOMPARE(result.rows.last().line, lastLine);
    // The last amount being ¥8.00 shows that the eighth row came through whole.
    QCOMPARE(result.rows.last().amount, QStringLiteral("¥8.00"));
}

void TestBillReading::longTextsAreCutAndMarked_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("length"); // of the long text

    // The same long text in three columns of every row: in a workbook it is one shared string.
    const auto longRows = [](int rows, int length) {
        const QString text(length, u'长');
        QList<Line> lines;
        for (int n = 0; n < rows; ++n) {
            lines.append({QStringLiteral("2024-01-05 12:00:00"), text, text, text, QStringLiteral("支出"),
                          QStringLiteral("¥1.00"), QStringLiteral("支付成功"), QStringLiteral("W%1").arg(n)});
        }
        return lines;
    };
    const QString sheet = path(QStringLiteral("long.xlsx"));
    const QString csv = path(QStringLiteral("long.csv"));
    // 1 << 20 is 1,048,576 characters per text, in each of 200 rows.
    QVERIFY(BillFiles::writeWeChatXlsx(sheet, longRows(200, 1 << 20)));
    QVERIFY(BillFiles::writeFile(csv, BillFiles::weChatCsv(longRows(40, 20000))));
    QTest::newRow("workbook, 200 rows of one 1 MB string") << sheet << 200 << (1 << 20);
    QTest::newRow("CSV, 40 rows of 20,000 characters") << csv << 40 << 20000;
    // Rows just under the limits: nothing is cut until the bill's allowance runs out.
    const QString under = path(QStringLiteral("under.csv"));
    // Texts exactly NoteChars long, the size the category may keep, so nothing should be cut.
    QVERIFY(BillFiles::writeFile(under, BillFiles::weChatCsv(longRows(3, BillTextLimits::NoteChars))));
    QTest::newRow("CSV, texts just under the limits") << under << 3 << BillTextLimits::NoteChars;
}

void TestBillReading::longTextsAreCutAndMarked()
{
    QFETCH(QString, file);
    QFETCH(int, rows);
    QFETCH(int, length);
    const BillReadResult result = BillReader::read(file);
    QVERIFY2(result.isRead(), qPrintable(result.message));
    QCOMPARE(result.rows.size(), rows);
    // The whole bill keeps no more than its allowance, however long its texts.
    QVERIFY(textOf(result.rows)
            <= BillTextLimits::BillCharsAhead + qint64(rows) * BillTextLimits::BillCharsPerRow + 12 * rows);
    for (const BillRow &row : result.rows) {
        // What the import needs is never cut.
        QCOMPARE(row.time, QStringLiteral("2024-01-05 12:00:00"));
        QCOMPARE(row.amount, QStringLiteral("¥1.00"));
        QVERIFY(row.category.size() <= BillTextLimits::NoteChars);
        QVERIFY(row.counterparty.size() <= BillTextLimits::NameChars);
        QVERIFY(row.goods.size() <= BillTextLimits::NameChars);
    }
    const BillRow &first = result.rows.first();
    // At or under NoteChars the goods come back whole and no column is marked as shortened.
    if (length <= BillTextLimits::NoteChars) {
        QCOMPARE(first.goods, QString(length, u'长'));
        QVERIFY(first.shortened.isEmpty());
        return;
    }
    // The first rows spend what the bill has ahead: their texts are cut at the column's limit.
    QCOMPARE(first.category, QString(BillTextLimits::NoteChars - 1, u'长') + QChar(0x2026));
    QCOMPARE(first.counterparty, QString(BillTextLimits::NameChars - 1, u'长') + QChar(0x2026));
    QCOMPARE(first.shortened,
             QStringList({QStringLiteral("分类"), QStringLiteral("交易对方"), QStringLiteral("商品")}));
    // By the last row the bill's allowance is spent, so its goods are still marked as shortened.
    QVERIFY(result.rows.last().shortened.contains(QStringLiteral("商品")));
}

void TestBillReading::stopsWhenCancelled()
{
    QVERIFY(BillFiles::writeFile(path(QStringLiteral("cancel.csv")), BillFiles::weChatCsv(sampleLines(true))));
    QVERIFY(BillFiles::writeWeChatXlsx(path(QStringLiteral("cancel.xlsx")), sampleLines(true)));
    for (const QString &name : {QStringLiteral("cancel.csv"), QStringLiteral("cancel.xlsx")}) {
        // The flag is set before reading starts, so the reader must stop and give back no rows.
        std::atomic_bool cancelled{true};
        QList<int> progress;
        // The control holds the progress callback and a pointer to the flag, which the reader
        // consults while reading.
        BillReadControl control([&](int percent) { progress.append(percent); }, &cancelled);
        const BillReadResult result = BillReader::read(path(name), control);
        QCOMPARE(result.outcome, BillReadResult::Outcome::Cancelled);
        QVERIFY(result.rows.isEmpty());

        // Both controls append to the same progress list, so its last entry comes from the read
        // that finished.
        cancelled = false;
        BillReadControl going([&](int percent) { progress.append(percent); }, &cancelled);
        QVERIFY(BillReader::read(path(name), going).isRead());
        // A finished read reports 100 percent last, for both the CSV and the XLSX file.
        QCOMPARE(progress.last(), 100);
    }
}

void TestBillReading::amountsAndTimes_data()
{
    QTest::addColumn<QString>("text");
    // An amount or a moment is left out of a row by giving -1 or an invalid QDateTime.
    QTest::addColumn<qint64>("cents"); // -1: no amount
    QTest::addColumn<QDateTime>("moment"); // invalid: no moment

    const QDateTime none;
    QTest::newRow("plain") << QStringLiteral("28.16") << qint64(2816) << none;
    QTest::newRow("half-width yuan") << QStringLiteral("¥28.16") << qint64(2816) << none;
    QTest::newRow("full-width yuan, thousands") << QStringLiteral("￥1,234.56") << qint64(123456) << none;
    QTest::newRow("whole") << QStringLiteral("100") << qint64(10000) << none;
    QTest::newRow("words") << QStringLiteral("二十元") << qint64(-1) << none;
    QTest::newRow("exponent") << QStringLiteral("1e5") << qint64(-1) << none;
    QTest::newRow("empty") << QString() << qint64(-1) << none;
    QTest::newRow("time") << QStringLiteral("2024-01-05 09:03:12") << qint64(-1)
                          << QDateTime(QDate(2024, 1, 5), QTime(9, 3, 12));
    QTest::newRow("time, short form") << QStringLiteral("2024/1/5 9:03") << qint64(-1)
                                      << QDateTime(QDate(2024, 1, 5), QTime(9, 3));
    // The same text reads both as an amount and as a spreadsheet day, whose half day is noon.
    QTest::newRow("spreadsheet day") << QStringLiteral("45296.5") << qint64(4529650)
                                     << QDateTime(QDate(2024, 1, 5), QTime(12, 0));
    // Day and hour that do not exist give no moment, rather than a moment rolled over into the
    // next period.
    QTest::newRow("30 February") << QStringLiteral("2024-02-30 10:00:00") << qint64(-1) << none;
    QTest::newRow("25 o'clock") << QStringLiteral("2024-02-03 25:00:00") << qint64(-1) << none;
}

void TestBillReading::amountsAndTimes()
{
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    QFETCH(QDateTime, moment);
    const auto amount = BillValues::amount(text);
    // amount returns an optional, so a text it cannot read is compared as -1.
    QCOMPARE(amount ? BillValues::cents(*amount) : qint64(-1), cents);
    // A text that is no time gives an empty optional, compared as an invalid QDateTime.
    QCOMPARE(BillValues::moment(text).value_or(QDateTime()), moment);
}

// As above, the moc include is needed for the Q_OBJECT class in this .cpp.
QTEST_GUILESS_MAIN(TestBillReading)
#include "TestBillReading.moc"
