#pragma once

#include "store/EntryRow.h"

#include <QDateTime>

#include <optional>

class BookDatabase;

// Appends, rewrites, reads and deletes entries of the current book (on its main cursor).
class EntryStore
{
public:
    explicit EntryStore(BookDatabase &book);

    // The new entry number, or 0 when the engine refused the row.
    qint64 insert(EntryKind kind, double amount, const QDateTime &when, const QString &note,
                  const QString &person);
    bool update(qint64 number, EntryKind kind, double amount, const QDateTime &when,
                const QString &note, const QString &person);
    std::optional<EntryRow> load(qint64 number);
    bool remove(qint64 number);

    // "未知" stands in for an empty person.
    static QString personOrUnknown(const QString &person);

private:
    BookDatabase &m_book;
};
