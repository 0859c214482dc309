/*
 * Converts an Access book into a SQLite book at the same path through a chain of steps, each of
 * which ends the run on failure. convert() opens the old file with AccessReader, writeBook()
 * builds the schema and copies every table in one transaction, checkBook() verifies it,
 * keepOriginal() gives the old file a second name, and the temporary book is renamed over the
 * path. A failing step leaves its reason in m_detail through failWith(), and failed() joins it to
 * the user's message. copyTable() fills m_counts, which checkBook() compares against the new book,
 * and convert() resets all state first, so one converter can be reused.
 */
#include "AccessBookConverter.h"

#include "app/AmountRange.h"
#include "db/DbConnection.h"
#include "db/SqlStatement.h"
#include "db/Transaction.h"
#include "platform/FileLinks.h"
#include "store/BookSchema.h"
#include "store/PasswordHash.h"

#include <QFile>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// Appended to the book's path for the kept original; keepOriginal() adds ".2", ".3" and so on when
// the name is taken.
const QString KeptSuffix = QStringLiteral(".access");

// Columns whose values are passwords: hashed on the way, never copied in clear.
bool isPasswordColumn(const QString &table, const QString &column)
{
    return (table == QLatin1String("home_zbname") && column == QLatin1String("pass"))
        || (table == QLatin1String("home_texts") && column == QLatin1String("Mypass"));
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The new book written beside the original; removed with its journal unless it was moved
// into place.
class TemporaryBook
{
public:
    // mkostemp replaces the six X of the name in place, so m_name holds the real file name
    // afterwards; O_CLOEXEC keeps the descriptor out of child processes.
    explicit TemporaryBook(const QString &target) : m_name(QFile::encodeName(target) + ".XXXXXX")
    {
        const int fd = ::mkostemp(m_name.data(), O_CLOEXEC);
        // With the name cleared, exists() is false and the destructor removes nothing.
        if (fd < 0) {
            m_error = errno;
            m_name.clear();
            return;
        }
        // Writable for its owner even when the old file was not: it is the book used from now on.
        struct stat info
        { };
        // Only the permission bits of the old file are copied, with owner read and write added: an
        // original of 0444 gives 0644. When stat fails, the mode mkostemp gave is kept.
        if (::stat(QFile::encodeName(target).constData(), &info) == 0)
            ::fchmod(fd, (info.st_mode & 0777) | S_IRUSR | S_IWUSR);
        ::close(fd);
    }
    ~TemporaryBook()
    {
        // The journal is removed as well because SQLite may leave it beside the book after a
        // failed write; after moveTo() succeeds the name is empty and the moved book stays.
        if (!m_name.isEmpty()) {
            ::unlink(m_name.constData());
            ::unlink((m_name + "-journal").constData());
        }
    }
    TemporaryBook(const TemporaryBook &) = delete;
    TemporaryBook &operator=(const TemporaryBook &) = delete;

    bool exists() const { return !m_name.isEmpty(); }
    int error() const { return m_error; }
    QString path() const { return QFile::decodeName(m_name); }

    // Moves the book over the target; on success it is no longer temporary.
    bool moveTo(const QString &target)
    {
        // The temporary file lies in the same directory as the target, so rename replaces the
        // target in one step.
        if (::rename(m_name.constData(), QFile::encodeName(target).constData()) != 0) {
            m_error = errno;
            return false;
        }
        m_name.clear();
        return true;
    }

private:
    QByteArray m_name;
    int m_error = 0;
};

struct ColumnInfo
{
    QString name;
    bool isText = false;
    bool isKey = false;
};

QList<ColumnInfo> columnsOf(const DbConnection &db, const QString &table)
{
    QList<ColumnInfo> columns;
    // pk is above zero for primary key columns, and the rows come in declaration order, which is
    // the order of the values in each row.
    SqlStatement statement = db.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"));
    statement.bind(1, table);
    while (statement.next())
        columns.append(
            {statement.text(0), statement.text(1).startsWith(QLatin1String("TEXT")), statement.integer(2) > 0});
    return columns;
}

QString insertStatement(const QString &table, const QList<ColumnInfo> &columns)
{
    QStringList names;
    QStringList places;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        names.append(columns.at(i).name);
        // For columns a and b of table t this gives "INSERT INTO t (a, b) VALUES (?1, ?2)".
        places.append(QStringLiteral("?%1").arg(i + 1));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")), places.join(QStringLiteral(", ")));
}

// The columns of the entries that hold amounts.
bool isAmountColumn(const QString &table, const QString &column)
{
    return table == QLatin1String("home_sz")
        && (column == QStringLiteral("我的支出") || column == QStringLiteral("我的收入"));
}

// The first amount of the row that lies outside the program's range.
std::optional<double> amountOutOfRange(const QString &table, const QList<ColumnInfo> &columns, const QVariantList &row)
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // Null amounts are not checked.
        if (!isAmountColumn(table, columns.at(i).name) || row.at(i).isNull())
            continue;
        const double amount = row.at(i).toDouble();
        if (!AmountRange::contains(amount))
            return amount;
    }
    return std::nullopt;
}

