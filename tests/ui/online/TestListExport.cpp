/*
 * Tests the main window's list exports and its share page. Each test builds a MainWindowFixture
 * with a fixed time, adds entries, starts the window and triggers actions by object name.
 * RecordingShell records the files and addresses the program would hand to the desktop instead of
 * opening them. Exports are decoded from GBK and compared with expected files from the test data
 * folder, line by line on CR LF and then as a whole. The share text and share page are also
 * checked through SharePage directly, and cleanup closes any share window between tests.
 */
#include "FakeWebView.h"
#include "MainWindowFixture.h"
#include "NamedChild.h"
#include "RecordingShell.h"
#include "ScopedVariable.h"
#include "platform/GbkCodec.h"
#include "store/PasswordHash.h"
#include "ui/main/RecordList.h"
#include "ui/online/SharePage.h"
#include "ui/online/WebInfoWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The fixture's current time; the entries are dated before it.
const QDateTime May10(QDate(2012, 5, 10), QTime(9, 30, 0));
// Passed in through KELVOR_HOME_PAGE and expected once in the share page.
const QString HomePage = QStringLiteral("https://home.test.example/ledger/");

// A missing file gives a text naming it instead of failing here, so the comparison that follows
// shows the name as the difference.
QString expected(const QString &name)
{
    QFile file(QStringLiteral(KELVOR_ONLINE_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing expected file ") + name;
    return QString::fromUtf8(file.readAll());
}

// The file as the program wrote it: GBK.
QString written(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing file ") + path;
    return GbkCodec::decode(file.readAll());
}

// Line by line first, so that a difference shows where it is.
void compareFiles(const QString &actual, const QString &wanted)
{
    const QStringList actualLines = actual.split(QStringLiteral("\r\n"));
    const QStringList wantedLines = wanted.split(QStringLiteral("\r\n"));
    // Compares only as many lines as both have; a line missing or added at the end is caught by
    // the full comparison after the loop.
    for (int i = 0; i < std::min(actualLines.size(), wantedLines.size()); ++i)
        QCOMPARE(actualLines[i], wantedLines[i]);
    QCOMPARE(actual, wanted);
}

QString webPagePath(const MainWindowFixture &fixture)
{
    // Both exports write to fixed paths in the data folder, replaced on each export.
    return fixture.home.dataDir() + QStringLiteral("/Html/temp.htm");
}

QString textPath(const MainWindowFixture &fixture)
{
    return fixture.home.dataDir() + QStringLiteral("/文本显示.txt");
}

WebInfoWindow *openWebInfoWindow()
{
    // Returns the first visible share window, or null when none is shown.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<WebInfoWindow *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace

class TestListExport : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void listAsWebPageAndText();
    void emptyListGivesTheHeadersOnly();
    void exportsNeedTheBookPassword();
    void unwritableExportIsSaidAndNotOpened();
    void shareText_data();
    void shareText();
    void sharePageOfTheSelectedEntry();
    void shareTextStaysTextInPageAndScript();
    void hugeAmountsShowNoOverflow();
};

// Runs after every test function; closing and flushing deferred deletes keeps the share window of
// one test from being found by the next.
void TestListExport::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<WebInfoWindow *>(widget))
            widget->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Two entries carry <, > and & so that the expected files show how the export escapes them; the
// third is rewritten with an empty person and remark.
void TestListExport::listAsWebPageAndText()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 12.5, QDateTime(QDate(2012, 5, 6), QTime(8, 0)), QStringLiteral("早饭<热>"),
                       QStringLiteral("妈妈"));
    fixture.book().add(EntryKind::Income, 3000, QDateTime(QDate(2012, 5, 7), QTime(18, 0)),
                       QStringLiteral("工资 & 奖金"), QStringLiteral("爸爸的老同学张三丰"));
    const qint64 third = fixture.book().add(EntryKind::Expense, 8, QDateTime(QDate(2012, 5, 8), QTime(12, 0)));
    // Entries are written with a person; a book from elsewhere may hold none.
    fixture.book().book().connection().execute(
        QStringLiteral("update home_sz set 我的操作员='', 我的备注='' where 我的编号=?1"), {third});
    fixture.start();
    RecordingShell shell;

    fixture.action("webPageAction")->trigger();
    // Each export writes its file and then hands it to the shell once; nothing goes to a web
    // address and no dialog shows.
    QCOMPARE(shell.files, QStringList{webPagePath(fixture)});
    compareFiles(written(webPagePath(fixture)), expected(QStringLiteral("list.htm")));

    fixture.action("textAction")->trigger();
    QCOMPARE(shell.files, QStringList({webPagePath(fixture), textPath(fixture)}));
    compareFiles(written(textPath(fixture)), expected(QStringLiteral("list.txt")));
    QVERIFY(shell.urls.isEmpty());
    QVERIFY(fixture.dialogs.shown().isEmpty());
}

