// Times the import of payment bills: a bill of 10,000 rows read and shown in the preview window;
// its import into a book of 1,000,000 entries in one transaction, beside the same rows (entries,
// bill origins, usage counters) written through sqlite3 alone into an equally synced copy; the
// same bill imported by "kelvor-ledger --import-bill" as a whole process; a WeChat Pay XLSX of
// 50,000 rows read, with the memory the reading takes; and a workbook made to blow up (200 rows
// pointing to one text of a megabyte) read and imported.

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
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

// 200 rows whose category, counterparty and goods are one shared string of a megabyte.
QList<Line> blowUpLines()
{
    const QString huge(1 << 20, u'长');
    QList<Line> lines;
    for (int i = 0; i < 200; ++i)
        lines.append({QStringLiteral("2024-01-05 12:00:00"), huge, huge, huge, QStringLiteral("支出"),
                      QStringLiteral("¥1.00"), QStringLiteral("支付成功"), QStringLiteral("W%1").arg(i)});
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

// A copy of the cached book in a data root of its own, for one run that writes, so that the
// cache stays as it is. The copy is on the disk before the run starts: a run that syncs would
// otherwise wait for the whole copy to be written first.
struct BookCopy
{
    explicit BookCopy(const Book &book)
    {
        app.title = Title;
        app.dataDir = dir.path() + u'/' + Title;
        QDir().mkpath(app.bookDir());
        const QString path = app.pathInBookDir(QStringLiteral("home.mdb"));
        QFile::copy(book.path, path);
        QFile written(path);
        if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0) {
            std::fprintf(stderr, "the copy of the book could not be made\n");
            std::exit(2);
        }
        database.setFile(QStringLiteral("home.mdb"));
        database.readHeader();
    }

    QString root() const { return dir.path(); }

    QTemporaryDir dir;
    LedgerApp app;
    BookDatabase database{app};
};

// The rows of a table as sqlite3 gives them, by their first column, the key.
using Rows = std::map<qint64, QVariantList>;

Rows rowsOf(sqlite3 *db, const QString &table, const QString &where = QString())
{
    Rows rows;
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("select * from %1 %2").arg(table, where).toUtf8().constData(), -1, &statement,
                       nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                row.append(QVariant(qint64(sqlite3_column_int64(statement, i))));
                break;
            case SQLITE_FLOAT:
                row.append(sqlite3_column_double(statement, i));
                break;
            case SQLITE_NULL:
                row.append(QVariant());
                break;
            default:
                row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
            }
        }
        rows.emplace(row.first().toLongLong(), row);
    }
    sqlite3_finalize(statement);
    return rows;
}

// What an import writes: the tables it adds rows to or changes rows of.
const QStringList WrittenTables = {QStringLiteral("home_sz"),     QStringLiteral("home_bill_origins"),
                                   QStringLiteral("home_cyjezc"), QStringLiteral("home_cyjesr"),
                                   QStringLiteral("home_cyzc"),   QStringLiteral("home_cysr"),
                                   QStringLiteral("home_names")};

// The rows an import wrote, table by table: new ones, and changed ones (the counters).
struct WrittenRows
{
    std::map<QString, QList<QVariantList>> added;
    std::map<QString, QList<QVariantList>> changed;
};

std::map<QString, Rows> countersOf(sqlite3 *db)
{
    std::map<QString, Rows> tables;
    for (const QString &table : WrittenTables.mid(2))
        tables[table] = rowsOf(db, table);
    return tables;
}

qint64 lastKey(sqlite3 *db, const QString &table, const QString &key)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("select coalesce(max(%1), 0) from %2").arg(key, table).toUtf8().constData(),
                       -1, &statement, nullptr);
    const qint64 last = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_finalize(statement);
    return last;
}

