/*
 * Tests KeywordQuery on its own, without the statistics window. It checks the form, the keyword
 * lists, the exact page written, rows grouped by day, month and year, and that the keyword is
 * matched as plain text. The fixture fills a four-entry book, counts notes and people, and fills
 * the keyword lists. run sets the display mode, types the keyword, clicks the run button and reads
 * tongji5.htm back. A page is compared whole against a stored file, or cut by rowsOf into rows of
 * date label, amount, bar width and note.
 */
#include "FakeWebView.h"
#include "FixedClock.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"
#include "platform/GbkCodec.h"
#include "store/UsageCounters.h"
#include "ui/stats/KeywordQuery.h"
#include "ui/stats/ReportPrintWindow.h"
#include "ui/stats/StatisticsState.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Reads a stored page as UTF-8 from the KELVOR_REPORT_DATA directory. A missing file yields a text
// naming it, which then fails the comparison.
QString expected(const QString &name)
{
    QFile file(QStringLiteral(KELVOR_REPORT_DATA) + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("missing ") + name;
}

QString written(const QString &path)
{
    QFile file(path);
    // The written page is decoded from GBK before it is compared with UTF-8 text.
    return file.open(QIODevice::ReadOnly) ? GbkCodec::decode(file.readAll()) : QStringLiteral("missing ") + path;
}

ReportPrintWindow *printWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<ReportPrintWindow *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// The rows of a keyword page: "label|amount|bar width|note".
QStringList rowsOf(const QString &page)
{
    // One row is four cells: the label, the amount in either of two colours, a bar image pic7 or
    // pic8 with its width, and the note. The CRLF and tab layout must match the writer exactly.
    // The lazy groups keep each match inside one row.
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
    Fixture() : clock(QDateTime(QDate(2012, 5, 9), QTime(10, 0))), book(home.dataDir())
    {
        // The HTML directory is pointed at the report directory before the query is built.
        book.app().htmlDir = book.app().reportDir();
        add(EntryKind::Expense, 12.5, 3, QStringLiteral("早饭<b>"), QStringLiteral("妈妈"));
        add(EntryKind::Income, 100, 4, QStringLiteral("饭钱"), QStringLiteral("爸爸"));
        add(EntryKind::Expense, 2500, 5, QStringLiteral("年夜饭"), QStringLiteral("爸爸"));
        add(EntryKind::Expense, 30, 6, QStringLiteral("水果"), QStringLiteral("妈妈"));
        query = std::make_unique<KeywordQuery>(book.app(), book.book(), state);
        // The lists are filled here, as the window would fill them, before any test reads them.
        query->fillKeywords(false);
    }
    ~Fixture()
    {
        if (ReportPrintWindow *window = printWindow())
            delete window;
    }

    void add(EntryKind kind, double amount, int day, const QString &note, const QString &person)
    {
        const QDateTime when(QDate(2012, 5, day), QTime(9, 0));
        book.add(kind, amount, when, note, person);
        UsageCounters counters(book.book());
        counters.countEvent(kind, note);
        counters.countPerson(person);
    }

    // Runs the query as the user would: the keyword typed, then "统计".
    QString run(const QString &keyword, KeywordQuery::Display display = KeywordQuery::Single)
    {
        // A Display value doubles as the display box index.
        query->displayBox()->setCurrentIndex(display);
        query->keywordBox()->setEditText(keyword);
        query->runButton()->click();
        return written(book.app().reportDir() + QStringLiteral("tongji5.htm"));
    }

    TempHome home;
    FixedClock clock;
    ScriptedDialogs dialogs;
    FakeWebView::Installed fakeViews;
    TestBook book;
    StatisticsState state;
    std::unique_ptr<KeywordQuery> query;
};

} // namespace

class TestKeywordQuery : public QObject
{
    Q_OBJECT
private slots:
    void formAndKeywordLists();
    void pageAsWrittenAndShown();
    void groupedRowsAndTypes();
    void keywordIsSearchedAsText();
};