// With no entries each export writes its header only, taken from the full expected files.
void TestListExport::emptyListGivesTheHeadersOnly()
{
    MainWindowFixture fixture(May10);
    fixture.start();
    RecordingShell shell;
    fixture.action("webPageAction")->trigger();
    fixture.action("textAction")->trigger();
    QCOMPARE(shell.files.size(), 2);

    // The pages of the full list, up to the end of their header row or line.
    const QString page = expected(QStringLiteral("list.htm"));
    const QString headerRowEnd = QStringLiteral("\r\n</tr>");
    QVERIFY(page.contains(headerRowEnd));
    // The web page is cut just after the header row's closing tag, which stays in because its
    // length is added to where it starts; then the table, body and page are closed.
    compareFiles(written(webPagePath(fixture)),
                 page.left(page.indexOf(headerRowEnd) + headerRowEnd.size())
                     + QStringLiteral("</table></body></html>"));
    const QString text = expected(QStringLiteral("list.txt"));
    // The text keeps its first line and that line's CR LF, hence the added 2.
    compareFiles(written(textPath(fixture)), text.left(text.indexOf(QStringLiteral("\r\n")) + 2));
}

// The book gets a hashed password, which each export asks for before writing anything.
void TestListExport::exportsNeedTheBookPassword()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, May10);
    fixture.book().book().connection().execute(QStringLiteral("update home_zbname set pass=?1"),
                                               {PasswordHash::hash(QStringLiteral("pw"))});
    // Cancels the password question that the starting window puts up.
    fixture.dialogs.cancelText();
    fixture.start();
    RecordingShell shell;

    // The web page's question is cancelled, and the text's gets a wrong password whose notice is
    // answered OK; neither file is written or opened.
    fixture.dialogs.cancelText();
    fixture.action("webPageAction")->trigger();
    fixture.dialogs.answerText(QStringLiteral("wrong"));
    fixture.dialogs.answerOk();
    fixture.action("textAction")->trigger();
    QVERIFY(shell.files.isEmpty());
    QVERIFY(!QFile::exists(webPagePath(fixture)));
    QVERIFY(!QFile::exists(textPath(fixture)));

    // The right password in upper case is accepted, so letter case is ignored, and only the text
    // file is written and opened.
    fixture.dialogs.answerText(QStringLiteral("PW"));
    fixture.action("textAction")->trigger();
    QCOMPARE(shell.files, QStringList{textPath(fixture)});
    QCOMPARE(fixture.dialogs.unexpected(), 0);
}