// The values as the new book keeps them: an empty text is an empty text, never a null, and a
// password in clear becomes its hash.
QVariantList storedValues(const QString &table, const QList<ColumnInfo> &columns, QVariantList row)
{
    // The row is a copy, so the caller's row is unchanged. A value already in hash form is not
    // hashed a second time.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        QVariant &value = row[i];
        if (columns.at(i).isText && value.isNull())
            value = QStringLiteral("");
        if (isPasswordColumn(table, columns.at(i).name)) {
            const QString password = value.toString();
            if (!password.isEmpty() && !PasswordHash::isHash(password))
                value = PasswordHash::hash(password);
        }
    }
    return row;
}

} // namespace

QString AccessConversion::text() const
{
    return detail.isEmpty() ? message : message + u'\n' + detail;
}

AccessBookConverter::AccessBookConverter(qsizetype firstValueBuffer) : m_firstValueBuffer(firstValueBuffer)
{ }

AccessConversion AccessBookConverter::convert(const QString &path)
{
    // All state is reset, so one converter can convert several files.
    m_path = path;
    m_kept.clear();
    m_detail.clear();
    m_counts.clear();
    m_amountRefused = false;

    AccessReader reader(path);
    if (!reader.isOpen()) {
        m_detail = reader.errorText();
        return failed(QStringLiteral("无法读取旧版账本 %1,没有转换").arg(path));
    }
    if (!reader.isBook())
        return failed(QStringLiteral("文件 %1 不是账本(其中没有账本的表 home_zbname),没有转换").arg(path));

    // On every failure return below, the destructor removes the temporary book.
    TemporaryBook book(path);
    if (!book.exists()) {
        m_detail = systemError(book.error());
        return failed(QStringLiteral("旧版账本 %1 无法转换:新账本无法写入它所在的文件夹,原文件没有改动").arg(path));
    }
    if (!writeBook(reader, book.path())) {
        if (m_amountRefused)
            return failed(QStringLiteral("旧版账本 %1 无法转换:其中有超出范围的金额,原文件没有改动").arg(path));
        return failed(QStringLiteral("旧版账本 %1 无法转换:新账本写入失败,原文件没有改动").arg(path));
    }
    // The second name has to exist before the rename, or renaming the new book over the path would
    // drop the original.
    if (!keepOriginal())
        return failed(QStringLiteral("旧版账本 %1 无法转换:原文件无法另存一份,原文件没有改动").arg(path));
    if (!book.moveTo(path)) {
        m_detail = systemError(book.error());
        // Only the added name is removed; the original is still at its path.
        QFile::remove(m_kept);
        return failed(QStringLiteral("旧版账本 %1 无法转换:新账本无法放到原来的位置,原文件没有改动").arg(path));
    }
    // Syncs the directory so the rename is on the disk.
    FileLinks::syncDirectoryOf(path);

    AccessConversion result;
    result.ok = true;
    result.keptOriginal = m_kept;
    return result;
}

bool AccessBookConverter::writeBook(AccessReader &reader, const QString &file)
{
    DbConnection db;
    // Errors are not reported by the connection; failWith() keeps them for the result instead.
    db.setReportErrors(false);
    if (!db.open(file))
        return failWith(db.lastError());
    {
        Transaction transaction(db);
        if (!transaction.isActive())
            return failWith(db.lastError());
        // The schema and every table are written in the one transaction, so a failure leaves no
        // half-filled book to commit.
        for (const QString &statement : BookSchema::newBookStatements()) {
            if (!db.execute(statement))
                return failWith(db.lastError());
        }
        for (const QString &table : BookSchema::tableNames()) {
            if (!copyTable(reader, db, table))
                return false;
        }
        // The engine writes the book to the disk before the commit returns (synchronous FULL).
        if (!transaction.commit())
            return failWith(db.lastError());
    }
    // Runs after the commit, on the book as stored.
    return checkBook(db);
}

