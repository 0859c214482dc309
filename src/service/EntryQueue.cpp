/*
 * Keeps phone entries in an SQLite file behind one mutex. open creates the tables and prepares
 * four statements that add, entriesOf and remove reuse for every request; close releases those
 * statements before the connection. Every public call takes the mutex first and answers 0, false
 * or an empty list while the file is not open. Writes run inside a Transaction and return before
 * commit on any failure, with the engine's error kept for errorText().
 */
#include "EntryQueue.h"

#include "db/Transaction.h"

#include <QDateTime>
#include <QFile>

namespace {

// IF NOT EXISTS lets open run the same statements on a file made earlier. AUTOINCREMENT keeps an
// id from being given out again after its entry is deleted, and the (phone, id) index serves the
// per-phone list in id order.
const QStringList Schema = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS entries("
                   " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " phone TEXT NOT NULL,"
                   " kind TEXT NOT NULL,"
                   " amount TEXT NOT NULL,"
                   " note TEXT NOT NULL,"
                   " date TEXT NOT NULL,"
                   " received TEXT NOT NULL)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS entries_phone ON entries(phone, id)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS phones("
                   " phone TEXT PRIMARY KEY,"
                   " last_seen TEXT NOT NULL) WITHOUT ROWID"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS quick_notes("
                   " kind TEXT NOT NULL,"
                   " position INTEGER NOT NULL,"
                   " note TEXT NOT NULL,"
                   " PRIMARY KEY(kind, position)) WITHOUT ROWID"),
};

// Fixed-width local time such as "2024-05-06 08:30:00", so text order is time order, which the
// ORDER BY last_seen DESC of phones() relies on.
QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Leaves a statement ready for the next call whatever way the caller leaves.
struct StatementUse
{
    // Reset at both ends so that a statement left partway through its rows still starts from its
    // first row.
    explicit StatementUse(SqlStatement &statement) : statement(statement) { statement.reset(); }
    ~StatementUse() { statement.reset(); }
    StatementUse(const StatementUse &) = delete;
    StatementUse &operator=(const StatementUse &) = delete;
    SqlStatement &statement;
};

} // namespace

EntryQueue::EntryQueue()
{
    // The service has nobody to show a failure to: it keeps the text for errorText().
    m_db.setReportErrors(false);
}

// An open queue answers true at once, even for another file name. A failure after the connection
// opened closes it again, so isOpen() stays false.
bool EntryQueue::open(const QString &file)
{
    std::lock_guard lock(m_mutex);
    if (m_db.isOpen())
        return true;
    // WAL lets a write reach the disk with one sync of the log; FULL makes that sync happen
    // before the commit returns, so that what was acknowledged is kept.
    if (!m_db.open(file, DbConnection::Access::Create, DbConnection::Journal::Wal))
        return false;
    // The household's entries are for its owner only; the engine gives its log files the same
    // permissions as the file.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QString &statement : Schema) {
        if (!m_db.execute(statement)) {
            m_db.close();
            return false;
        }
    }
    if (!prepare()) {
        finalize();
        m_db.close();
        return false;
    }
    return true;
}

void EntryQueue::close()
{
    std::lock_guard lock(m_mutex);
    finalize();
    m_db.close();
}

bool EntryQueue::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_db.isOpen();
}

// The && chain stops at the first statement that fails to prepare and reports it; open then
// releases any made before it.
bool EntryQueue::prepare()
{
    const auto make = [this](const QString &sql, SqlStatement &statement) {
        statement = m_db.prepare(sql);
        if (!statement.isValid())
            m_db.reportError(statement);
        return statement.isValid();
    };
    return make(QStringLiteral("INSERT INTO entries(phone, kind, amount, note, date, received)"
                               " VALUES(?1, ?2, ?3, ?4, ?5, ?6)"),
                m_insert)
        && make(QStringLiteral("INSERT INTO phones(phone, last_seen) VALUES(?1, ?2)"
                               " ON CONFLICT(phone) DO UPDATE SET last_seen = excluded.last_seen"),
                m_seen)
        && make(QStringLiteral("SELECT id, phone, kind, amount, note, date FROM entries WHERE phone = ?1 ORDER BY id"),
                m_list)
        && make(QStringLiteral("DELETE FROM entries WHERE id = ?1 AND phone = ?2"), m_remove);
}

// Assigning an empty statement releases the prepared one; close and open's failure path call this
// before closing the connection.
void EntryQueue::finalize()
{
    for (SqlStatement *statement : {&m_insert, &m_seen, &m_list, &m_remove})
        *statement = SqlStatement();
}

