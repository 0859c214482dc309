// Times the statistics on large books: opening the statistics window until the period view
// shows "本月", and each page writer beside the time sqlite3 alone needs for its statements.

#include "BenchBooks.h"
#include "NamedPart.h"
#include "app/LedgerApp.h"
#include "report/KeywordReport.h"
#include "report/PeriodDates.h"
#include "report/ReportDirectory.h"
#include "report/ReportPages.h"
#include "store/BookDatabase.h"
#include "store/StatisticsQueries.h"
#include "ui/common/SingleWindows.h"
#include "ui/stats/ShareBreakdown.h"
#include "ui/stats/StatisticsState.h"
#include "ui/stats/StatisticsWindow.h"
#include "ui/webview/WebEngineView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>
#include <utility>
#include <vector>

using namespace BenchBooks;

namespace {

// The title each Session gives its LedgerApp.
const QString Title = QStringLiteral("棠溪舟家庭记账软件");
// The argument that makes main time the browser engine's start alone and then exit.
// startBrowserEngineElsewhere passes it to a second run of this program.
const QString EngineStartOnly = QStringLiteral("--engine-start");

// A view that shows nothing, for the page writers alone.
class NoView : public WebView
{
public:
    explicit NoView(QWidget *parent = nullptr) : WebView(parent) { }

    // Keeps the address only, so currentUrl answers as it would after a load while no page is read
    // or drawn.
    void navigate(const QString &address) override { m_current = address; }
    QString currentUrl() const override { return m_current; }
    void goBack() override { }
    void goForward() override { }
    void refresh() override { }
    void print() override { }

private:
    QString m_current;
};

// The objects that a window and the page writers share for one book. Members are built in
// declaration order, so app comes first: book and dir are built from it, and queries from book.
// The constructor body then points the app and the book at the file and opens it.
struct Session
{
    explicit Session(const Book &file)
    {
        app.title = Title;
        // The data folder is the parent of the folder that holds the book, and the book is named
        // within it by its file name alone.
        app.dataDir = QFileInfo(file.path).dir().absolutePath() + QStringLiteral("/..");
        book.setFile(QFileInfo(file.path).fileName());
        book.ensureOpen();
    }

