#pragma once

#include "app/DateTexts.h"
#include "store/EntryRow.h"

#include <QDate>
#include <QDateTime>
#include <QVariantList>

#include <optional>

class BookDatabase;

// The column values of a new row of home_sz, exactly as they are to be stored.
struct EntryValues
{
    QString dateText; // 我的日期
    double income = 0.0;
    double expense = 0.0;
    QString note;
    QString person;
    DateKeys keys; // 我的日, 我的月, 我的年
    QDate date; // 我的时间, stored at 00:00:00
};

// Appends, rewrites, reads and deletes entries of the current book (on its main cursor).
class EntryStore
{
public:
    explicit EntryStore(BookDatabase &book);

    // The new entry number, or 0 when the engine refused the row.
    qint64 insert(EntryKind kind, double amount, const QDateTime &when, const QString &note, const QString &person);
    // Appends a row whose values are prepared already. The new entry number, or 0 when the
    // engine refused the row.
    qint64 insert(const EntryValues &values);
    bool update(qint64 number, EntryKind kind, double amount, const QDateTime &when, const QString &note,
                const QString &person);
    std::optional<EntryRow> load(qint64 number);
    bool remove(qint64 number);

    // The last guard of every way in: false, and the refusal told, for an amount outside the
    // program's range. Each way in refuses such an amount with its own message first.
    bool acceptsAmount(double amount);

    // The values the editor stores for a typed entry.
    static EntryValues valuesOf(EntryKind kind, double amount, const QDateTime &when, const QString &note,
                                const QString &person);
    // The statement that appends a row, and its values in order, for writers of many rows.
    static const QString InsertStatement;
    static QVariantList insertValues(const EntryValues &entry);

    // "未知" stands in for an empty person.
    static QString personOrUnknown(const QString &person);

private:
    BookDatabase &m_book;
};
