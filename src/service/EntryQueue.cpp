#include "EntryQueue.h"

#include <QDateTime>
#include <QFile>

#include <sqlite3.h>

namespace {

constexpr const char *Schema = R"(
CREATE TABLE IF NOT EXISTS entries(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    phone TEXT NOT NULL,
    kind TEXT NOT NULL,
    amount TEXT NOT NULL,
    note TEXT NOT NULL,
    date TEXT NOT NULL,
    received TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS entries_phone ON entries(phone, id);
CREATE TABLE IF NOT EXISTS phones(
    phone TEXT PRIMARY KEY,
    last_seen TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS quick_notes(
    kind TEXT NOT NULL,
    position INTEGER NOT NULL,
    note TEXT NOT NULL,
    PRIMARY KEY(kind, position)) WITHOUT ROWID;
)";

// How long a statement waits when another connection (a copy being taken, say) holds the file.
constexpr int BusyTimeoutMs = 5000;

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

// Resets a statement whatever way the caller leaves.
struct StatementUse
{
    explicit StatementUse(sqlite3_stmt *statement) : statement(statement) { }
    ~StatementUse()
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse &) = delete;
    StatementUse &operator=(const StatementUse &) = delete;
    sqlite3_stmt *statement;
};

} // namespace

EntryQueue::~EntryQueue()
{
    close();
}

bool EntryQueue::open(const QString &file)
{
    std::lock_guard lock(m_mutex);
    if (m_db)
        return true;
    const QByteArray path = file.toUtf8();
    if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr)
        != SQLITE_OK) {
        m_error = engineError();
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // The household's entries are for its owner only; the engine gives its log files the same
    // permissions as the file.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    // WAL lets a write reach the disk with one sync of the log; FULL makes that sync happen
    // before the commit returns, so that what was acknowledged is kept.
    if (!execute("PRAGMA journal_mode=WAL") || !execute("PRAGMA synchronous=FULL") || !execute(Schema) || !prepare()) {
        m_error = engineError();
        finalize();
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

void EntryQueue::close()
{
    std::lock_guard lock(m_mutex);
    finalize();
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

bool EntryQueue::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_db != nullptr;
}

bool EntryQueue::execute(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool EntryQueue::prepare()
{
    const auto make = [this](const char *sql, sqlite3_stmt **statement) {
        return sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
    };
    return make("INSERT INTO entries(phone, kind, amount, note, date, received) VALUES(?, ?, ?, ?, ?, ?)", &m_insert)
        && make("INSERT INTO phones(phone, last_seen) VALUES(?, ?)"
                " ON CONFLICT(phone) DO UPDATE SET last_seen = excluded.last_seen",
                &m_seen)
        && make("SELECT id, phone, kind, amount, note, date FROM entries WHERE phone = ? ORDER BY id", &m_list)
        && make("DELETE FROM entries WHERE id = ? AND phone = ?", &m_remove);
}

void EntryQueue::finalize()
{
    for (sqlite3_stmt **statement : {&m_insert, &m_seen, &m_list, &m_remove}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

QString EntryQueue::engineError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
}

qint64 EntryQueue::add(const PhoneEntry &entry)
{
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return 0;
    if (!execute("BEGIN IMMEDIATE")) {
        m_error = engineError();
        return 0;
    }
    const QString now = nowText();
    qint64 id = 0;
    {
        StatementUse insert(m_insert);
        bindText(m_insert, 1, entry.phone);
        bindText(m_insert, 2, entry.kind);
        bindText(m_insert, 3, entry.amount);
        bindText(m_insert, 4, entry.note);
        bindText(m_insert, 5, entry.date);
        bindText(m_insert, 6, now);
        if (sqlite3_step(m_insert) == SQLITE_DONE)
            id = sqlite3_last_insert_rowid(m_db);
    }
    if (id > 0) {
        StatementUse seen(m_seen);
        bindText(m_seen, 1, entry.phone);
        bindText(m_seen, 2, now);
        if (sqlite3_step(m_seen) != SQLITE_DONE)
            id = 0;
    }
    if (id <= 0 || !execute("COMMIT")) {
        m_error = engineError();
        execute("ROLLBACK");
        return 0;
    }
    return id;
}

QList<QueuedEntry> EntryQueue::entriesOf(const QString &phone)
{
    std::lock_guard lock(m_mutex);
    QList<QueuedEntry> entries;
    if (!m_db)
        return entries;
    StatementUse list(m_list);
    bindText(m_list, 1, phone);
    while (sqlite3_step(m_list) == SQLITE_ROW) {
        QueuedEntry queued;
        queued.id = sqlite3_column_int64(m_list, 0);
        queued.entry = {columnText(m_list, 1), columnText(m_list, 2), columnText(m_list, 3), columnText(m_list, 4),
                        columnText(m_list, 5)};
        entries.append(queued);
    }
    return entries;
}

bool EntryQueue::remove(qint64 id, const QString &phone)
{
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return false;
    StatementUse remove(m_remove);
    sqlite3_bind_int64(m_remove, 1, id);
    bindText(m_remove, 2, phone);
    if (sqlite3_step(m_remove) != SQLITE_DONE) {
        m_error = engineError();
        return false;
    }
    return sqlite3_changes(m_db) > 0;
}

QList<KnownServicePhone> EntryQueue::phones()
{
    std::lock_guard lock(m_mutex);
    QList<KnownServicePhone> phones;
    if (!m_db)
        return phones;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "SELECT phone, last_seen, (SELECT count(*) FROM entries e WHERE e.phone = p.phone)"
                           " FROM phones p ORDER BY last_seen DESC, phone",
                           -1, &statement, nullptr)
        != SQLITE_OK) {
        m_error = engineError();
        return phones;
    }
    while (sqlite3_step(statement) == SQLITE_ROW)
        phones.append({columnText(statement, 0), columnText(statement, 1), sqlite3_column_int(statement, 2)});
    sqlite3_finalize(statement);
    return phones;
}

QStringList EntryQueue::quickNotes(const QString &kind)
{
    std::lock_guard lock(m_mutex);
    QStringList notes;
    if (!m_db)
        return notes;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT note FROM quick_notes WHERE kind = ? ORDER BY position", -1, &statement,
                           nullptr)
        != SQLITE_OK) {
        return notes;
    }
    bindText(statement, 1, kind);
    while (sqlite3_step(statement) == SQLITE_ROW)
        notes.append(columnText(statement, 0));
    sqlite3_finalize(statement);
    return notes;
}

