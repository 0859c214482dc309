#pragma once

#include "db/DbConnection.h"
#include "service/PhoneEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>

// The entries phones have sent and the desktop program has not yet deleted, in one SQLite file of
// the service's data folder (not a book: it has tables of its own). Every write is one
// transaction that reaches the disk before it returns (synchronous FULL), so an entry the phone
// was told "已保存" survives a crash or a power cut.
//
// Safe to use from several threads at once: the connection is used by one call at a time.
class EntryQueue
{
public:
    EntryQueue();
    EntryQueue(const EntryQueue &) = delete;
    EntryQueue &operator=(const EntryQueue &) = delete;

    // Opens the file, making it and its tables when missing. False with errorText() set when the
    // file cannot be opened or is not a queue.
    bool open(const QString &file);
    void close();
    bool isOpen() const;

    // Stores a checked entry; its id (> 0), or 0 when the engine refused (errorText()).
    qint64 add(const PhoneEntry &entry);
    // The phone's waiting entries, oldest first.
    QList<QueuedEntry> entriesOf(const QString &phone);
    // Removes the entry with this id only when it belongs to this phone. False when there is none.
    bool remove(qint64 id, const QString &phone);
    // Every phone that has sent entries, the one seen last first.
    QList<KnownServicePhone> phones();

    // The one-tap notes the phone page offers for a kind ("支出" or "收入"), most used first.
    QStringList quickNotes(const QString &kind);
    bool setQuickNotes(const QString &kind, const QStringList &notes);

    QString errorText() const;

private:
    bool prepare();
    void finalize();

    mutable std::mutex m_mutex;
    DbConnection m_db;
    // Run for every request of a phone.
    SqlStatement m_insert;
    SqlStatement m_seen;
    SqlStatement m_list;
    SqlStatement m_remove;
};
