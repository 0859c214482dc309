// Times the main window on large books: start-up in each standing view, the month view, the
// overview refresh and the memory the "all entries" view takes, each beside the time sqlite3
// alone needs for the same statements.

#include "BenchBooks.h"
#include "app/LedgerApp.h"
#include "app/Settings.h"
#include "session/Session.h"
#include "store/BookDatabase.h"
#include "store/EntryWriter.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OverviewPanel.h"
#include "ui/main/RecordList.h"
#include "ui/main/ViewChoicePanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace BenchBooks;

namespace {

const QString Title = QStringLiteral("棠溪舟家庭记账软件");

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

struct Window
{
    Session session;
    LedgerApp &app = session.app();
    BookDatabase &book = session.book();
    MainWindow window{session};

    // The program's start: the session's, then the window's.
    void start()
    {
        session.start();
        window.start();
    }

    // The main window's parts, found as a user finds them: by their object names.
    RecordList *list() const { return window.findChild<RecordList *>(QStringLiteral("recordList")); }
    OverviewPanel *overview() const { return window.findChild<OverviewPanel *>(QStringLiteral("overviewPanel")); }
    ViewChoicePanel *views() const { return window.findChild<ViewChoicePanel *>(QStringLiteral("viewPanel")); }
};

// Start-up as the program does it, until the filled window has been painted.
double startInView(const Book &book, int view)
{
    qputenv("KELVOR_ROOT", book.root.toLocal8Bit());
    Settings(book.root + QStringLiteral("Kelvorsoft.p"), Title)
        .write(QStringLiteral("显示记录"), QString::number(view));
    return timeIt(
        [] {
            Window w;
            w.start();
            w.window.show();
            w.window.runStartupTask();
            w.window.repaint();
            QCoreApplication::processEvents();
            w.window.hide();
        },
        3);
}

const QString OrderedNumbers = QStringLiteral("select 我的编号 from home_sz%1 order by 我的日期, 我的编号");
const QString Totals = QStringLiteral("select total(我的支出), total(我的收入) from home_sz%1");
const QString Last100 = QStringLiteral(
    " where 我的日期 >= coalesce((select 我的日期 from home_sz order by 我的日期 desc limit 1 offset 99), '')");

QStringList listStatements(const QString &where)
{
    return {OrderedNumbers.arg(where), Totals.arg(where)};
}

// What an overview refresh runs: the month and year keys, then the sums of three months and
// two years (keys are read here first and written into the statements; they are our own).
QStringList overviewStatements(const QString &path)
{
    const QString keys = QStringLiteral(
        "with recursive k(v) as (select max(%1) from home_sz union all select (select max(%1) from home_sz "
        "where %1 < k.v) from k where k.v is not null) select v from k where v is not null");
    QStringList statements = {keys.arg(QStringLiteral("我的月")),
                              keys.arg(QStringLiteral("我的年")) + QStringLiteral(" limit 2")};
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (int i = 0; i < 2; ++i) {
        const QString column = i == 0 ? QStringLiteral("我的月") : QStringLiteral("我的年");
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db,
                           (keys.arg(column) + QStringLiteral(" limit %1").arg(i == 0 ? 3 : 2)).toUtf8().constData(),
                           -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const QString key = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
            statements.append(QStringLiteral("select total(我的支出), total(我的收入) from home_sz where %1 = '%2'")
                                  .arg(column, key));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return statements;
}

void benchmark(int entries)
{
    const Book book = bookOfSize(entries);
    qputenv("KELVOR_ROOT", book.root.toLocal8Bit());
    const QString thisMonth = QDate::currentDate().toString(QStringLiteral("yyyy/MM"));
    const QString month = QStringLiteral("2022/06");

    std::printf("\n== %d entries ==\n", entries);
    std::printf("%-34s %12s %14s\n", "measure", "program ms", "sqlite3 ms");

    // Starting shows the list and refreshes the overview: sqlite3 runs both sets of statements.
    const double overviewAlone = sqliteOnly(book.path, overviewStatements(book.path));
    const double last100 = startInView(book, 0);
    std::printf("%-34s %12.1f %14.1f\n", "start, last 100 view", last100,
                sqliteOnly(book.path, listStatements(Last100)) + overviewAlone);
    const double current = startInView(book, 1);
    std::printf("%-34s %12.1f %14.1f\n", "start, this month view", current,
                sqliteOnly(book.path, listStatements(QStringLiteral(" where 我的月 = ?1")), {thisMonth})
                    + overviewAlone);
    const double all = startInView(book, 2);
    std::printf("%-34s %12.1f %14.1f\n", "start, all entries view", all,
                sqliteOnly(book.path, listStatements(QString())) + overviewAlone);
    std::printf("%-34s %12s %14.1f\n", "  (select * ... order by 我的日期)", "-",
                sqliteOnly(book.path, {QStringLiteral("select * from home_sz order by 我的日期 asc")}));

    Settings(book.root + QStringLiteral("Kelvorsoft.p"), Title).write(QStringLiteral("显示记录"), QStringLiteral("0"));
    Window w;
    w.start();
    w.window.show();
    QCoreApplication::processEvents();
    RecordList *list = w.list();
    OverviewPanel *overviewPanel = w.overview();

    // The fill alone, on a window that is already there.
    const char *viewNames[] = {"fill, last 100 view", "fill, this month view", "fill, all entries view"};
    const QStringList viewSql[] = {listStatements(Last100), listStatements(QStringLiteral(" where 我的月 = ?1")),
                                   listStatements(QString())};
    for (int view : {0, 1, 2}) {
        Settings(book.root + QStringLiteral("Kelvorsoft.p"), Title)
            .write(QStringLiteral("显示记录"), QString::number(view));
        const double fill = timeIt([&] {
            list->fill();
            list->repaint();
        });
        // A standing fill also refreshes the overview: sqlite3 runs those statements too.
        const double alone = sqliteOnly(book.path, viewSql[view], view == 1 ? QVariantList{thisMonth} : QVariantList{})
            + sqliteOnly(book.path, overviewStatements(book.path));
        std::printf("%-34s %12.1f %14.1f\n", viewNames[view], fill, alone);
    }
    const double monthView = timeIt([&] {
        list->fillMonth(month);
        list->repaint();
    });
    std::printf("%-34s %12.1f %14.1f\n", "month view (2022/06)", monthView,
                sqliteOnly(book.path, listStatements(QStringLiteral(" where 我的月 = ?1")), {month}));

    const double overview = timeIt([&] { overviewPanel->refresh(); });
    const QStringList overviewSql = overviewStatements(book.path);
    std::printf("%-34s %12.1f %14.1f\n", "overview refresh", overview, sqliteOnly(book.path, overviewSql));
    std::printf(
        "%-34s %12s %14.1f\n", "  (group by 我的月 and 我的年 sums)", "-",
        sqliteOnly(
            book.path,
            {QStringLiteral(
                 "select 我的月, sum(我的支出), sum(我的收入) from home_sz group by 我的月 order by 我的月 desc"),
             QStringLiteral(
                 "select 我的年, sum(我的支出), sum(我的收入) from home_sz group by 我的年 order by 我的年 desc")}));

    // Saving an entry with its counters as the editor does (one transaction), then taking it out
    // again so that the cached book keeps its size.
    const double saveAndRemove = timeIt(
        [&] {
            EntryWriter writer(w.book);
            const QDateTime when(QDate(2026, 12, 1), QTime(8, 0));
            const qint64 number =
                writer.add(TypedEntry{EntryKind::Expense, 12.5, when, QStringLiteral("早饭"), QStringLiteral("妈妈")});
            writer.remove(number);
        },
        15);
    std::printf("%-34s %12.1f %14s\n", "save+remove, one transaction", saveAndRemove, "-");

    std::fflush(stdout);
    QProcess measure;
    measure.setProcessChannelMode(QProcess::ForwardedChannels);
    measure.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), QString::number(entries)});
    measure.waitForFinished(-1);
}

