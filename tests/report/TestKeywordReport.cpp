/*
 * Builds a book in a temporary home with four entries in May 2012 and writes keyword reports about
 * it through StatisticsQueries and KeywordReport. Each page is read back from disk and decoded
 * from GBK. The first page is compared byte for byte with a stored expected file. Other cases pick
 * rows out of the page with one regular expression and compare date label, amount, bar width and
 * note. Every call to Fixture::page overwrites last, so checks on path, error and total always
 * refer to the most recent report.
 */
#include "TempHome.h"
#include "TestBook.h"
#include "platform/GbkCodec.h"
#include "report/KeywordReport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

using Display = KeywordReport::Display;
using Field = StatisticsQueries::Field;

QString expected(const QString &name)
{
    // The expected page is stored as UTF-8. A missing file yields text that cannot equal any page,
    // so the comparison fails and shows the file name.
    QFile file(QStringLiteral(KELVOR_REPORT_DATA) + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("missing ") + name;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // Returns empty when the file cannot be opened, so a page that was never written compares as
    // empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rows of a keyword page: "label|amount|bar width|note".
QStringList rowsOf(const QString &page)
{
    // Static, so the expression is compiled once. The amount colour may be either of two values
    // and the bar image pic7 or pic8, so both row styles match. Lazy groups stop at each cell's
    // closing tag, and the tabs and CRLFs must match the page layout exactly.
    static const QRegularExpression row(
        QStringLiteral("<td><font face=\"Arial\">(.*?)</font></td>\\r\\n\\t\\t<td><font color=\"#(?:3399FF|EC0000)\" "
                       "face=\"Arial\">(.*?)</font></td>"
                       "\\r\\n\\t\\t<td><img border=\"0\" src=\"pic[78].gif\" width=\"(.*?)\" "
                       "height=\"12\"></td>\\r\\n\\t\\t<td>(.*?)</td>"));
    QStringList rows;
    auto matches = row.globalMatch(page);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        rows.append(QStringList{match.captured(1), match.captured(2), match.captured(3), match.captured(4)}.join(u'|'));
    }
    return rows;
}

struct Fixture
{
    // Members are built in declaration order. home therefore exists before book uses its data dir,
    // and book exists before queries and report are built from it.
    Fixture() : book(home.dataDir())
    {
        // Three expense notes and one income note, with the keyword used most often in two expense
        // notes and the income note. The "<b>" in the first note checks escaping in the page.
        add(EntryKind::Expense, 12.5, 3, QStringLiteral("早饭<b>"), QStringLiteral("妈妈"));
        add(EntryKind::Income, 100, 4, QStringLiteral("饭钱"), QStringLiteral("爸爸"));
        add(EntryKind::Expense, 2500, 5, QStringLiteral("年夜饭"), QStringLiteral("爸爸"));
        add(EntryKind::Expense, 30, 6, QStringLiteral("水果"), QStringLiteral("妈妈"));
    }

    void add(EntryKind kind, double amount, int day, const QString &note, const QString &person)
    {
        book.add(kind, amount, QDateTime(QDate(2012, 5, day), QTime(9, 0)), note, person);
    }

    // The page for the keyword as typed, as written.
    QString page(const QString &keyword, Display display = Display::Single, bool income = false,
                 Field field = Field::Note)
    {
        // The result is kept before the page is read back, so the test can inspect this call's
        // path, error and total.
        last = report.write({field, display, income, keyword});
        return GbkCodec::decode(bytesOf(last.page.path));
    }

    TempHome home;
    TestBook book;
    StatisticsQueries queries{book.book()};
    KeywordReport report{ReportDirectory(book.app()), queries};
    KeywordReport::Result last;
};

} // namespace

class TestKeywordReport : public QObject
{
    Q_OBJECT
private slots:
    void pageAsWritten();
    void groupedRowsAndTypes();
    void keywordIsSearchedAsText();
    void pageThatCannotBeWritten();
};

void TestKeywordReport::pageAsWritten()
{
    Fixture f;
    // An income entry whose note holds the keyword is left out of an expense query.
    const QString page = f.page(QStringLiteral("饭"));
    QVERIFY(f.last.page.written());
    // Total 2512.5 is 12.5 + 2500, the two expense notes that contain the keyword.
    QCOMPARE(f.last.page.path, f.book.app().reportDir() + QStringLiteral("tongji5.htm"));
    QCOMPARE(bytesOf(f.last.page.path), GbkCodec::encode(expected(QStringLiteral("keyword.htm"))));
    QCOMPARE(f.last.total, 2512.5);

    // Spaces of both widths are not looked for.
    QCOMPARE(rowsOf(f.page(QStringLiteral("年 夜\u3000饭"))),
             QStringList{QStringLiteral("2012年05月05日|2500|71.43%|年夜饭")});
    // Removes ASCII and ideographic spaces both inside and around the keyword but keeps the quote.
    QCOMPARE(KeywordReport::searchedKeyword(QStringLiteral(" 年 夜\u3000饭' ")), QStringLiteral("年夜饭'"));
    // No note contains the quote, so no row is found and the total falls to 0.
    QCOMPARE(rowsOf(f.page(QStringLiteral("年夜饭'"))), QStringList());
    QCOMPARE(f.last.total, 0.0);
}