void TestKeywordQuery::formAndKeywordLists()
{
    Fixture f;
    QVERIFY(f.query->expenseButton()->isChecked());
    QCOMPARE(f.query->displayBox()->currentText(), QStringLiteral("按单条显示"));
    QCOMPARE(f.query->displayBox()->count(), 4);
    QCOMPARE(f.query->regionBox()->currentText(), QStringLiteral("备注"));
    QVERIFY(f.query->keywordBox()->isEditable());
    // The expense notes, then the income notes, then the people.
    QCOMPARE(f.query->keywordBox()->count(), 3);
    QCOMPARE(f.query->keywordBox()->currentIndex(), 0);
    f.query->incomeButton()->click();
    QCOMPARE(f.query->keywordBox()->count(), 1);
    QCOMPARE(f.query->keywordBox()->currentText(), QStringLiteral("饭钱"));
    f.query->regionBox()->setCurrentIndex(1);
    QStringList people;
    for (int i = 0; i < f.query->keywordBox()->count(); ++i)
        people.append(f.query->keywordBox()->itemText(i));
    people.sort();
    QCOMPARE(people, QStringList({QStringLiteral("妈妈"), QStringLiteral("爸爸")}));
}

void TestKeywordQuery::pageAsWrittenAndShown()
{
    Fixture f;
    // An income entry whose note holds the keyword is left out of an expense query.
    const QString page = f.run(QStringLiteral("饭"));
    // After decoding, the whole page must equal the stored file.
    QCOMPARE(page, expected(QStringLiteral("keyword.htm")));
    QCOMPARE(f.state.reportTitle, QStringLiteral("指定关键词统计 （备注：饭） 支出总计:2512.5"));
    QCOMPARE(f.state.printPagePath, f.book.app().reportDir() + QStringLiteral("tongji5.htm"));
    ReportPrintWindow *window = printWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), f.state.reportTitle);
    // The print window's fake view shows the path of the page that was written.
    QCOMPARE(static_cast<FakeWebView *>(window->view())->currentUrl(), f.state.printPagePath);

    // The keyword typed with spaces of both widths and an apostrophe: searched without the
    // spaces, shown as typed, the apostrophe left out of the window's caption only.
    f.run(QStringLiteral("年 夜\u3000饭'"));
    QCOMPARE(f.state.reportTitle, QStringLiteral("指定关键词统计 （备注：年 夜\u3000饭'） 支出总计:0"));
    QCOMPARE(printWindow()->windowTitle(), QStringLiteral("指定关键词统计 （备注：年 夜\u3000饭） 支出总计:0"));
    // Without the apostrophe, the spaced keyword finds 年夜饭 alone.
    QCOMPARE(rowsOf(f.run(QStringLiteral("年 夜\u3000饭"))),
             QStringList{QStringLiteral("2012年05月05日|2500|71.43%|年夜饭")});
}