    LedgerApp app;
    BookDatabase book{app};
    StatisticsState state;
    SingleWindows windows;
    StatisticsQueries queries{book};
    ReportDirectory dir{app};
};

// One row of the table. A negative alone means there is no sqlite3 figure, so the column shows "-"
// and no ratio is printed; otherwise 12.0 ms against 4.0 ms prints 3.00x. The flush puts out each
// row as soon as it is measured, also when output goes to a pipe.
void line(const char *measure, double program, double alone)
{
    if (alone < 0)
        std::printf("%-40s %12.1f %14s\n", measure, program, "-");
    else
        std::printf("%-40s %12.1f %14.1f %8.2fx\n", measure, program, alone, program / alone);
    std::fflush(stdout);
}

// The browser engine starts once per run, with the first view that shows a page: timed alone in
// a run of its own, as this run's first window starts it.
double startBrowserEngineElsewhere()
{
    // Runs this program again with EngineStartOnly, and that run's main prints only its
    // milliseconds. A run that takes over 60 s gives -1, and output that is no number reads as 0.
    QProcess run;
    run.start(QCoreApplication::applicationFilePath(), {EngineStartOnly});
    if (!run.waitForFinished(60000))
        return -1;
    return QString::fromLatin1(run.readAllStandardOutput()).trimmed().toDouble();
}

double startBrowserEngine()
{
    QElapsedTimer timer;
    timer.start();
    // The time covers building the view, showing it and loading an empty page, since the engine
    // starts with the first view that shows a page.
    WebEngineView view;
    view.show();
    QEventLoop loop;
    // Connected before navigate so that a fast loadFinished is not missed. The single shot ends
    // the wait after 30 s if no load finishes, which then shows as about 30000 ms.
    QObject::connect(namedPart<QWebEngineView>(&view, QStringLiteral("engineView")), &QWebEngineView::loadFinished,
                     &loop, &QEventLoop::quit);
    view.navigate(QStringLiteral("about:blank"));
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return timer.nsecsElapsed() / 1e6;
}

// The window's own work at opening: every pass and page, with views that show nothing.
double prepareWindow(Session &session)
{
    // Every view the window makes is a NoView, so only the passes and the page writing are timed.
    WebView::setFactory([](QWidget *parent) -> WebView * { return new NoView(parent); });
    QElapsedTimer timer;
    timer.start();
    {
        // The window lives in its own scope so that its destruction falls inside the timed span.
        StatisticsWindow window(session.app, session.book, session.state, session.windows);
        window.prepare();
    }
    const double elapsed = timer.nsecsElapsed() / 1e6;
    // Puts back the browser view that main installed, so later openWindow calls get real pages.
    WebEngineView::install();
    return elapsed;
}

// From nothing to the period view showing the current month, as the menu item does it.
double openWindow(Session &session)
{
    QElapsedTimer timer;
    timer.start();
    // Timed from building the window, through prepare and showing it, until the period view's
    // browser finishes loading, or 30 s at most.
    StatisticsWindow window(session.app, session.book, session.state, session.windows);
    window.prepare();
    window.showMaximized();
    auto *engine = namedPart<QWebEngineView>(namedPart<WebView>(&window, QStringLiteral("periodView")),
                                             QStringLiteral("engineView"));
    QEventLoop loop;
    QObject::connect(engine, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    // Read before hiding and before the window is destroyed at return, so neither is counted.
    const double elapsed = timer.nsecsElapsed() / 1e6;
    window.hide();
    return elapsed;
}

// The sums for every group of one column, in ascending order. For example, sumsBy("我的年") gives the
// expense and income sums per year; the column name fills all three places.
QString sumsBy(const QString &column)
{
    return QStringLiteral("select %1, sum(我的支出), sum(我的收入) from home_sz group by %1 order by %1 asc")
        .arg(column);
}

void benchmark(int entries)
{
    const Book file = bookOfSize(entries);
    Session session(file);
    // Removed so that the first passes below write every page from nothing.
    QDir(session.app.reportDir()).removeRecursively();
    ReportPages pages(session.dir, session.queries);
    SqliteAlone alone(file.path);

    std::printf("\n== %d entries ==\n", entries);
    std::printf("%-40s %12s %14s %9s\n", "measure", "program ms", "sqlite3 ms", "ratio");

    // The window, with the browser view. Its first opening in a run starts the browser engine
    // and writes the day placeholders.
    static bool engineStarted = false;
    // exchange returns the old value and sets the flag, so only the first size in a run reports
    // the engine's start. The static stays set for later sizes.
    if (!std::exchange(engineStarted, true)) {
        line("open window until 本月 shows (first in run)", openWindow(session), -1);
        line("  of which browser engine start (alone)", startBrowserEngineElsewhere(), -1);
    } else {
        line("open window until 本月 shows (first)", openWindow(session), -1);
    }
    std::vector<double> again;
    for (int i = 0; i < 3; ++i)
        again.push_back(openWindow(session));
    std::sort(again.begin(), again.end());
    line("open window until 本月 shows (again)", again[1], -1);
    line("  of which the pages (no browser)", timeIt([&] { prepareWindow(session); }, 3), -1);

    const QString year = sumsBy(QStringLiteral("我的年"));
    const QString month = sumsBy(QStringLiteral("我的月"));
    const QString day = sumsBy(QStringLiteral("我的日"));
    line("yearly pass, tongji.htm", timeIt([&] { pages.yearlyPass(); }), alone.time({year}));
    line("monthly pass, tongji2.htm", timeIt([&] { pages.monthlyPass(); }), alone.time({month}));
    line("daily pass, placeholders there", timeIt([&] { pages.dailyPass(); }), alone.time({day}));
    // Each timed run first removes the day pages, so the daily pass writes them again; the pass
    // above finds them already there.
    line("daily pass, placeholders written", timeIt([&] {
             for (const QString &name : QDir(session.app.reportDir()).entryList({QStringLiteral("*日.htm")}))
                 QFile::remove(session.app.reportDir() + name);
             pages.dailyPass();
         }),
         alone.time({day}));

    // One numbered placeholder per date of the month, ?1 for the first date and ?2 for the second,
    // each bound to that date's day key. This lets sqlite3 run the same in-list that the list
    // report needs.
    const QList<QDate> thisMonth = PeriodDates::wholeMonth(QDate(2026, 12, 12));
    QStringList parameters;
    QVariantList keys;
    for (const QDate &date : thisMonth) {
        parameters.append(QStringLiteral("?%1").arg(parameters.size() + 1));
        keys.append(PeriodDates::dayKey(date));
    }
    line("本月 list report, tongji4A.htm", timeIt([&] { pages.listReport(thisMonth); }),
         alone.time({QStringLiteral("select 我的日, sum(我的支出), sum(我的收入) from home_sz where 我的日 in (%1) "
                                    "group by 我的日 order by 我的日 asc")
                         .arg(parameters.join(u','))},
                    keys));
    line("所有记录, tongji4A.htm", timeIt([&] { pages.allRecordsReport(); }), alone.time({day}));

    // The bound values are day keys in the "yyyy/MM/dd" form, so between on 我的日 picks whole days
    // from ?1 to ?2 inclusive.
    const QString between = QStringLiteral(
        "select 我的日, sum(我的支出), sum(我的收入) from home_sz where 我的日 between ?1 "
        "and ?2 group by 我的日 order by 我的日 asc");
    line("range report, one month, tongji4.htm",
         timeIt([&] { pages.rangeReport(QDate(2026, 11, 1), QDate(2026, 11, 30)); }),
         alone.time({between}, {QStringLiteral("2026/11/01"), QStringLiteral("2026/11/30")}));
    line("range report, ten years, tongji4.htm",
         timeIt([&] { pages.rangeReport(QDate(2017, 1, 1), QDate(2026, 12, 31)); }),
         alone.time({between}, {QStringLiteral("2017/01/01"), QStringLiteral("2026/12/31")}));
    // The same ten years filtered on the timestamp column instead, for sqlite3 alone. The program
    // column shows "-" and no ratio is printed.
    std::printf(
        "%-40s %12s %14.1f\n", "  (the same range through 我的时间)", "-",
        alone.time({QStringLiteral("select 我的日, sum(我的支出), sum(我的收入) from home_sz where 我的时间 between ?1 "
                                   "and ?2 group by 我的日 order by 我的日 asc")},
                   {QStringLiteral("2017-01-01 00:00:00"), QStringLiteral("2026-12-31 23:59:59")}, 1));

    // The share breakdowns of every entry, as the opening computes them: one statement per page.
    const QString shares = QStringLiteral(
        "select %1, sum(我的支出), sum(我的收入) from home_sz group by %1 order by %1 asc");
    // A page that is shown computes at once, as it does when its tab is chosen.
    ShareBreakdown people(ShareBreakdown::Field::Person, session.book, session.state);
    ShareBreakdown notes(ShareBreakdown::Field::Note, session.book, session.state);
    // Each page gets the all-years period and 2020, with the first one chosen, and is shown, since
    // a page computes only while shown.
    for (ShareBreakdown *page : {&people, &notes}) {
        page->addPeriod(ShareBreakdown::AllYears);
        page->addPeriod(QStringLiteral("2020"));
        page->selectFirstPeriod();
        page->show();
    }
    line("four share panels, 所有年", timeIt([&] {
             people.computeWhenShown();
             notes.computeWhenShown();
         }),
         alone.time({shares.arg(QStringLiteral("我的操作员")), shares.arg(QStringLiteral("我的备注"))}));
    // Index 1 is the 2020 period added above, so the next row times the notes page for that year
    // alone.
    namedPart<QComboBox>(&notes, QStringLiteral("sharePeriod"))->setCurrentIndex(1);
    // The unary plus on 我的备注 keeps sqlite3 from using an index on that column for grouping and
    // ordering.
    line("two share panels by note, one year", timeIt([&] { notes.computeWhenShown(); }),
         alone.time({QStringLiteral("select 我的备注, sum(我的支出), sum(我的收入) from home_sz where 我的年 = ?1 "
                                    "group by +我的备注 order by +我的备注 asc")},
                    {QStringLiteral("2020")}));

    // The keyword query's page.
    KeywordReport keyword(session.dir, session.queries);
    KeywordReport::Request request;
    // Searched as "%早饭%" on the note column, where the escape clause lets a backslash mark % or _
    // as plain characters.
    request.keyword = QStringLiteral("早饭");
    line("keyword, entry by entry, tongji5.htm", timeIt([&] { keyword.write(request); }, 3),
         alone.time({QStringLiteral(
                        "select 我的日, 我的支出, 我的收入, 我的备注 from home_sz where 我的备注 like ?1 escape '\\' "
                        "order by +我的日期 asc, 我的编号 asc")},
                    {QStringLiteral("%早饭%")}, 3));
    // The same keyword, now summed per month instead of listed entry by entry.
    request.display = KeywordReport::Display::ByMonth;
    line("keyword, by month, tongji5.htm", timeIt([&] { keyword.write(request); }, 3),
         alone.time({QStringLiteral(
                        "select 我的月, sum(我的支出), sum(我的收入) from home_sz where 我的备注 like ?1 escape '\\' "
                        "group by +我的月 order by +我的月 asc")},
                    {QStringLiteral("%早饭%")}, 3));

    // The period page's path, given to the single-day page as the page to go back to.
    const QString back = session.dir.pathOf(ReportPages::PeriodPage);
    line("single-day page, SingleDay.htm", timeIt([&] { pages.singleDayPage(QStringLiteral("2026年11月03日"), back); }),
         alone.time(
             {QStringLiteral(
                 "select 我的日, 我的支出, 我的收入, 我的备注 from home_sz where 我的日 = ?1 order by 我的编号 asc")},
             {QStringLiteral("2026/11/03")}));
    // Removed again so that the next size starts with no pages.
    QDir(session.app.reportDir()).removeRecursively();
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt WebEngine needs shared OpenGL contexts, and this attribute must be set before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    // Keeps the last timed window going away from ending the application between measures.
    QApplication::setQuitOnLastWindowClosed(false);
    WebEngineView::install();
    // In the child run started by startBrowserEngineElsewhere, only the engine start is timed, and
    // it is printed as a bare number.
    if (application.arguments().contains(EngineStartOnly)) {
        std::printf("%.1f\n", startBrowserEngine());
        return 0;
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    // Without arguments, books of 100000 and 1000000 entries are timed.
    if (sizes.empty())
        sizes = {100000, 1000000};
    for (int size : sizes)
        benchmark(size);
    return 0;
}
