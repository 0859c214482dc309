#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

// What the book list shows of an Access book before it is converted.
struct AccessBookHeader
{
    QString name;
    bool hasPassword = false;
};

// Counts kept in the definition of an Access table.
struct AccessTableInfo
{
    qint64 declaredRows = 0; // live rows, as the table definition counts them
    qint64 lastAutoNumber = 0; // last AutoNumber handed out; the next new row gets one more
};

// Reads a book written by the Windows version (an Access 2000 file) through mdbtools' libmdb,
// never writing to it. The file stays open while the reader lives. libmdb is not made for
// several threads; readers take turns through one lock.
class AccessReader
{
public:
    // Text values are read into buffers of this many bytes first; see readRows.
    static constexpr qsizetype DefaultValueBuffer = qsizetype(1) << 20;

    explicit AccessReader(const QString &path);
    ~AccessReader();
    AccessReader(const AccessReader &) = delete;
    AccessReader &operator=(const AccessReader &) = delete;

    bool isOpen() const;
    const QString &path() const { return m_path; }
    // Why the last operation failed, in the words of the library or the file system.
    const QString &errorText() const { return m_error; }

    bool hasTable(const QString &table) const;
    // A book has the header table home_zbname; any other Access file is no book.
    bool isBook() const;

    // The name and password state of the book's header row; nothing when the file is no book
    // or cannot be read. A header table without rows gives an empty name.
    std::optional<AccessBookHeader> bookHeader();
    // The access password of the header row as the old book keeps it, in clear (empty for
    // none), to check a typed password against; nothing when it cannot be read.
    std::optional<QString> bookPassword();

    enum class ReadStatus {
        Done, // every row was handed over
        Stopped, // the row handler asked to stop
        ValueTooLong, // a text value did not fit the buffer; read again with a larger one
        Failed, // see errorText()
    };

    // Hands every live row of the table to onRow, with the values of the named columns in that
    // order: integers as qint64, Double and Single as double, Date/Time as ISO text
    // ("2012-05-08 21:30:05"), Text and Memo as text with line breaks kept. An empty cell reads
    // as a null value (libmdb does not tell an empty text from a missing one); a column the
    // table lacks reads as null in every row. Column names match without regard to case.
    ReadStatus readRows(const QString &table, const QStringList &columns, qsizetype valueBuffer,
                        const std::function<bool(const QVariantList &)> &onRow, AccessTableInfo *info = nullptr);

    // A Jet date (days since 1899-12-30, the fraction being the time of day) as
    // "yyyy-MM-dd HH:mm:ss" to the nearest second; empty for a value outside the years Access
    // allows (100 to 9999).
    static QString dateText(double jetDate);

private:
    struct Handle;

    // The values of the header row's name and pass; nothing when the file is no book or
    // cannot be read.
    std::optional<QVariantList> headerRow();

    ReadStatus fail(const QString &text);

    QString m_path;
    QString m_error;
    std::unique_ptr<Handle> m_handle;
};
