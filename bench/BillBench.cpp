// Times the import of payment bills: a bill of 10,000 rows read and shown in the preview window,
// its import into a book of 1,000,000 entries in one transaction beside the same inserts through
// sqlite3 alone, and a WeChat Pay XLSX of 50,000 rows read, with the memory the reading takes.

#include "BenchBooks.h"
#include "BillFiles.h"
#include "NamedPart.h"
#include "app/LedgerApp.h"
#include "bill/BillImport.h"
#include "bill/BillPlanner.h"
#include "bill/BillReader.h"
#include "store/BillOriginStore.h"
#include "store/BillRuleStore.h"
#include "store/BookDatabase.h"
#include "ui/bill/BillImportWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace BenchBooks;
using BillFiles::Line;

namespace {

const QString Title = QStringLiteral("棠溪舟家庭记账软件");

// A month of a busy household, many times over: shops, meals, transfers, some income and some
// rows that are neither.
QList<Line> billLines(int count, bool weChat)
{
    const QStringList categories = weChat ? QStringList{QStringLiteral("商户消费"), QStringLiteral("扫二维码付款"),
                                                        QStringLiteral("微信红包"), QStringLiteral("转账")}
                                          : QStringList{QStringLiteral("餐饮美食"), QStringLiteral("交通出行"),
                                                        QStringLiteral("日用百货"), QStringLiteral("转账红包")};
    const QStringList shops = {QStringLiteral("便利店"), QStringLiteral("面馆"), QStringLiteral("地铁"),
                               QStringLiteral("超市"),   QStringLiteral("药店"), QStringLiteral("网店")};
    QRandomGenerator random(20240201);
    QList<Line> lines;
    lines.reserve(count);
    const QDateTime first(QDate(2024, 1, 1), QTime(0, 0));
    for (int i = 0; i < count; ++i) {
        const int kind = random.bounded(20);
        const QString direction = kind == 0 ? (weChat ? QStringLiteral("/") : QStringLiteral("不计收支"))
            : kind == 1                     ? QStringLiteral("收入")
                                            : QStringLiteral("支出");
        const QString amount = QString::number(random.bounded(1, 50000) / 100.0, 'f', 2);
        lines.append({first.addSecs(qint64(i) * 250).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                      categories.at(random.bounded(int(categories.size()))),
                      shops.at(random.bounded(int(shops.size()))), QStringLiteral("商品%1").arg(random.bounded(500)),
                      direction, (weChat ? QStringLiteral("¥") : QString()) + amount,
                      weChat ? QStringLiteral("支付成功") : QStringLiteral("交易成功"),
                      QStringLiteral("2024%1").arg(i, 20, 10, QChar(u'0')), QStringLiteral("M%1").arg(i)});
    }
    return lines;
}

long statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// The peak resident memory counts from now on.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A copy of the cached book for one run that writes, so that the cache stays as it is.
struct BookCopy
{
    explicit BookCopy(const Book &book)
    {
        app.title = Title;
        app.dataDir = dir.path();
        QDir().mkpath(app.bookDir());
        QFile::copy(book.path, app.pathInBookDir(QStringLiteral("home.mdb")));
        database.setFile(QStringLiteral("home.mdb"));
        database.readHeader();
    }