bool AccessBookConverter::copyTable(AccessReader &reader, const DbConnection &db, const QString &table)
{
    // The columns come from the new book's schema and are asked of the old table by these names; a
    // column the old table lacks is read as null, which storedValues() turns into empty text for a
    // text column.
    const QList<ColumnInfo> columns = columnsOf(db, table);
    // Books of early versions may lack a table; it stays empty in the new book.
    if (!reader.hasTable(table)) {
        m_counts.append({table, 0, 0});
        return true;
    }
    QStringList names;
    // Stays 0 when no column is a key; with several key columns the last one is used.
    qsizetype keyIndex = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        names.append(columns.at(i).name);
        if (columns.at(i).isKey)
            keyIndex = i;
    }
    SqlStatement insert = db.prepare(insertStatement(table, columns));
    if (!insert.isValid())
        return failWith(insert.errorText());

    // A first buffer of 1000 bytes grows to 8000, then 64000. The reader caps the buffer at its
    // largest possible value and reports no cut-short value at that size, so the loop ends.
    for (qsizetype buffer = m_firstValueBuffer;; buffer *= 8) {
        // A read that has to start again with a larger buffer takes back what it wrote.
        if (!db.execute(QStringLiteral("SAVEPOINT copy_table")))
            return failWith(db.lastError());
        qint64 rows = 0;
        qint64 largestKey = 0;
        bool writeFailed = false;
        std::optional<double> refusedAmount;
        qint64 refusedKey = 0;
        AccessTableInfo info;
        const auto status = reader.readRows(
            table, names, buffer,
            [&](const QVariantList &row) {
                // Returning false stops the read; an out-of-range row is not inserted, and its key
                // is kept for the message.
                if (const std::optional<double> amount = amountOutOfRange(table, columns, row)) {
                    refusedAmount = amount;
                    refusedKey = row.at(keyIndex).toLongLong();
                    return false;
                }
                // The prepared insert is reused for every row, so it is reset before new values
                // are bound.
                insert.reset();
                if (!insert.bindAll(storedValues(table, columns, row)) || !insert.run()) {
                    writeFailed = true;
                    return false;
                }
                ++rows;
                largestKey = std::max(largestKey, row.at(keyIndex).toLongLong());
                return true;
            },
            &info);

        // RELEASE follows ROLLBACK TO because the rollback keeps the savepoint open, and the next
        // pass opens its own.
        if (status == AccessReader::ReadStatus::ValueTooLong) {
            if (!db.execute(QStringLiteral("ROLLBACK TO copy_table"))
                || !db.execute(QStringLiteral("RELEASE copy_table")))
                return failWith(db.lastError());
            continue;
        }
        // A refused amount or a failed insert stops the read with status Stopped, so these are
        // checked before the status.
        if (refusedAmount) {
            m_amountRefused = true;
            return failWith(QStringLiteral("表 %1 编号 %2 的记录:%3")
                                .arg(table)
                                .arg(refusedKey)
                                .arg(AmountRange::refusal(QString::number(*refusedAmount, 'g', 15))));
        }
        if (writeFailed)
            return failWith(QStringLiteral("表 %1:%2").arg(table, insert.errorText()));
        if (status != AccessReader::ReadStatus::Done)
            return failWith(reader.errorText());
        if (!db.execute(QStringLiteral("RELEASE copy_table")))
            return failWith(db.lastError());
        m_counts.append({table, info.declaredRows, rows});
        // If the highest key read is 57 and the old counter is 60, the table goes on numbering
        // after 60.
        return continueNumbering(db, table, std::max(largestKey, info.lastAutoNumber));
    }
}

bool AccessBookConverter::continueNumbering(const DbConnection &db, const QString &table, qint64 last)
{
    // Zero or less means an empty table with no counter, so nothing is written.
    if (last <= 0)
        return true;
    const QVariantList values = {table, last};
    if (!db.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1"), values))
        return failWith(db.lastError());
    // The sequence table has no unique name, so a row is inserted only when the update changed
    // none, and one table never gets two rows here.
    if (db.changes() == 0
        && !db.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"), values))
        return failWith(db.lastError());
    return true;
}

bool AccessBookConverter::checkBook(const DbConnection &db)
{
    SqlStatement integrity = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    if (!integrity.next())
        return failWith(integrity.errorText());
    // The check returns the single row "ok" when the book is sound; otherwise its first row is the
    // problem, which becomes the detail.
    if (integrity.text(0) != QLatin1String("ok"))
        return failWith(integrity.text(0));

    for (const TableCount &count : std::as_const(m_counts)) {
        SqlStatement rows = db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(count.table));
        if (!rows.next())
            return failWith(rows.errorText());
        const qint64 stored = rows.integer(0);
        // Both counts must match: declared 120, read 118 and stored 118 fails. A table missing in
        // the old file was counted 0 and 0, so its new table must be empty.
        if (stored != count.declared || stored != count.read)
            return failWith(QStringLiteral("表 %1:原文件记有 %2 行,读出 %3 行,新账本中有 %4 行")
                                .arg(count.table)
                                .arg(count.declared)
                                .arg(count.read)
                                .arg(stored));
    }
    return true;
}

bool AccessBookConverter::keepOriginal()
{
    // Tries the plain suffix first, then numbered ones.
    for (int number = 1;; ++number) {
        QString kept = m_path + KeptSuffix;
        if (number > 1)
            kept += QStringLiteral(".%1").arg(number);
        const int error = FileLinks::addName(m_path, kept);
        if (error == 0) {
            m_kept = kept;
            // The second name is on the disk before the first one goes to the new book.
            FileLinks::syncDirectoryOf(m_path);
            return true;
        }
        // EEXIST only means the name is taken, so the next number is tried; any other error, or
        // the thousandth name, ends the search.
        if (error != EEXIST || number >= 1000)
            return failWith(QStringLiteral("%1:%2").arg(kept, systemError(error)));
    }
}

// Returns false so that callers can write "return failWith(...)".
bool AccessBookConverter::failWith(const QString &detail)
{
    m_detail = detail;
    return false;
}

// ok stays false; the detail is whatever the last failing step recorded.
AccessConversion AccessBookConverter::failed(const QString &message)
{
    AccessConversion result;
    result.message = message;
    result.detail = m_detail;
    return result;
}
