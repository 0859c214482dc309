/*
 * Drives the program's embedded-browser view through real page loads and checks each result by
 * running JavaScript inside the loaded page. engineOf finds the inner Qt WebEngine widget by
 * object name. show() navigates and waits for its loadFinished signal. runScript() blocks on a
 * local event loop until the script's answer arrives. Fixture builds a two-entry book under a
 * fixed clock, so the generated report pages come out the same on every run. The tests cover the
 * view before any page, GBK report pages, reloading one address, deferred loading while hidden,
 * history and printing, and a date link in the statistics window.
 */
#include "FixedClock.h"
#include "NamedChild.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"
#include "platform/GbkCodec.h"
#include "report/KeywordPage.h"
#include "report/PageFile.h"
#include "report/PeriodDates.h"
#include "report/ReportPages.h"
#include "ui/common/SingleWindows.h"
#include "ui/stats/StatisticsState.h"
#include "ui/stats/StatisticsWindow.h"
#include "ui/webview/WebEngineView.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace {

// The instant the fixture's clock reports. The week page is therefore the week of 9 May 2012: it
// must show 13 May, and mark 9 May in red as today.
const QDateTime May9(QDate(2012, 5, 9), QTime(10, 0, 0));

// The Qt WebEngine view inside one of the program's views.
QWebEngineView *engineOf(const WebView *view)
{
    return namedChild<QWebEngineView>(view, QStringLiteral("engineView"));
}

// runJavaScript answers asynchronously, so the local loop runs until the callback stores the value
// and quits. The 5-second timer ends the loop if no answer comes. In that case an invalid QVariant
// is returned, so the caller's comparison fails instead of the test hanging.
QVariant runScript(WebView *view, const QString &script)
{
    QVariant result;
    QEventLoop loop;
    engineOf(view)->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

// Shows the address and waits until the page has loaded.
bool show(WebView *view, const QString &address)
{
    // The spy is made before navigate(), so a load that finishes at once is still counted.
    QSignalSpy loaded(engineOf(view), &QWebEngineView::loadFinished);
    view->navigate(address);
    // True only if a load finished within 10 seconds and its first argument, the success flag, is
    // true.
    return loaded.wait(10000) && loaded.first().first().toBool();
}

// The text after the last '/'. For "/r/2012年05月07日.htm" this gives "2012年05月07日.htm". Without any
// '/', lastIndexOf gives -1, so the whole string is returned.
QString fileNameOf(const QString &address)
{
    return address.mid(address.lastIndexOf(u'/') + 1);
}

// %1 is replaced by the link text, which must match exactly. The script returns false when no link
// matches, so the caller's QVERIFY fails rather than clicking nothing.
const QString ClickLink = QStringLiteral(
    "(function(){ var a = Array.from(document.links).find(function(l){ return l.textContent === '%1'; });"
    " if (!a) return false; a.click(); return true; })()");

// A book with two days of entries, a note with markup among them.
struct Fixture
{
    // Members are built in declaration order, so home exists before book opens in its data folder,
    // and the clock is fixed before the book is filled.
    Fixture() : clock(May9), book(home.dataDir())
    {
        // The note holds a tag and quotes, so that the single-day page check can prove they were
        // escaped.
        book.add(EntryKind::Expense, 40.3, QDateTime(QDate(2012, 5, 7), QTime(8, 0)), QStringLiteral("早饭<i>\"热\""));
        book.add(EntryKind::Income, 3000, QDateTime(QDate(2012, 5, 9), QTime(8, 0)), QStringLiteral("工资"));
    }

    TempHome home;
    FixedClock clock;
    ScriptedDialogs dialogs;
    TestBook book;
    StatisticsState state;
    SingleWindows windows;
};

} // namespace

class TestWebEngineView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void emptyBeforeTheFirstPage();
    void everyKindOfPageRenders();
    void sameAddressShowsTheNewContent();
    void hiddenViewLoadsWhenShown();
    void historyAndPrintDialog();
    void dateLinkLeadsToTheDayAndBack();
};

void TestWebEngineView::initTestCase()
{
    // Runs once, before any test constructs a WebEngineView.
    WebEngineView::install();
}

void TestWebEngineView::emptyBeforeTheFirstPage()
{
    WebEngineView view;
    // No address is reported until navigate() is called.
    QCOMPARE(view.currentUrl(), QString());
    // A local path, even with non-ASCII folders, becomes a file URL, while an address with a
    // scheme is kept whole, query included.
    QCOMPARE(WebEngineView::urlOf(QStringLiteral("/tmp/统计/tongji.htm")),
             QUrl::fromLocalFile(QStringLiteral("/tmp/统计/tongji.htm")));
    QCOMPARE(WebEngineView::urlOf(QStringLiteral("https://example.org/a?b=1")),
             QUrl(QStringLiteral("https://example.org/a?b=1")));
}

