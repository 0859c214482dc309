#include "AccessReader.h"

#include "store/AccessFormat.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <mutex>
#include <vector>

// mdbtools.h includes glib.h inside extern "C", where the C++ parts of glib cannot be declared;
// including glib.h first makes that inner include a no-op.
#include <glib.h>
#include <mdbtools.h>

namespace {

const QString HeaderTable = QStringLiteral("home_zbname");

std::recursive_mutex &libraryLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// Stored text takes at most twice its stored size as UTF-8 (a compressed Latin-1 character
// becomes two bytes, a UTF-16 unit at most three), and no value is larger than the file, so a
// buffer of twice the file size holds any value.
qsizetype largestValueOf(qint64 fileSize)
{
    return qsizetype(fileSize) * 2 + 4096;
}

struct TableFree
{
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableFree>;

bool isText(const MdbColumn *column)
{
    return column->col_type == MDB_TEXT || column->col_type == MDB_MEMO;
}

// Bytes a fixed-size value needs in the row, or 0 for a type that is not read.
int fixedSizeOf(const MdbColumn *column)
{
    switch (column->col_type) {
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_FLOAT:
        return 4;
    case MDB_DOUBLE:
    case MDB_DATETIME:
        return 8;
    default:
        return 0;
    }
}

// How reading one value of a row went.
enum class Cell { Read, CutShort, Damaged, DateOutOfRange };

// One requested column of a table being read.
struct Source
{
    MdbColumn *column = nullptr; // null when the table lacks the column
    std::unique_ptr<char[]> text;
    int textLength = 0;
};

} // namespace

struct AccessReader::Handle
{
    // Taken before the file is opened and released after it is closed.
    std::unique_lock<std::recursive_mutex> lock{libraryLock()};
    MdbHandle *mdb = nullptr;
    qsizetype largestValue = 0;
    QByteArray charset;

    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }

    // libmdb hands out text in the charset it was set up with: UTF-8 unless the environment
    // chose another.
    QString decode(const char *data, qsizetype size) const
    {
        if (charset.compare("UTF-8", Qt::CaseInsensitive) != 0) {
            QStringDecoder decoder(charset.constData());
            if (decoder.isValid())
                return decoder.decode(QByteArrayView(data, size));
        }
        return QString::fromUtf8(data, size);
    }

    // The table definition page holds the row count and the AutoNumber counter side by side.
    bool readCounts(MdbTableDef *table, AccessTableInfo *info) const
    {
        if (mdb_read_pg(mdb, table->entry->table_pg) != mdb->fmt->pg_size)
            return false;
        if (info) {
            info->declaredRows = qint64(table->num_rows);
            info->lastAutoNumber = qint64(qint32(mdb_get_int32(mdb->pg_buf, mdb->fmt->tab_num_rows_offset + 4)));
        }
        return true;
    }

    // Text columns get buffers of the given size for the library to fill; fixed-size values are
    // read from the row itself. False, naming the column, for a type that is not read.
    bool bindColumns(MdbTableDef *table, const QStringList &names, qsizetype buffer, std::vector<Source> *sources,
                     QString *unreadable) const
    {
        mdb_set_bind_size(mdb, size_t(buffer));
        sources->resize(size_t(names.size()));
        for (qsizetype i = 0; i < names.size(); ++i) {
            Source &source = (*sources)[size_t(i)];
            int number = 0;
            source.column = findColumn(table, names.at(i), &number);
            if (!source.column)
                continue;
            if (isText(source.column)) {
                source.text = std::make_unique_for_overwrite<char[]>(size_t(buffer));
                source.text[0] = '\0';
                mdb_bind_column(table, number, source.text.get(), &source.textLength);
            } else if (fixedSizeOf(source.column) == 0) {
                *unreadable = names.at(i);
                return false;
            }
        }
        return true;
    }