// In a fresh process: the memory the "all entries" view adds to a window showing the last 100.
void measureMemory(int entries)
{
    const Book book = bookOfSize(entries);
    qputenv("KELVOR_ROOT", book.root.toLocal8Bit());
    Settings(book.root + QStringLiteral("Kelvorsoft.p"), Title).write(QStringLiteral("显示记录"), QStringLiteral("0"));
    Window w;
    w.start();
    w.window.show();
    w.window.runStartupTask();
    QCoreApplication::processEvents();
    const long before = residentKilobytes();
    w.views()->check(ViewChoicePanel::All);
    Settings(book.root + QStringLiteral("Kelvorsoft.p"), Title).write(QStringLiteral("显示记录"), QStringLiteral("2"));
    RecordList *list = w.list();
    list->fill();
    list->repaint();
    // Walk through the whole list as a user scrolling would, a screen at a time.
    const int rows = list->model()->rowCount();
    for (int row = 0; row < rows; row += std::max(1, rows / 200)) {
        list->scrollTo(list->model()->index(row, 0));
        list->repaint();
    }
    QCoreApplication::processEvents();
    const long after = residentKilobytes();
    std::printf("%-34s %9.1f MB (resident %.1f MB)\n", "memory growth, all entries view", (after - before) / 1024.0,
                after / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc == 3 && QByteArray(argv[1]) == "--memory") {
        measureMemory(QString::fromLocal8Bit(argv[2]).toInt());
        return 0;
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {10000, 100000, 1000000};
    for (int size : sizes)
        benchmark(size);
    return 0;
}