qint64 EntryQueue::add(const PhoneEntry &entry)
{
    std::lock_guard lock(m_mutex);
    if (!m_db.isOpen())
        return 0;
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return 0;
    const QString now = nowText();
    {
        StatementUse insert(m_insert);
        if (!m_insert.bindAll({entry.phone, entry.kind, entry.amount, entry.note, entry.date, now})
            || !m_insert.run()) {
            m_db.reportError(m_insert);
            return 0;
        }
    }
    // Read while the mutex is held and straight after the insert, so no other call's insert can
    // come between.
    const qint64 id = m_db.lastInsertId();
    {
        StatementUse seen(m_seen);
        if (!m_seen.bindAll({entry.phone, now}) || !m_seen.run()) {
            m_db.reportError(m_seen);
            return 0;
        }
    }
    // A failed commit answers 0 even though the insert ran, so a caller sees 0 for anything not
    // committed.
    return transaction.commit() ? id : 0;
}

QList<QueuedEntry> EntryQueue::entriesOf(const QString &phone)
{
    std::lock_guard lock(m_mutex);
    QList<QueuedEntry> entries;
    if (!m_db.isOpen())
        return entries;
    // An error while stepping ends the loop like the last row; failed() tells the two apart, and
    // rows read before the error are still returned.
    StatementUse list(m_list);
    m_list.bind(1, phone);
    while (m_list.next()) {
        QueuedEntry queued;
        queued.id = m_list.integer(0);
        // Columns 1 to 5 fill the entry as phone, kind, amount, note, date; received is not read.
        queued.entry = {m_list.text(1), m_list.text(2), m_list.text(3), m_list.text(4), m_list.text(5)};
        entries.append(queued);
    }
    if (m_list.failed())
        m_db.reportError(m_list);
    return entries;
}

// The phone is part of the WHERE, so entry 7 of phone A asked for by phone B deletes nothing: the
// statement succeeds, changes() is 0, and the answer is false.
bool EntryQueue::remove(qint64 id, const QString &phone)
{
    std::lock_guard lock(m_mutex);
    if (!m_db.isOpen())
        return false;
    StatementUse remove(m_remove);
    if (!m_remove.bindAll({id, phone}) || !m_remove.run()) {
        m_db.reportError(m_remove);
        return false;
    }
    return m_db.changes() > 0;
}

QList<KnownServicePhone> EntryQueue::phones()
{
    std::lock_guard lock(m_mutex);
    QList<KnownServicePhone> phones;
    if (!m_db.isOpen())
        return phones;
    // Prepared on each call; the subquery counts each phone's waiting entries, and ties in
    // last_seen fall back to phone order.
    SqlStatement statement = m_db.prepare(
        QStringLiteral("SELECT phone, last_seen, (SELECT count(*) FROM entries e WHERE e.phone = p.phone)"
                       " FROM phones p ORDER BY last_seen DESC, phone"));
    while (statement.next())
        phones.append({statement.text(0), statement.text(1), int(statement.integer(2))});
    if (!statement.isValid() || statement.failed())
        m_db.reportError(statement);
    return phones;
}

QStringList EntryQueue::quickNotes(const QString &kind)
{
    std::lock_guard lock(m_mutex);
    QStringList notes;
    if (!m_db.isOpen())
        return notes;
    SqlStatement statement = m_db.prepare(
        QStringLiteral("SELECT note FROM quick_notes WHERE kind = ?1 ORDER BY position"));
    statement.bind(1, kind);
    while (statement.next())
        notes.append(statement.text(0));
    return notes;
}

// Replaces the kind's whole list in one transaction: the old rows are deleted and the notes
// inserted at positions 0, 1, 2 in list order, which quickNotes reads back. An empty list clears
// the kind.
bool EntryQueue::setQuickNotes(const QString &kind, const QStringList &notes)
{
    std::lock_guard lock(m_mutex);
    if (!m_db.isOpen())
        return false;
    Transaction transaction(m_db);
    if (!transaction.isActive() || !m_db.execute(QStringLiteral("DELETE FROM quick_notes WHERE kind = ?1"), {kind}))
        return false;
    SqlStatement insert = m_db.prepare(
        QStringLiteral("INSERT INTO quick_notes(kind, position, note) VALUES(?1, ?2, ?3)"));
    for (int i = 0; i < notes.size(); ++i) {
        // Reset before each bind so that the statement which just ran can run again with the next
        // note.
        insert.reset();
        if (!insert.bindAll({kind, i, notes.at(i)}) || !insert.run()) {
            m_db.reportError(insert);
            return false;
        }
    }
    return transaction.commit();
}

QString EntryQueue::errorText() const
{
    std::lock_guard lock(m_mutex);
    return m_db.lastError();
}