// A folder at each export path makes writing the file fail; each export then shows a notice naming
// the path and opens nothing.
void TestListExport::unwritableExportIsSaidAndNotOpened()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, May10);
    fixture.start();
    RecordingShell shell;
    // A folder where the files should be: they cannot be replaced.
    QVERIFY(QDir().mkpath(webPagePath(fixture)));
    QVERIFY(QDir().mkpath(textPath(fixture)));

    fixture.dialogs.answerOk();
    fixture.action("webPageAction")->trigger();
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("提示"));
    QVERIFY2(fixture.dialogs.last().text.contains(webPagePath(fixture)), qPrintable(fixture.dialogs.last().text));
    fixture.dialogs.answerOk();
    fixture.action("textAction")->trigger();
    QVERIFY2(fixture.dialogs.last().text.contains(textPath(fixture)), qPrintable(fixture.dialogs.last().text));
    QVERIFY(shell.files.isEmpty());
    QCOMPARE(fixture.dialogs.unexpected(), 0);
}

// Rows cover an expense, an income, an expense cell of 0 that counts as no expense, and a row with
// no amounts and no person, which still gets the income label with empty values.
void TestListExport::shareText_data()
{
    QTest::addColumn<QStringList>("cells"); // 日期, 支出金额, 收入金额, 经手人, 备注
    QTest::addColumn<QString>("text");
    QTest::newRow("expense") << QStringList{"2012/05/06", "12.5", "", "妈妈", "早饭"}
                             << QStringLiteral("2012/05/06 支出：12.5 经手人：妈妈 备注：早饭");
    QTest::newRow("income") << QStringList{"2012/05/07", "", "3000", "爸爸", "工资"}
                            << QStringLiteral("2012/05/07 收入：3000 经手人：爸爸 备注：工资");
    QTest::newRow("expense cell 0") << QStringList{"2012/05/07", "0", "5", "爸爸", "无"}
                                    << QStringLiteral("2012/05/07 收入：5 经手人：爸爸 备注：无");
    QTest::newRow("no amounts, no person")
        << QStringList{"2012/05/08", "", "", "", "无"} << QStringLiteral("2012/05/08 收入： 经手人： 备注：无");
}

void TestListExport::shareText()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, text);
    // The five cells are passed in the column order given above.
    QCOMPARE(SharePage::shareText({cells[0], cells[1], cells[2], cells[3], cells[4]}), text);
}

// Sharing the selected entry writes a page into the data folder and shows it in a share window,
// with FakeWebView installed as the view.
void TestListExport::sharePageOfTheSelectedEntry()
{
    const ScopedVariable homePage("KELVOR_HOME_PAGE", HomePage.toUtf8());
    const FakeWebView::Installed fakeView;
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 12.5, QDateTime(QDate(2012, 5, 6), QTime(8, 0)), QStringLiteral("早饭"),
                       QStringLiteral("妈妈"));
    MainWindow &window = fixture.start();
    const QString pagePath = fixture.home.dataDir() + QStringLiteral("/WeiBoShare.htm");

    // The empty row and the totals row hold no entry to share.
    for (int row : {1, 2}) {
        // With one entry, row 1 is the empty row and row 2 the totals row.
        window.findChild<QTableView *>(QStringLiteral("recordList"))->selectRow(row);
        fixture.action("shareAction")->trigger();
        QVERIFY(!openWebInfoWindow());
        QVERIFY(!QFile::exists(pagePath));
    }

    window.findChild<QTableView *>(QStringLiteral("recordList"))->selectRow(0);
    fixture.action("shareAction")->trigger();
    WebInfoWindow *shown = openWebInfoWindow();
    QVERIFY(shown);
    QCOMPARE(shown->windowTitle(), QStringLiteral("分享到微博"));
    // The view loads the file just written.
    QCOMPARE(namedChild<WebView>(shown, QStringLiteral("webInfoView"))->currentUrl(), pagePath);

    const QString page = written(pagePath);
    // The share text appears twice, once alone and once followed by the program's name, which
    // appears nowhere else; the home page appears once.
    QCOMPARE(page.count(QStringLiteral("2012/05/06 支出：12.5 经手人：妈妈 备注：早饭")), 2);
    QCOMPARE(page.count(QStringLiteral("2012/05/06 支出：12.5 经手人：妈妈 备注：早饭 （棠溪舟家庭记账软件）")), 1);
    QCOMPARE(page.count(HomePage), 1);
    QCOMPARE(page.count(QStringLiteral("棠溪舟家庭记账软件")), 1);
    QVERIFY(!page.contains(QStringLiteral("{/")));
    // Every line ends in CR LF.
    QVERIFY(page.endsWith(QStringLiteral("</html>\r\n")));
    // Every line feed belongs to a CR LF pair, so no line ends in a bare LF.
    QCOMPARE(page.count(u'\n'), page.count(QStringLiteral("\r\n")));
    QVERIFY(fixture.dialogs.shown().isEmpty());
}