    Cell readCell(const Source &source, qsizetype buffer, QVariant *value) const
    {
        const MdbColumn *column = source.column;
        if (!column)
            return Cell::Read;
        if (isText(column)) {
            // A value that filled the buffer may have been cut short.
            if (source.textLength + 4 >= buffer && buffer < largestValue)
                return Cell::CutShort;
            if (source.textLength > 0)
                *value = decode(source.text.get(), source.textLength);
            return Cell::Read;
        }
        if (column->cur_value_len == 0)
            return Cell::Read;
        const int start = column->cur_value_start;
        const int size = fixedSizeOf(column);
        if (column->cur_value_len < size || start < 0 || start + size > int(mdb->fmt->pg_size))
            return Cell::Damaged;
        // The library's own text form of a Double has too few digits to give the same number back.
        switch (column->col_type) {
        case MDB_BYTE:
            *value = qint64(mdb_get_byte(mdb->pg_buf, start));
            break;
        case MDB_INT:
            *value = qint64(qint16(mdb_get_int16(mdb->pg_buf, start)));
            break;
        case MDB_LONGINT:
            *value = qint64(qint32(mdb_get_int32(mdb->pg_buf, start)));
            break;
        case MDB_FLOAT:
            *value = double(mdb_get_single(mdb->pg_buf, start));
            break;
        case MDB_DOUBLE:
            *value = mdb_get_double(mdb->pg_buf, start);
            break;
        case MDB_DATETIME: {
            const QString text = AccessReader::dateText(mdb_get_double(mdb->pg_buf, start));
            if (text.isEmpty())
                return Cell::DateOutOfRange;
            *value = text;
            break;
        }
        }
        return Cell::Read;
    }

    MdbColumn *findColumn(MdbTableDef *table, const QString &name, int *number) const
    {
        for (unsigned i = 0; i < table->num_cols; ++i) {
            auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            if (decode(column->name, qsizetype(qstrlen(column->name))).compare(name, Qt::CaseInsensitive) == 0) {
                *number = int(i) + 1;
                return column;
            }
        }
        return nullptr;
    }
};

AccessReader::AccessReader(const QString &path) : m_path(path)
{
    if (!AccessFormat::isAccessFile(path)) {
        m_error = QFileInfo::exists(path) ? QStringLiteral("不是 Access 2000 格式的数据库文件")
                                          : QStringLiteral("文件不存在");
        return;
    }
    auto handle = std::make_unique<Handle>();
    const QByteArray name = QFile::encodeName(path);
    handle->mdb = mdb_open(name.constData(), MDB_NOFLAGS);
    if (!handle->mdb) {
        m_error = QStringLiteral("mdbtools 无法打开这个文件");
        return;
    }
    if (!mdb_read_catalog(handle->mdb, MDB_TABLE)) {
        m_error = QStringLiteral("mdbtools 无法读取文件中的表目录");
        return;
    }
    handle->charset = QByteArray(mdb_target_charset(handle->mdb));
    handle->largestValue = largestValueOf(QFileInfo(path).size());
    m_handle = std::move(handle);
}

AccessReader::~AccessReader() = default;

bool AccessReader::isOpen() const
{
    return m_handle != nullptr;
}

AccessReader::ReadStatus AccessReader::fail(const QString &text)
{
    m_error = text;
    return ReadStatus::Failed;
}

bool AccessReader::hasTable(const QString &table) const
{
    if (!m_handle)
        return false;
    GPtrArray *catalog = m_handle->mdb->catalog;
    for (guint i = 0; catalog && i < catalog->len; ++i) {
        const auto *entry = static_cast<const MdbCatalogEntry *>(g_ptr_array_index(catalog, i));
        if (entry->object_type == MDB_TABLE
            && m_handle->decode(entry->object_name, qsizetype(qstrlen(entry->object_name)))
                    .compare(table, Qt::CaseInsensitive)
                == 0)
            return true;
    }
    return false;
}

bool AccessReader::isBook() const
{
    return hasTable(HeaderTable);
}