void TestWebEngineView::everyKindOfPageRenders()
{
    Fixture f;
    const ReportDirectory dir(f.book.app());
    StatisticsQueries queries(f.book.book());
    ReportPages pages(dir, queries);
    // Writes the report files that the cases below load from the report directory.
    pages.yearlyPass();
    pages.dailyPass();
    pages.listReport(PeriodDates::thisWeek(May9.date()));
    WebEngineView view;
    view.resize(800, 600);
    view.show();
    struct Case
    {
        QString file;
        QString title;
        QString text;
    };
    const QList<Case> cases = {
        {QStringLiteral("tongji.htm"), QStringLiteral("统计信息"), QStringLiteral("2012年")},
        {QStringLiteral("tongji3.htm"), QStringLiteral("统计信息"), QStringLiteral("2012年05月07日")},
        {QStringLiteral("tongji4A.htm"), QStringLiteral("统计信息"), QStringLiteral("2012年05月13日")},
        {QStringLiteral("2012年05月07日.htm"), QStringLiteral("查询"),
         QStringLiteral("2012年05月07日的记录,查询中请稍等...")},
    };
    for (const Case &c : cases) {
        QVERIFY2(show(&view, dir.pathOf(c.file)), qPrintable(c.file));
        QCOMPARE(runScript(&view, QStringLiteral("document.title")).toString(), c.title);
        // Each page must be decoded as GBK, so its bytes and its declared charset have to agree.
        QCOMPARE(runScript(&view, QStringLiteral("document.characterSet")).toString(), QStringLiteral("GBK"));
        QVERIFY2(runScript(&view, QStringLiteral("document.body.innerText")).toString().contains(c.text),
                 qPrintable(c.file));
    }
    // The keyword page.
    KeywordPage keyword(KeywordPage::Kind::Income, BarScale());
    keyword.addRow(QStringLiteral("2012年05月"), 3000, QStringLiteral("关键词 (工资)"));
    QVERIFY(PageFile::write(dir.pathOf(QStringLiteral("tongji5.htm")), keyword.take()).written());
    QVERIFY(show(&view, dir.pathOf(QStringLiteral("tongji5.htm"))));
    QCOMPARE(runScript(&view, QStringLiteral("document.characterSet")).toString(), QStringLiteral("GBK"));
    QVERIFY(runScript(&view, QStringLiteral("document.body.innerText"))
                .toString()
                .contains(QStringLiteral("关键词 (工资)")));
    // No rows counted into the scale: 5000, so 3000 fills 60 % of its cell.
    QCOMPARE(runScript(&view, QStringLiteral("document.querySelector('img[src=\"pic8.gif\"]').getAttribute('width')"))
                 .toString(),
             QStringLiteral("60%"));

    // Today in red and as a link, in the week's page.
    QVERIFY(show(&view, dir.pathOf(QStringLiteral("tongji4A.htm"))));
    // The same count of links that dateLinkLeadsToTheDayAndBack waits for before clicking.
    QCOMPARE(runScript(&view, QStringLiteral("document.links.length")).toInt(), 2);
    QCOMPARE(runScript(&view, QStringLiteral("document.querySelector(\"font[color=red]\").textContent")).toString(),
             QStringLiteral("2012年05月09日"));

    // The note's markup shows as text on the single-day page.
    QVERIFY(show(&view, pages.singleDayPage(QStringLiteral("2012年05月07日"), QString()).path));
    QCOMPARE(runScript(&view, QStringLiteral("document.title")).toString(), QStringLiteral("单日查询"));
    QVERIFY(runScript(&view, QStringLiteral("document.body.innerText"))
                .toString()
                .contains(QStringLiteral("早饭<i>\"热\"")));
    // No <i> element exists, so the note's markup was written as text and not parsed as HTML.
    QCOMPARE(runScript(&view, QStringLiteral("document.getElementsByTagName('i').length")).toInt(), 0);
    QCOMPARE(runScript(&view, QStringLiteral("document.getElementById('table1').rows.length")).toInt(), 3 + 1);
}

void TestWebEngineView::sameAddressShowsTheNewContent()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/页.htm");
    WebEngineView view;
    view.show();
    // One path is written twice. The second load must show the new text, not a cached copy of the
    // first.
    for (const QString &text : {QStringLiteral("第一"), QStringLiteral("第二")}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The bytes are GBK, declared as gb2312, so innerText only matches if the view decodes
        // them.
        file.write(GbkCodec::encode(QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" "
                                                   "content=\"text/html; charset=gb2312\"></head><body>")
                                    + text + QStringLiteral("</body></html>")));
        file.close();
        QVERIFY(show(&view, path));
        QCOMPARE(runScript(&view, QStringLiteral("document.body.innerText")).toString(), text);
    }
    // currentUrl() gives back the path as it was passed in, not a file URL.
    QCOMPARE(view.currentUrl(), path);
}