void TestKeywordQuery::groupedRowsAndTypes()
{
    Fixture f;
    f.add(EntryKind::Expense, 7.25, 5, QStringLiteral("午饭"), QStringLiteral("自己"));
    f.add(EntryKind::Expense, 40, 20, QStringLiteral("晚饭"), QStringLiteral("自己"));
    // By day, 午饭 falls on the same day as 年夜饭 and merges with it: 2500 + 7.25 = 2507.25. The
    // grouped rows show 关键词 (饭) in place of a note.
    QCOMPARE(rowsOf(f.run(QStringLiteral("饭"), KeywordQuery::ByDay)),
             QStringList({QStringLiteral("2012年05月03日|12.5|0.36%|关键词 (饭)"),
                          QStringLiteral("2012年05月05日|2507.25|71.49%|关键词 (饭)"),
                          QStringLiteral("2012年05月20日|40|1.14%|关键词 (饭)")}));
    // By month, the three days add up to one row: 12.5 + 2507.25 + 40 = 2559.75. By year the sum
    // is the same.
    QCOMPARE(rowsOf(f.run(QStringLiteral("饭"), KeywordQuery::ByMonth)),
             QStringList{QStringLiteral("2012年05月|2559.75|71.92%|关键词 (饭)")});
    QCOMPARE(rowsOf(f.run(QStringLiteral("饭"), KeywordQuery::ByYear)),
             QStringList{QStringLiteral("2012年|2559.75|71.92%|关键词 (饭)")});

    // Income by month: a month whose matching entries hold only expense is left out.
    f.add(EntryKind::Expense, 9, 1, QStringLiteral("饭"), QStringLiteral("自己"));
    // An expense matching 饭 in an earlier month with no income. The income page by month has no
    // row for that month.
    f.book.add(EntryKind::Expense, 15, QDateTime(QDate(2012, 4, 2), QTime(9, 0)), QStringLiteral("饭"));
    f.query->incomeButton()->click();
    const QString incomePage = f.run(QStringLiteral("饭"), KeywordQuery::ByMonth);
    QCOMPARE(rowsOf(incomePage), QStringList{QStringLiteral("2012年05月|100|9.09%|关键词 (饭)")});
    // The page heading switches to the income text and icon.
    QVERIFY(incomePage.contains(QStringLiteral(
        "收入<img border=\"0\" src=\"pic5.gif\" width=\"16\" height=\"16\"><br><font face=\"Arial\">Income</font>")));
    QCOMPARE(f.state.reportTitle, QStringLiteral("指定关键词统计 （备注：饭） 收入总计:100"));

    // By person: the people's entries.
    f.query->expenseButton()->click();
    f.query->regionBox()->setCurrentIndex(1);
    // 妈 matches 妈妈's two expense entries, and the note 早饭<b> is shown HTML-escaped.
    QCOMPARE(rowsOf(f.run(QStringLiteral("妈"))),
             QStringList({QStringLiteral("2012年05月03日|12.5|1.21%|早饭&lt;b&gt;"),
                          QStringLiteral("2012年05月06日|30|2.91%|水果")}));
}

void TestKeywordQuery::keywordIsSearchedAsText()
{
    Fixture f;
    f.add(EntryKind::Expense, 5, 7, QStringLiteral("打折50%"), QStringLiteral("自己"));
    f.add(EntryKind::Expense, 6, 7, QStringLiteral("打折500"), QStringLiteral("自己"));
    f.add(EntryKind::Expense, 8, 8, QStringLiteral("a_b"), QStringLiteral("自己"));
    f.add(EntryKind::Expense, 9, 8, QStringLiteral("axb"), QStringLiteral("自己"));
    f.add(EntryKind::Expense, 11, 8, QStringLiteral("x'or'1'='1"), QStringLiteral("自己"));
    // The notes hold %, _ and quotes, and each must match literally. 50% does not also find 打折500,
    // a_b does not find axb, and the quoted text finds only its own entry, shown escaped.
    QCOMPARE(rowsOf(f.run(QStringLiteral("50%"))).size(), 1);
    QCOMPARE(rowsOf(f.run(QStringLiteral("a_b"))), QStringList{QStringLiteral("2012年05月08日|8|0.79%|a_b")});
    QCOMPARE(rowsOf(f.run(QStringLiteral("'or'1'='1"))),
             QStringList{QStringLiteral("2012年05月08日|11|1.09%|x&#39;or&#39;1&#39;=&#39;1")});
    // An empty keyword finds every expense entry.
    QCOMPARE(rowsOf(f.run(QString())).size(), 3 + 5);
    // The eight rows counted above are the three fixture expenses plus the five added here. No
    // run, not even the empty keyword, raised a dialog.
    QCOMPARE(f.dialogs.shown().size(), 0);
}

QTEST_MAIN(TestKeywordQuery)
#include "TestKeywordQuery.moc"