    QTemporaryDir dir;
    LedgerApp app;
    BookDatabase database{app};
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// From "导入支付宝/微信账单" with the file chosen until the rows are painted.
double previewOnce(const Book &book, const QString &file, int rows)
{
    BookCopy copy(book);
    QElapsedTimer timer;
    timer.start();
    BillImportWindow *window = BillImportWindow::open(copy.app, copy.database, file, nullptr);
    // The progress bar goes once the reading is over.
    const QProgressBar *progress = namedPart<QProgressBar>(window, QStringLiteral("billReadProgress"));
    while (!progress->isHidden())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QTableView *table = namedPart<QTableView>(window, QStringLiteral("billRowTable"));
    table->repaint();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (table->model()->rowCount() != rows)
        std::printf("  (the preview shows %d rows, not %d)\n", table->model()->rowCount(), rows);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return elapsed;
}

double importOnce(const Book &book, const QString &file, int *made)
{
    BookCopy copy(book);
    const BillReadResult read = BillReader::read(file);
    BillOriginStore origins(copy.database);
    const BillPlan plan = BillPlanner(NoteRules(BillRuleStore(copy.database).all()), [&](const QString &fingerprint) {
                              return origins.contains(fingerprint);
                          }).plan(read.source, read.rows, QStringLiteral("自己"));
    QElapsedTimer timer;
    timer.start();
    *made = BillImport(copy.database).run(plan).value_or(-1);
    return timer.nsecsElapsed() / 1e6;
}

// The same number of rows into home_sz through sqlite3 alone, in one transaction.
double sqliteInsertsOnce(const Book &book, int rows)
{
    BookCopy copy(book);
    copy.database.close();
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(copy.database.path()).constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(
        db,
        "insert into home_sz (我的日期, 我的支出, 我的收入, 我的备注, 我的操作员, 我的日, 我的月, 我的年, 我的时间)"
        " values (?1, ?2, 0, '餐饮', '自己', ?3, ?4, ?5, ?6)",
        -1, &insert, nullptr);
    const QDateTime first(QDate(2024, 1, 1), QTime(0, 0));
    for (int i = 0; i < rows; ++i) {
        const QByteArray date = first.addSecs(qint64(i) * 250).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toUtf8();
        const QByteArray stored = date.left(10).replace('/', '-') + " 00:00:00";
        sqlite3_bind_text(insert, 1, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 2, (i % 5000) / 100.0 + 1);
        sqlite3_bind_text(insert, 3, date.constData(), 10, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, date.constData(), 7, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, date.constData(), 4, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, stored.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return elapsed;
}

} // namespace

// Reads the sheet and prints the milliseconds, the kilobytes the reading took at its peak and
// the rows read.
int readSheet(const QString &path)
{
    const long before = statusKilobytes("VmRSS:");
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    const BillReadResult read = BillReader::read(path);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    std::printf("%.1f %ld %d\n", elapsed, statusKilobytes("VmHWM:") - before, int(read.rows.size()));
    return read.isRead() ? 0 : 1;
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--read-sheet") == 0) {
        QCoreApplication application(argc, argv);
        return readSheet(QString::fromLocal8Bit(argv[2]));
    }
    QApplication application(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 1000000;
    constexpr int BillRows = 10000;
    constexpr int SheetRows = 50000;
    constexpr int Runs = 3;
    const Book book = bookOfSize(entries);
    QTemporaryDir files;
    const QString alipay = files.filePath(QStringLiteral("alipay.csv"));
    const QString sheet = files.filePath(QStringLiteral("wechat.xlsx"));
    BillFiles::writeFile(alipay, BillFiles::alipayCsv(billLines(BillRows, false)));
    BillFiles::writeWeChatXlsx(sheet, billLines(SheetRows, true));

    std::vector<double> preview;
    std::vector<double> imports;
    std::vector<double> sqliteAlone;
    int made = 0;
    for (int run = 0; run < Runs; ++run) {
        preview.push_back(previewOnce(book, alipay, BillRows));
        imports.push_back(importOnce(book, alipay, &made));
        sqliteAlone.push_back(sqliteInsertsOnce(book, made));
    }
    std::printf("Book of %d entries, bill of %d rows (Alipay CSV, %.1f MB)\n", entries, BillRows,
                double(QFile(alipay).size()) / (1024 * 1024));
    std::printf("  read and shown in the preview:        %8.1f ms   (goal <= 1000 ms)\n", median(preview));
    std::printf("  import of its %d checked rows:      %8.1f ms   (goal <= 1000 ms)\n", made, median(imports));
    std::printf("  the same inserts through sqlite3 alone: %6.1f ms\n", median(sqliteAlone));

    // The sheet is read in a process of its own, so that no memory the runs above have freed, and
    // the allocator keeps, hides what the reading takes.
    std::vector<double> sheetTimes;
    long peak = 0;
    int sheetRowsRead = 0;
    for (int run = 0; run < Runs; ++run) {
        QProcess reader;
        reader.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read-sheet"), sheet});
        reader.waitForFinished(-1);
        const QList<QByteArray> figures = reader.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3) {
            std::printf("the sheet could not be read\n");
            return 1;
        }
        sheetTimes.push_back(figures.at(0).toDouble());
        peak = std::max(peak, figures.at(1).toLong());
        sheetRowsRead = figures.at(2).toInt();
    }
    std::printf("WeChat Pay XLSX of %d rows (%.1f MB), %d rows read\n", SheetRows,
                double(QFile(sheet).size()) / (1024 * 1024), sheetRowsRead);
    std::printf("  read:                                 %8.1f ms   (goal <= 3000 ms)\n", median(sheetTimes));
    std::printf("  memory taken while reading:           %8.1f MB   (goal <= 100 MB)\n", double(peak) / 1024);
    return 0;
}