std::optional<QVariantList> AccessReader::headerRow()
{
    if (!isBook())
        return std::nullopt;
    QVariantList values = {QVariant(), QVariant()};
    const auto firstRow = [&values](const QVariantList &row) {
        values = row;
        return false;
    };
    const QStringList columns = {QStringLiteral("name"), QStringLiteral("pass")};
    ReadStatus status = readRows(HeaderTable, columns, DefaultValueBuffer, firstRow);
    if (status == ReadStatus::ValueTooLong)
        status = readRows(HeaderTable, columns, m_handle->largestValue, firstRow);
    if (status == ReadStatus::Failed || status == ReadStatus::ValueTooLong)
        return std::nullopt;
    return values;
}

std::optional<AccessBookHeader> AccessReader::bookHeader()
{
    const std::optional<QVariantList> row = headerRow();
    if (!row)
        return std::nullopt;
    return AccessBookHeader{row->at(0).toString(), !row->at(1).toString().isEmpty()};
}

std::optional<QString> AccessReader::bookPassword()
{
    const std::optional<QVariantList> row = headerRow();
    if (!row)
        return std::nullopt;
    return row->at(1).toString();
}

AccessReader::ReadStatus AccessReader::readRows(const QString &table, const QStringList &columns, qsizetype valueBuffer,
                                                const std::function<bool(const QVariantList &)> &onRow,
                                                AccessTableInfo *info)
{
    if (!m_handle)
        return ReadStatus::Failed;
    MdbHandle *mdb = m_handle->mdb;
    QByteArray tableName = table.toUtf8();
    TablePtr def(mdb_read_table_by_name(mdb, tableName.data(), MDB_TABLE));
    if (!def || !mdb_read_columns(def.get()))
        return fail(QStringLiteral("表 %1 无法读取").arg(table));
    if (!m_handle->readCounts(def.get(), info))
        return fail(QStringLiteral("表 %1 的定义无法读取").arg(table));

    const qsizetype buffer = qBound(qsizetype(MDB_BIND_SIZE), valueBuffer, m_handle->largestValue);
    std::vector<Source> sources;
    QString unreadable;
    if (!m_handle->bindColumns(def.get(), columns, buffer, &sources, &unreadable))
        return fail(QStringLiteral("表 %1 的列 %2 是无法读取的类型").arg(table, unreadable));

    QVariantList values;
    mdb_rewind_table(def.get());
    while (mdb_fetch_row(def.get())) {
        values.clear();
        for (const Source &source : sources) {
            QVariant value;
            switch (m_handle->readCell(source, buffer, &value)) {
            case Cell::Read:
                break;
            case Cell::CutShort:
                return ReadStatus::ValueTooLong;
            case Cell::Damaged:
                return fail(QStringLiteral("表 %1 中有损坏的行").arg(table));
            case Cell::DateOutOfRange:
                return fail(QStringLiteral("表 %1 中有超出范围的日期").arg(table));
            }
            values.append(value);
        }
        if (!onRow(values))
            return ReadStatus::Stopped;
    }
    return ReadStatus::Done;
}

QString AccessReader::dateText(double jetDate)
{
    // 0100-01-01 and 9999-12-31 23:59:59, the range Access accepts.
    constexpr double First = -657434.0;
    constexpr double Last = 2958466.0;
    if (!std::isfinite(jetDate) || jetDate < First || jetDate >= Last)
        return QString();
    double whole = 0;
    // Before 1899-12-30 the whole part counts days back, the fraction is still the time forward.
    const double fraction = std::fabs(std::modf(jetDate, &whole));
    qint64 seconds = qRound64(fraction * 86400.0);
    QDate day = QDate(1899, 12, 30).addDays(qint64(whole));
    if (seconds >= 86400) {
        day = day.addDays(1);
        seconds -= 86400;
    }
    if (day.year() > 9999)
        return QString();
    return QString::asprintf("%04d-%02d-%02d %02lld:%02lld:%02lld", day.year(), day.month(), day.day(), seconds / 3600,
                             seconds / 60 % 60, seconds % 60);
}