void TestKeywordReport::groupedRowsAndTypes()
{
    Fixture f;
    f.add(EntryKind::Expense, 7.25, 5, QStringLiteral("午饭"), QStringLiteral("自己"));
    f.add(EntryKind::Expense, 40, 20, QStringLiteral("晚饭"), QStringLiteral("自己"));
    // ByDay sums the entries of one date: on the 5th, 2500 + 7.25 = 2507.25. The note column shows
    // the keyword rather than an entry's note.
    QCOMPARE(rowsOf(f.page(QStringLiteral("饭"), Display::ByDay)),
             QStringList({QStringLiteral("2012年05月03日|12.5|0.36%|关键词 (饭)"),
                          QStringLiteral("2012年05月05日|2507.25|71.49%|关键词 (饭)"),
                          QStringLiteral("2012年05月20日|40|1.14%|关键词 (饭)")}));
    // Month and year both sum 12.5 + 2507.25 + 40 = 2559.75.
    QCOMPARE(rowsOf(f.page(QStringLiteral("饭"), Display::ByMonth)),
             QStringList{QStringLiteral("2012年05月|2559.75|71.92%|关键词 (饭)")});
    QCOMPARE(rowsOf(f.page(QStringLiteral("饭"), Display::ByYear)),
             QStringList{QStringLiteral("2012年|2559.75|71.92%|关键词 (饭)")});
    QCOMPARE(f.last.total, 2559.75);

    // Income by month: a month whose matching entries hold only expense is left out.
    f.add(EntryKind::Expense, 9, 1, QStringLiteral("饭"), QStringLiteral("自己"));
    // Added through the book directly, without a person, in April, a month whose matching entries
    // are all expense.
    f.book.add(EntryKind::Expense, 15, QDateTime(QDate(2012, 4, 2), QTime(9, 0)), QStringLiteral("饭"));
    const QString incomePage = f.page(QStringLiteral("饭"), Display::ByMonth, true);
    // Only the 100 income entry remains, giving one May row and no April row.
    QCOMPARE(rowsOf(incomePage), QStringList{QStringLiteral("2012年05月|100|9.09%|关键词 (饭)")});
    QVERIFY(incomePage.contains(QStringLiteral(
        "收入<img border=\"0\" src=\"pic5.gif\" width=\"16\" height=\"16\"><br><font face=\"Arial\">Income</font>")));
    QCOMPARE(f.last.total, 100.0);

    // By person: the people's entries.
    QCOMPARE(rowsOf(f.page(QStringLiteral("妈"), Display::Single, false, Field::Person)),
             QStringList({QStringLiteral("2012年05月03日|12.5|1.21%|早饭&lt;b&gt;"),
                          QStringLiteral("2012年05月06日|30|2.91%|水果")}));
}

void TestKeywordReport::keywordIsSearchedAsText()
{
    Fixture f;
    f.add(EntryKind::Expense, 5, 7, QStringLiteral("打折50%"), QStringLiteral("自己"));
    f.add(EntryKind::Expense, 6, 7, QStringLiteral("打折500"), QStringLiteral("自己"));
    f.add(EntryKind::Expense, 8, 8, QStringLiteral("a_b"), QStringLiteral("自己"));
    f.add(EntryKind::Expense, 9, 8, QStringLiteral("axb"), QStringLiteral("自己"));
    f.add(EntryKind::Expense, 11, 8, QStringLiteral("x'or'1'='1"), QStringLiteral("自己"));
    // "%" is matched literally: "打折50%" is found and "打折500" is not.
    QCOMPARE(rowsOf(f.page(QStringLiteral("50%"))).size(), 1);
    // "_" is matched literally, so "axb" is not found.
    QCOMPARE(rowsOf(f.page(QStringLiteral("a_b"))), QStringList{QStringLiteral("2012年05月08日|8|0.79%|a_b")});
    // Quotes in the keyword are searched as plain text, and the page writes them as "&#39;".
    QCOMPARE(rowsOf(f.page(QStringLiteral("'or'1'='1"))),
             QStringList{QStringLiteral("2012年05月08日|11|1.09%|x&#39;or&#39;1&#39;=&#39;1")});
    // An empty keyword finds every expense entry.
    QCOMPARE(rowsOf(f.page(QString())).size(), 3 + 5);
}

void TestKeywordReport::pageThatCannotBeWritten()
{
    Fixture f;
    // A file where the report directory should be.
    QFile blocker(f.book.app().reportDir().chopped(1));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.page(QStringLiteral("饭"));
    QVERIFY(!f.last.page.written());
    // The error message names the path under the data dir's Html folder that could not be written.
    QVERIFY(f.last.page.error.startsWith(QStringLiteral("报表页面无法写入: ") + f.home.dataDir()
                                         + QStringLiteral("/Html")));
}

QTEST_GUILESS_MAIN(TestKeywordReport)
#include "TestKeywordReport.moc"