bool EntryQueue::setQuickNotes(const QString &kind, const QStringList &notes)
{
    std::lock_guard lock(m_mutex);
    if (!m_db || !execute("BEGIN IMMEDIATE"))
        return false;
    bool ok = true;
    sqlite3_stmt *clear = nullptr;
    sqlite3_stmt *insert = nullptr;
    ok = sqlite3_prepare_v2(m_db, "DELETE FROM quick_notes WHERE kind = ?", -1, &clear, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(m_db, "INSERT INTO quick_notes(kind, position, note) VALUES(?, ?, ?)", -1, &insert,
                              nullptr)
            == SQLITE_OK;
    if (ok) {
        bindText(clear, 1, kind);
        ok = sqlite3_step(clear) == SQLITE_DONE;
    }
    for (int i = 0; ok && i < notes.size(); ++i) {
        sqlite3_reset(insert);
        bindText(insert, 1, kind);
        sqlite3_bind_int(insert, 2, i);
        bindText(insert, 3, notes.at(i));
        ok = sqlite3_step(insert) == SQLITE_DONE;
    }
    sqlite3_finalize(clear);
    sqlite3_finalize(insert);
    if (!ok || !execute("COMMIT")) {
        m_error = engineError();
        execute("ROLLBACK");
        return false;
    }
    return true;
}

QString EntryQueue::errorText() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}