// The program's import of the planned bill into a copy: milliseconds, and what it wrote.
double importOnce(const Book &book, const QString &file, int *made, WrittenRows *written, qint64 *grownBytes = nullptr)
{
    BookCopy copy(book);
    const qint64 sizeBefore = QFile(copy.database.path()).size();
    const BillReadResult read = BillReader::read(file);
    BillOriginStore origins(copy.database);
    const BillPlan plan = BillPlanner(NoteRules(BillRuleStore(copy.database).all()), [&](const QString &fingerprint) {
                              return origins.contains(fingerprint);
                          }).plan(read.source, read.rows, QStringLiteral("自己"));
    sqlite3 *before = nullptr;
    sqlite3_open_v2(QFile::encodeName(copy.database.path()).constData(), &before, SQLITE_OPEN_READONLY, nullptr);
    const qint64 lastEntry = lastKey(before, QStringLiteral("home_sz"), QStringLiteral("我的编号"));
    const qint64 lastOrigin = lastKey(before, QStringLiteral("home_bill_origins"), QStringLiteral("id"));
    const std::map<QString, Rows> counters = countersOf(before);

    QElapsedTimer timer;
    timer.start();
    *made = BillImport(copy.database).run(plan).value_or(-1);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (grownBytes)
        *grownBytes = QFile(copy.database.path()).size() - sizeBefore;

    *written = {};
    for (const auto &[key, row] :
         rowsOf(before, QStringLiteral("home_sz"), QStringLiteral("where 我的编号 > %1").arg(lastEntry)))
        written->added[QStringLiteral("home_sz")].append(row);
    for (const auto &[key, row] :
         rowsOf(before, QStringLiteral("home_bill_origins"), QStringLiteral("where id > %1").arg(lastOrigin)))
        written->added[QStringLiteral("home_bill_origins")].append(row);
    for (const auto &[table, rows] : countersOf(before)) {
        const Rows &old = counters.at(table);
        for (const auto &[key, row] : rows) {
            const auto found = old.find(key);
            if (found == old.end())
                written->added[table].append(row);
            else if (found->second != row)
                written->changed[table].append(row);
        }
    }
    sqlite3_close(before);
    return elapsed;
}

void bindRow(sqlite3_stmt *statement, const QVariantList &row, int first = 1)
{
    for (int i = 0; i < row.size(); ++i) {
        const QVariant &value = row.at(i);
        if (value.isNull()) {
            sqlite3_bind_null(statement, first + i);
        } else if (value.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(statement, first + i, value.toLongLong());
        } else if (value.typeId() == QMetaType::Double) {
            sqlite3_bind_double(statement, first + i, value.toDouble());
        } else {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(statement, first + i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
}

// The same rows written through sqlite3 alone into a copy of the book, synced as the program
// syncs its book, in one transaction with one prepared statement per table and kind of write.
double sameRowsBySqliteOnce(const Book &book, const WrittenRows &written)
{
    BookCopy copy(book);
    copy.database.close();
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(copy.database.path()).constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    std::map<QString, QStringList> columns;
    for (const QString &table : WrittenTables) {
        sqlite3_stmt *info = nullptr;
        sqlite3_prepare_v2(db,
                           QStringLiteral("select name from pragma_table_info('%1')").arg(table).toUtf8().constData(),
                           -1, &info, nullptr);
        while (sqlite3_step(info) == SQLITE_ROW)
            columns[table].append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 0))));
        sqlite3_finalize(info);
    }

    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto &[table, rows] : written.added) {
        QStringList marks;
        for (int i = 1; i <= columns[table].size(); ++i)
            marks.append(QStringLiteral("?%1").arg(i));
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(
            db, QStringLiteral("insert into %1 values (%2)").arg(table, marks.join(u',')).toUtf8().constData(), -1,
            &insert, nullptr);
        for (const QVariantList &row : rows) {
            bindRow(insert, row);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    for (const auto &[table, rows] : written.changed) {
        const QStringList names = columns[table];
        QStringList sets;
        for (int i = 1; i < names.size(); ++i)
            sets.append(QStringLiteral("%1=?%2").arg(names.at(i)).arg(i + 1));
        sqlite3_stmt *update = nullptr;
        sqlite3_prepare_v2(db,
                           QStringLiteral("update %1 set %2 where %3=?1")
                               .arg(table, sets.join(u','), names.first())
                               .toUtf8()
                               .constData(),
                           -1, &update, nullptr);
        for (const QVariantList &row : rows) {
            bindRow(update, row);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
    }
    const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    const double elapsed = timer.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    if (!committed) {
        std::fprintf(stderr, "sqlite3 alone could not write the rows\n");
        std::exit(2);
    }
    return elapsed;
}

// "kelvor-ledger --import-bill FILE" as a script runs it, from starting the process to its end,
// on a copy of the book as the current book of a data root of its own.
double commandOnce(const Book &book, const QString &file, QByteArray *summary)
{
    BookCopy copy(book);
    copy.database.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELVOR_ROOT"), copy.root());
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(QLatin1String(name), copy.root());
    QProcess program;
    program.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(KELVOR_LEDGER_EXE), {QStringLiteral("--import-bill"), file});
    program.waitForFinished(-1);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    const QList<QByteArray> lines = program.readAllStandardOutput().trimmed().split('\n');
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        std::fprintf(stderr, "the import failed: %s\n", program.readAllStandardError().constData());
        std::exit(2);
    }
    *summary = lines.last();
    return elapsed;
}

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

