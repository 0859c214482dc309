// Times the main window on large books: the program's start as a whole process in each
// standing view, beside the same start on an empty book; the fill of each view, the month view
// and the overview refresh, each beside the time sqlite3 alone needs for the same statements;
// and the memory the "all entries" view takes.

#include "BenchBooks.h"
#include "NamedPart.h"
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
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace BenchBooks;

namespace {

const QString Title = QStringLiteral("棠溪舟家庭记账软件");
const char *const ViewNames[] = {"last 100 view (the default)", "this month view", "all entries view"};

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void chooseView(const Book &book, int view)
{
    Settings(book.root + QStringLiteral("Kelvorsoft.p"), Title)
        .write(QStringLiteral("显示记录"), QString::number(view));
}

// The program's window in this process, for the fills alone.
struct Window
{
    explicit Window(const Book &book) : rootChosen(qputenv("KELVOR_ROOT", book.root.toLocal8Bit()))
    {
        // The program's start: the session's, then the window's.
        session.start();
        window.start();
        window.show();
        // The start-up task comes from the event loop, as in the program.
        QCoreApplication::processEvents();
    }

    bool rootChosen; // before the session: its start reads it
    Session session;
    LedgerApp &app = session.app();
    BookDatabase &book = session.book();
    MainWindow window{session};

    // The main window's parts, found as a user finds them: by their object names.
    RecordList *list() const { return namedPart<RecordList>(&window, QStringLiteral("recordList")); }
    OverviewPanel *overview() const { return namedPart<OverviewPanel>(&window, QStringLiteral("overviewPanel")); }
    ViewChoicePanel *views() const { return namedPart<ViewChoicePanel>(&window, QStringLiteral("viewPanel")); }
};

// One start of the program as a user starts it: milliseconds from starting the process until
// its main window has been painted (the program says so when KELVOR_NOTE_FIRST_PAINT is set).
// The process is killed then, so that no exit, and no backup of the book, follows.
double startOnce(const Book &book, const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELVOR_ROOT"), book.root);
    environment.insert(QStringLiteral("KELVOR_NOTE_FIRST_PAINT"), QStringLiteral("1"));
    // Nothing leaves the machine: the update check at start finds no server.
    environment.insert(QStringLiteral("KELVOR_UPDATE_URL"), QStringLiteral("http://127.0.0.1:9"));
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(QLatin1String(name), home.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(KELVOR_LEDGER_EXE), QStringList());
    while (!program.canReadLine() && program.waitForReadyRead(30000)) { }
    const double elapsed = timer.nsecsElapsed() / 1e6;
    const QByteArray said = program.readLine().trimmed();
    ::kill(pid_t(program.processId()), SIGKILL);
    program.waitForFinished();
    if (said != "first paint") {
        std::fprintf(stderr, "the program did not show its window (\"%s\")\n", said.constData());
        std::exit(2);
    }
    return elapsed;
}

struct StartTimes
{
    double book = 0;
    double empty = 0;
    double ratio = 0; // the median of the pairs' ratios
};

// Starts on the book and on an empty book in turn, so that a machine that slows down or speeds
// up meanwhile slows both alike; the medians of a few pairs, after one pair unmeasured.
StartTimes startAgainstEmpty(const Book &book, const Book &empty, int view, int pairs = 5)
{
    chooseView(book, view);
    chooseView(empty, view);
    const QTemporaryDir home;
    startOnce(book, home);
    startOnce(empty, home);
    std::vector<double> full;
    std::vector<double> bare;
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        full.push_back(startOnce(book, home));
        bare.push_back(startOnce(empty, home));
        ratios.push_back(full.back() / bare.back());
    }
    return {median(full), median(bare), median(ratios)};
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
QStringList overviewStatements(sqlite3 *db)
{
    const QString keys = QStringLiteral(
        "with recursive k(v) as (select max(%1) from home_sz union all select (select max(%1) from home_sz "
        "where %1 < k.v) from k where k.v is not null) select v from k where v is not null");
    QStringList statements = {keys.arg(QStringLiteral("我的月")),
                              keys.arg(QStringLiteral("我的年")) + QStringLiteral(" limit 2")};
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
    return statements;
}

void printStarts(const Book &book, const Book &empty)
{
    std::printf("%-34s %12s %14s %8s\n", "start, exec to first paint", "program ms", "empty book ms", "ratio");
    for (int view : {0, 1, 2}) {
        const StartTimes start = startAgainstEmpty(book, empty, view);
        std::printf("  %-32s %12.1f %14.1f %7.2fx%s\n", ViewNames[view], start.book, start.empty, start.ratio,
                    view == 0 ? (start.ratio <= 1.1 ? "  (goal <= 1.10x: met)" : "  (goal <= 1.10x: NOT MET)") : "");
        std::fflush(stdout);
    }
}

void benchmark(int entries, const Book &empty)
{
    const Book book = bookOfSize(entries);
    const QString thisMonth = QDate::currentDate().toString(QStringLiteral("yyyy/MM"));
    const QString month = QStringLiteral("2022/06");

    std::printf("\n== %d entries ==\n", entries);
    printStarts(book, empty);

    std::printf("%-34s %12s %14s\n", "measure", "program ms", "sqlite3 ms");
    SqliteAlone alone(book.path);
    const QStringList overviewSql = overviewStatements(alone.db());
    std::printf("%-34s %12s %14.1f\n", "  (select * ... order by 我的日期)", "-",
                alone.time({QStringLiteral("select * from home_sz order by 我的日期 asc")}));

    chooseView(book, 0);
    Window w(book);
    RecordList *list = w.list();

    // The fill alone, on a window that is already there. A standing fill also refreshes the
    // overview: sqlite3 runs those statements too.
    const char *fillNames[] = {"fill, last 100 view", "fill, this month view", "fill, all entries view"};
    const QStringList viewSql[] = {listStatements(Last100), listStatements(QStringLiteral(" where 我的月 = ?1")),
                                   listStatements(QString())};
    for (int view : {0, 1, 2}) {
        chooseView(book, view);
        const double fill = timeIt([&] {
            list->fill();
            list->repaint();
        });
        const double sqlite = alone.time(viewSql[view], view == 1 ? QVariantList{thisMonth} : QVariantList{})
            + alone.time(overviewSql);
        std::printf("%-34s %12.1f %14.1f\n", fillNames[view], fill, sqlite);
    }
    const double monthView = timeIt([&] {
        list->fillMonth(month);
        list->repaint();
    });
    std::printf("%-34s %12.1f %14.1f\n", "month view (2022/06)", monthView,
                alone.time(listStatements(QStringLiteral(" where 我的月 = ?1")), {month}));

    OverviewPanel *overviewPanel = w.overview();
    const double overview = timeIt([&] { overviewPanel->refresh(); });
    std::printf("%-34s %12.1f %14.1f\n", "overview refresh", overview, alone.time(overviewSql));
    std::printf(
        "%-34s %12s %14.1f\n", "  (group by 我的月 and 我的年 sums)", "-",
        alone.time(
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
    chooseView(book, 0);
    Window w(book);
    const long before = residentKilobytes();
    w.views()->check(ViewChoicePanel::All);
    chooseView(book, 2);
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
    const Book empty = bookOfSize(0);
    for (int size : sizes)
        benchmark(size, empty);
    return 0;
}