void TestWebEngineView::hiddenViewLoadsWhenShown()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/tongji.htm");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>hidden</title></head><body>x</body></html>");
    file.close();

    WebEngineView view;
    QSignalSpy loaded(engineOf(&view), &QWebEngineView::loadFinished);
    // The view has not been shown yet.
    view.navigate(path);
    // Told what to show, it says so, but loads nothing while nobody can see it.
    QCOMPARE(view.currentUrl(), path);
    // Gives a deferred load time to happen, so a zero count shows that none was started.
    QTest::qWait(300);
    QCOMPARE(loaded.size(), 0);
    view.show();
    QVERIFY(loaded.wait(10000));
    QCOMPARE(runScript(&view, QStringLiteral("document.title")).toString(), QStringLiteral("hidden"));
    QCOMPARE(view.currentUrl(), path);
}

void TestWebEngineView::historyAndPrintDialog()
{
    TempHome home;
    QStringList paths;
    for (const QString &name : {QStringLiteral("一"), QStringLiteral("二")}) {
        paths.append(home.path() + u'/' + name + QStringLiteral(".htm"));
        QFile file(paths.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("<html><head><title>" + name + "</title></head></html>").toUtf8());
    }
    WebEngineView view;
    view.show();
    QVERIFY(show(&view, paths[0]));
    QVERIFY(show(&view, paths[1]));
    // Made after both pages loaded, so each wait below sees only the load caused by the call
    // before it.
    QSignalSpy loaded(engineOf(&view), &QWebEngineView::loadFinished);
    view.goBack();
    QVERIFY(loaded.wait(10000));
    QCOMPARE(view.currentUrl(), paths[0]);
    view.goForward();
    QVERIFY(loaded.wait(10000));
    QCOMPARE(view.currentUrl(), paths[1]);
    view.refresh();
    QVERIFY(loaded.wait(10000));
    QCOMPARE(view.currentUrl(), paths[1]);

    // Printing asks first; a cancelled dialog prints nothing and leaves the view as it was.
    QString asked;
    // Fires while print() is still inside the dialog's modal loop. It records the dialog's class
    // and cancels it, and print() only returns after that.
    QTimer::singleShot(500, [&asked] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            asked = QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
    });
    QSignalSpy printed(engineOf(&view), &QWebEngineView::printFinished);
    view.print();
    QCOMPARE(asked, QStringLiteral("QPrintDialog"));
    QTest::qWait(200);
    // A cancelled dialog must not emit printFinished, even after a further 200 ms.
    QCOMPARE(printed.size(), 0);
    QCOMPARE(view.currentUrl(), paths[1]);
}

void TestWebEngineView::dateLinkLeadsToTheDayAndBack()
{
    Fixture f;
    StatisticsWindow window(f.book.app(), f.book.book(), f.state, f.windows);
    // Held while the test looks at the followed link; let go, it turns the link into the day's page.
    QTimer *dateLinkTimer = namedChild<QTimer>(&window, QStringLiteral("dateLinkTimer"));
    // Stopped before prepare(), so the address the click leaves behind stays long enough to be
    // checked.
    dateLinkTimer->stop();
    window.prepare();
    window.show();
    WebView *view = namedChild<WebView>(&window, QStringLiteral("periodView"));
    const ReportDirectory dir(f.book.app());
    const QString period = dir.pathOf(QStringLiteral("tongji4A.htm"));
    // QTRY polls, because the window loads its period page on its own after show().
    QTRY_COMPARE_WITH_TIMEOUT(view->currentUrl(), period, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(runScript(view, QStringLiteral("document.links.length")).toInt(), 2, 10000);

    QVERIFY(runScript(view, ClickLink.arg(QStringLiteral("2012年05月07日"))).toBool());
    // The file name after the last "/" comes back in plain characters.
    QTRY_COMPARE_WITH_TIMEOUT(fileNameOf(view->currentUrl()), QStringLiteral("2012年05月07日.htm"), 10000);
    QCOMPARE(view->currentUrl(), dir.pathOf(QStringLiteral("2012年05月07日.htm")));

    // Once the timer runs again, the followed link is replaced by the day's single-day page.
    dateLinkTimer->start();
    QTRY_COMPARE_WITH_TIMEOUT(runScript(view, QStringLiteral("document.title")).toString(), QStringLiteral("单日查询"),
                              10000);
    QCOMPARE(fileNameOf(view->currentUrl()), QStringLiteral("SingleDay.htm"));
    // Over a second passes without the view leaving the day's page.
    QTest::qWait(1100); // the day's page stays
    QCOMPARE(fileNameOf(view->currentUrl()), QStringLiteral("SingleDay.htm"));

    // The back link returns to the exact period page the test started from.
    QVERIFY(runScript(view, ClickLink.arg(QStringLiteral("返回上一页"))).toBool());
    QTRY_COMPARE_WITH_TIMEOUT(view->currentUrl(), period, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(runScript(view, QStringLiteral("document.title")).toString(), QStringLiteral("统计信息"),
                              10000);
}

// Qt requires AA_ShareOpenGLContexts to be set before the QApplication is constructed.
int main(int argc, char *argv[])
{
    // As the program does: the view shares its drawing contexts, set before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    TestWebEngineView test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestWebEngineView.moc"