namespace {

struct SheetFigures
{
    double milliseconds = 0; // the median of the runs
    long peakKilobytes = 0; // the largest of the runs
    int rows = -1;
};

// Reads the sheet in processes of their own, one a run.
SheetFigures readSheetAlone(const QString &sheet, int runs)
{
    SheetFigures result;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QProcess reader;
        reader.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read-sheet"), sheet});
        reader.waitForFinished(-1);
        const QList<QByteArray> figures = reader.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3)
            return SheetFigures();
        times.push_back(figures.at(0).toDouble());
        result.peakKilobytes = std::max(result.peakKilobytes, figures.at(1).toLong());
        result.rows = figures.at(2).toInt();
    }
    result.milliseconds = median(times);
    return result;
}

} // namespace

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
    std::vector<double> commands;
    int made = 0;
    WrittenRows written;
    QByteArray summary;
    for (int run = 0; run < Runs; ++run) {
        preview.push_back(previewOnce(book, alipay, BillRows));
        imports.push_back(importOnce(book, alipay, &made, &written));
        sqliteAlone.push_back(sameRowsBySqliteOnce(book, written));
        commands.push_back(commandOnce(book, alipay, &summary));
    }
    qsizetype rowsWritten = 0;
    for (const auto &tables : {written.added, written.changed}) {
        for (const auto &[table, rows] : tables)
            rowsWritten += rows.size();
    }
    const auto verdict = [](double ms) { return ms <= 1000 ? "met" : "NOT MET"; };
    std::printf("Book of %d entries, bill of %d rows (Alipay CSV, %.1f MB)\n", entries, BillRows,
                double(QFile(alipay).size()) / (1024 * 1024));
    std::printf("  read and shown in the preview:          %8.1f ms   (goal <= 1000 ms: %s)\n", median(preview),
                verdict(median(preview)));
    std::printf("  import of its %d checked rows:        %8.1f ms\n", made, median(imports));
    std::printf("  the same %lld rows through sqlite3 alone: %6.1f ms   (entries, origins, counters; %.2fx)\n",
                qlonglong(rowsWritten), median(sqliteAlone), median(imports) / median(sqliteAlone));
    std::printf("  kelvor-ledger --import-bill, whole process: %4.1f ms   (goal <= 1000 ms: %s)\n", median(commands),
                verdict(median(commands)));
    std::printf("    it said: %s\n", summary.constData());

    // The sheet is read in a process of its own, so that no memory the runs above have freed, and
    // the allocator keeps, hides what the reading takes.
    const SheetFigures figures = readSheetAlone(sheet, Runs);
    if (figures.rows < 0) {
        std::printf("the sheet could not be read\n");
        return 1;
    }
    std::printf("WeChat Pay XLSX of %d rows (%.1f MB), %d rows read\n", SheetRows,
                double(QFile(sheet).size()) / (1024 * 1024), figures.rows);
    std::printf("  read:                                 %8.1f ms   (goal <= 3000 ms)\n", figures.milliseconds);
    std::printf("  memory taken while reading:           %8.1f MB   (goal <= 100 MB)\n",
                double(figures.peakKilobytes) / 1024);

    // Texts of a megabyte are cut as they are read: the workbook costs what a small bill costs.
    const QString blowUp = files.filePath(QStringLiteral("blow-up.xlsx"));
    BillFiles::writeWeChatXlsx(blowUp, blowUpLines());
    const SheetFigures blown = readSheetAlone(blowUp, Runs);
    std::vector<double> blownImports;
    qint64 grown = 0;
    for (int run = 0; run < Runs; ++run)
        blownImports.push_back(importOnce(book, blowUp, &made, &written, &grown));
    std::printf("WeChat Pay XLSX of 200 rows pointing to one text of 1 MB (%.1f KB), %d rows read\n",
                double(QFile(blowUp).size()) / 1024, blown.rows);
    std::printf("  read:                                 %8.1f ms   (goal <= 1000 ms)\n", blown.milliseconds);
    std::printf("  memory taken while reading:           %8.1f MB   (goal <= 50 MB)\n",
                double(blown.peakKilobytes) / 1024);
    std::printf("  import of its %d rows:                %8.1f ms   (goal <= 1000 ms)\n", made, median(blownImports));
    std::printf("  the book grew by                      %8.1f KB   (goal <= 200 KB, a few hundred bytes a row)\n",
                double(grown) / 1024);
    return 0;
}