// A share text holding an apostrophe, a double quote, a backslash and closing tags must come out
// as text in both the textarea and the script string.
void TestListExport::shareTextStaysTextInPageAndScript()
{
    const QString text = QStringLiteral("2012/05/06 支出：1 经手人：a'b 备注：</textarea></script>\"\\");
    const QString page = SharePage::html(text, QUrl(HomePage)).html();
    // The program's own elements only.
    QCOMPARE(page.count(QStringLiteral("</script>")), 2);
    QCOMPARE(page.count(QStringLiteral("</textarea>")), 1);
    // In the textarea the apostrophe, the quote, < and > become entities, while the backslash
    // stays as it is.
    QVERIFY(page.contains(QStringLiteral(
        ">2012/05/06 支出：1 经手人：a&#39;b 备注：&lt;/textarea&gt;&lt;/script&gt;&quot;\\</textarea>")));
    QVERIFY(page.contains(
        QStringLiteral("\"2012/05/06 支出：1 经手人：a\\'b 备注：\\u003c/textarea\\u003e\\u003c/script\\u003e\\\"\\\\ "
                       "（棠溪舟家庭记账软件）\"")));
}

// Both exports are checked on two expenses whose sum passes the largest double, a negative income
// and an infinite expense.
void TestListExport::hugeAmountsShowNoOverflow()
{
    // Amounts that no way in accepts any more, as an older version or a hand let them in.
    MainWindowFixture fixture(May10);
    const QDateTime may6(QDate(2012, 5, 6), QTime(8, 0));
    // addOutOfRange stores amounts that the normal add refuses; these two expenses together pass
    // the largest double.
    QVERIFY(fixture.book().addOutOfRange(EntryKind::Expense, 1e308, may6) > 0);
    QVERIFY(fixture.book().addOutOfRange(EntryKind::Expense, 1e308, may6) > 0);
    QVERIFY(fixture.book().addOutOfRange(EntryKind::Income, -1e308, may6) > 0);
    const qint64 infinite = fixture.book().add(EntryKind::Expense, 1, may6);
    // SQLite reads 9e999 as positive infinity, so this entry's expense becomes infinite.
    QVERIFY(fixture.book().book().connection().execute(
        QStringLiteral("update home_sz set 我的支出 = 9e999 where 我的编号 = ?1"), {infinite}));
    fixture.start();
    RecordingShell shell;

    fixture.action("webPageAction")->trigger();
    fixture.action("textAction")->trigger();
    QCOMPARE(shell.files, QStringList({webPagePath(fixture), textPath(fixture)}));
    for (const QString &path : shell.files) {
        const QString content = written(path);
        // No amount or total may print as inf or nan in either export.
        QVERIFY2(!content.contains(QStringLiteral("inf"), Qt::CaseInsensitive), qPrintable(path));
        QVERIFY2(!content.contains(QStringLiteral("nan"), Qt::CaseInsensitive), qPrintable(path));
        // Beyond the largest double, a sum shows as the largest double.
        QVERIFY2(content.contains(QStringLiteral("总支出:1.797693134862e+308")), qPrintable(path));
        // The single income is printed as it is, with no clamping.
        QVERIFY2(content.contains(QStringLiteral("总收入:-1e+308")), qPrintable(path));
    }
}

QTEST_MAIN(TestListExport)
#include "TestListExport.moc"
