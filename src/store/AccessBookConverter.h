#pragma once

#include "store/AccessReader.h"

#include <QList>
#include <QString>

class DbConnection;

// The outcome of a conversion.
struct AccessConversion
{
    bool ok = false;
    QString message; // for the user, naming the file; empty on success
    QString detail; // the words of the library, the database engine or the file system
    QString keptOriginal; // on success, where the Access file is kept now

    // The message with its detail, as a message box shows it.
    QString text() const;
};

// Turns a book written by the Windows version, an Access 2000 file such as <dir>/<name>.mdb, into
// a SQLite book at the same path. Every row of the nine tables is copied with its numbers, and
// each table goes on numbering after the larger of its highest number and the AutoNumber
// counter of the old file. Passwords kept in clear by the old book are stored as hashes.
//
// The new book is written under a temporary name beside the original, in one transaction, then
// checked (the integrity check passes, and each table holds as many rows as the old file counts
// and as were read). Only then is the original kept under a name no longer listed as a book,
// <name>.mdb.access (or .access.2 and so on when that is taken), and the new book renamed into
// its place. Nothing is deleted: after any failure the original is where and as it was, and the
// result says why. A book with an entry whose amount lies outside the program's range
// (AmountRange) is not converted; the result names the entry and the amount. Nothing here shows
// a dialog.
class AccessBookConverter
{
public:
    // Text values are read into buffers of firstValueBuffer bytes first and read again with
    // larger ones when a value does not fit (tests use a small first buffer).
    explicit AccessBookConverter(qsizetype firstValueBuffer = AccessReader::DefaultValueBuffer);

    AccessConversion convert(const QString &path);

private:
    struct TableCount
    {
        QString table;
        qint64 declared = 0; // rows the old file counts
        qint64 read = 0; // rows read from it (and written to the new book)
    };

    bool writeBook(AccessReader &reader, const QString &file);
    bool copyTable(AccessReader &reader, const DbConnection &db, const QString &table);
    bool continueNumbering(const DbConnection &db, const QString &table, qint64 last);
    bool checkBook(const DbConnection &db);
    bool keepOriginal();
    bool failWith(const QString &detail);
    AccessConversion failed(const QString &message);

    qsizetype m_firstValueBuffer;
    QString m_path;
    QString m_kept;
    QString m_detail;
    QList<TableCount> m_counts;
    bool m_amountRefused = false; // an entry's amount lies outside the program's range
};
