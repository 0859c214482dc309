#include "MemoryBook.h"

#include <QFile>

#include <sodium.h>
#include <sqlite3.h>

namespace {

using Kind = BookFileError::Kind;

// The table whose row holds the name the book list shows and the access password.
const QString HeaderTable = QStringLiteral("home_zbname");

int refuseConflict(void *, int, sqlite3_changeset_iter *)
{
    return SQLITE_CHANGESET_ABORT;
}

BookFileError engineFailure(sqlite3 *db, Kind kind)
{
    return BookFileError::of(kind, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
}

// A changeset from SQLite's allocator, freed when it goes.
struct Changeset
{
    int size = 0;
    void *bytes = nullptr;
    ~Changeset() { sqlite3_free(bytes); }
};

} // namespace

MemoryBook::~MemoryBook()
{
    close();
}

BookFileError MemoryBook::open(const QString &path, const QString &typed, std::unique_ptr<MemoryBook> *out)
{
    EncryptedBook file;
    EncryptedBook::Content content;
    if (BookFileError error = EncryptedBook::open(path, typed, &file, &content); !error.ok())
        return error;
    std::unique_ptr<MemoryBook> book;
    if (BookFileError error = fromImage(std::move(content.image), path, &book); !error.ok())
        return error;
    if (BookFileError error = book->applyLog(content.changesets); !error.ok())
        return error;
    book->m_file = std::move(file);
    book->m_droppedTornRecord = content.droppedTornRecord;
    book->noteVersions();
    *out = std::move(book);
    return {};
}

BookFileError MemoryBook::loadPlain(const QString &path, std::unique_ptr<MemoryBook> *out)
{
    sqlite3 *plain = nullptr;
    // Opened for writing, so that a journal left by a crashed writer is rolled back first.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &plain, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(plain, 5000);
        rc = sqlite3_exec(plain, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    }
    sqlite3_int64 size = 0;
    unsigned char *bytes = rc == SQLITE_OK ? sqlite3_serialize(plain, "main", &size, 0) : nullptr;
    BookFileError error;
    if (!bytes) {
        const bool busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
        error = engineFailure(plain, rc == SQLITE_OK ? Kind::NoMemory : busy ? Kind::InUse : Kind::ReadFailed);
    }
    sqlite3_close_v2(plain);
    if (!error.ok())
        return error;
    SnapshotImage image = SnapshotImage::allocate(quint64(size));
    if (!image.isValid()) {
        sodium_memzero(bytes, size_t(size));
        sqlite3_free(bytes);
        return BookFileError::of(Kind::NoMemory);
    }
    std::copy(bytes, bytes + size, image.data());
    sodium_memzero(bytes, size_t(size));
    sqlite3_free(bytes);
    std::unique_ptr<MemoryBook> book;
    if (BookFileError loaded = fromImage(std::move(image), path, &book); !loaded.ok())
        return loaded;
    book->noteVersions();
    *out = std::move(book);
    return {};
}

BookFileError MemoryBook::fromImage(SnapshotImage image, const QString &path, std::unique_ptr<MemoryBook> *out)
{
    std::unique_ptr<MemoryBook> book(new MemoryBook);
    book->m_path = path;
    if (sqlite3_open_v2(":memory:", &book->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return engineFailure(book->m_db, Kind::NoMemory);
    const quint64 size = image.size();
    // SQLite takes the memory over, also when it fails.
    int rc = sqlite3_deserialize(book->m_db, "main", image.release(), sqlite3_int64(size), sqlite3_int64(size),
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc == SQLITE_OK) {
        // Sorts and temporary tables stay in memory too: on disk they would be the book in clear.
        rc = sqlite3_exec(book->m_db, "PRAGMA temp_store=MEMORY; SELECT count(*) FROM sqlite_master;", nullptr, nullptr,
                          nullptr);
    }
    if (rc != SQLITE_OK)
        return engineFailure(book->m_db, rc == SQLITE_NOMEM ? Kind::NoMemory : Kind::Damaged);
    sqlite3_commit_hook(book->m_db, onCommit, book.get());
    sqlite3_update_hook(book->m_db, onUpdate, book.get());
    if (!book->restartSession())
        return engineFailure(book->m_db, Kind::NoMemory);
    *out = std::move(book);
    return {};
}

BookFileError MemoryBook::applyLog(const QList<QByteArray> &changesets)
{
    // Each record is applied on its own, in order, exactly as it was made: a row's number that
    // was given and taken back again stays given.
    for (qsizetype i = 0; i < changesets.size(); ++i) {
        const QByteArray &changes = changesets.at(i);
        const int rc = sqlite3changeset_apply(m_db, int(changes.size()), const_cast<char *>(changes.constData()),
                                              nullptr, refuseConflict, nullptr);
        if (rc != SQLITE_OK)
            return BookFileError::of(Kind::Damaged, QStringLiteral("日志第 %1 条与账本内容不符").arg(i + 1));
    }
    m_committed = false;
    m_touchedTables.clear();
    return restartSession() ? BookFileError() : engineFailure(m_db, Kind::NoMemory);
}

bool MemoryBook::restartSession()
{
    if (m_session)
        sqlite3session_delete(m_session);
    m_session = nullptr;
    if (sqlite3session_create(m_db, "main", &m_session) != SQLITE_OK)
        return false;
    return sqlite3session_attach(m_session, nullptr) == SQLITE_OK;
}

int MemoryBook::onCommit(void *book)
{
    auto *self = static_cast<MemoryBook *>(book);
    // Once memory and file disagree, nothing more is committed that could not be saved.
    if (self->m_broken)
        return 1;
    self->m_committed = true;
    return 0;
}

void MemoryBook::onUpdate(void *book, int, const char *database, const char *table, qint64)
{
    // Temporary tables are of this run only and are never saved.
    if (qstrcmp(database, "main") == 0)
        static_cast<MemoryBook *>(book)->m_touchedTables.insert(QString::fromUtf8(table));
}

qint64 MemoryBook::pragmaNumber(const char *name) const
{
    sqlite3_stmt *statement = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(m_db, (QByteArray("PRAGMA ") + name).constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

void MemoryBook::noteVersions()
{
    m_schemaVersion = pragmaNumber("schema_version");
    m_userVersion = pragmaNumber("user_version");
}

bool MemoryBook::hasPrimaryKey(const QString &table)
{
    const auto known = m_keyedTables.constFind(table);
    if (known != m_keyedTables.constEnd())
        return *known;
    sqlite3_stmt *statement = nullptr;
    bool keyed = false;
    if (sqlite3_prepare_v2(m_db, "SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0", -1, &statement, nullptr)
        == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        keyed = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int64(statement, 0) > 0;
    }
    sqlite3_finalize(statement);
    m_keyedTables.insert(table, keyed);
    return keyed;
}

bool MemoryBook::needsSnapshot()
{
    if (m_snapshotOwed || pragmaNumber("user_version") != m_userVersion)
        return true;
    // The session extension records rows of tables with a primary key only; the header row
    // also names the book in the file's header, which only a snapshot rewrites.
    for (const QString &table : std::as_const(m_touchedTables)) {
        if (table == HeaderTable || !hasPrimaryKey(table))
            return true;
    }
    return false;
}

bool MemoryBook::settle()
{
    if (!m_committed)
        return true;
    m_committed = false;
    if (m_holding || !m_file.isOpen())
        return true;
    const bool schemaChanged = pragmaNumber("schema_version") != m_schemaVersion;
    if (schemaChanged)
        m_keyedTables.clear();
    const BookFileError error = schemaChanged || needsSnapshot() ? saveSnapshot(schemaChanged) : appendChanges();
    m_touchedTables.clear();
    if (!error.ok()) {
        m_error = error;
        return false;
    }
    // A long log makes the next open slow; the snapshot takes it in. Should that fail, the log
    // keeps everything safe and the rewrite is tried again later.
    if (m_file.logBytes() > CompactAfterBytes || m_file.logRecords() >= m_nextCompaction) {
        if (!compact().ok())
            m_nextCompaction = m_file.logRecords() + CompactAfterRecords / 4;
    }
    return true;
}

BookFileError MemoryBook::appendChanges()
{
    Changeset changes;
    if (sqlite3session_changeset(m_session, &changes.size, &changes.bytes) != SQLITE_OK)
        return engineFailure(m_db, Kind::NoMemory);
    if (changes.size == 0)
        return {};
    const BookFileError error = m_file.append(
        QByteArray::fromRawData(static_cast<const char *>(changes.bytes), changes.size));
    if (!error.ok())
        revertSession();
    restartSession();
    return error;
}

BookFileError MemoryBook::saveSnapshot(bool schemaChanged)
{
    const BookFileError error = compact();
    if (error.ok() || m_broken)
        return error;
    // Rows can be put back as they were; a changed schema cannot, and waits in memory with
    // everything after it for the next snapshot that can be written.
    if (schemaChanged || m_snapshotOwed) {
        m_snapshotOwed = true;
    } else {
        revertSession();
        restartSession();
    }
    return error;
}

bool MemoryBook::revertSession()
{
    Changeset changes;
    Changeset inverse;
    bool reverted = sqlite3session_changeset(m_session, &changes.size, &changes.bytes) == SQLITE_OK
        && sqlite3changeset_invert(changes.size, changes.bytes, &inverse.size, &inverse.bytes) == SQLITE_OK
        && sqlite3changeset_apply(m_db, inverse.size, inverse.bytes, nullptr, refuseConflict, nullptr) == SQLITE_OK;
    m_committed = false;
    m_touchedTables.clear();
    if (!reverted)
        m_broken = true;
    return reverted;
}

QString MemoryBook::headerName() const
{
    sqlite3_stmt *statement = nullptr;
    QString name;
    if (sqlite3_prepare_v2(m_db, "SELECT name FROM home_zbname ORDER BY id LIMIT 1", -1, &statement, nullptr)
            == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return name;
}

BookFileError MemoryBook::compact()
{
    if (m_broken)
        return BookFileError::of(Kind::WriteFailed, QStringLiteral("内存中的账本与文件不一致"));
    if (!m_file.isOpen())
        return BookFileError::of(Kind::WriteFailed, QStringLiteral("账本未加密"));
    sqlite3_int64 size = 0;
    // The in-memory database is one block of memory: it is sealed where it lies, not copied.
    const unsigned char *image = sqlite3_serialize(m_db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
    if (!image)
        return engineFailure(m_db, Kind::NoMemory);
    const BookFileError error = m_file.rewrite(image, quint64(size), headerName());
    if (!error.ok())
        return error;
    m_snapshotOwed = false;
    m_nextCompaction = CompactAfterRecords;
    noteVersions();
    restartSession();
    return {};
}

BookFileError MemoryBook::encrypt(const QString &password, QString *recoveryKeyText)
{
    if (m_file.isOpen())
        return BookFileError::of(Kind::WriteFailed, QStringLiteral("账本已经加密"));
    sqlite3_int64 size = 0;
    const unsigned char *image = sqlite3_serialize(m_db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
    if (!image)
        return engineFailure(m_db, Kind::NoMemory);
    EncryptedBook file;
    if (BookFileError error = EncryptedBook::create(m_path, password, headerName(), image, quint64(size), &file,
                                                    recoveryKeyText);
        !error.ok())
        return error;
    m_file = std::move(file);
    m_committed = false;
    m_touchedTables.clear();
    noteVersions();
    restartSession();
    return {};
}

BookFileError MemoryBook::rewriteHeld(const std::function<BookFileError(const unsigned char *, quint64)> &write,
                                      const std::function<bool()> &change)
{
    if (!m_file.isOpen())
        return BookFileError::of(Kind::WriteFailed, QStringLiteral("账本未加密"));
    // A change waiting for a snapshot would be undone below with the held one; it goes first.
    if (m_snapshotOwed) {
        if (BookFileError error = compact(); !error.ok())
            return error;
    }
    m_holding = true;
    const bool changed = change();
    m_holding = false;
    m_committed = false;
    BookFileError error;
    if (!changed) {
        error = BookFileError::of(Kind::WriteFailed, QString::fromUtf8(sqlite3_errmsg(m_db)));
    } else {
        sqlite3_int64 size = 0;
        const unsigned char *image = sqlite3_serialize(m_db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
        error = image ? write(image, quint64(size)) : engineFailure(m_db, Kind::NoMemory);
    }
    if (!error.ok())
        revertSession();
    m_touchedTables.clear();
    noteVersions();
    restartSession();
    return error;
}

BookFileError MemoryBook::changePassword(const QString &password, const std::function<bool()> &change)
{
    return rewriteHeld([&](const unsigned char *image,
                           quint64 size) { return m_file.rewriteWithPassword(image, size, headerName(), password); },
                       change);
}

BookFileError MemoryBook::removePassword(const std::function<bool()> &change)
{
    const BookFileError error = rewriteHeld(
        [&](const unsigned char *image, quint64 size) { return m_file.replaceWithPlain(image, size); }, change);
    if (error.ok())
        release();
    return error;
}

BookFileError MemoryBook::close()
{
    BookFileError error;
    if (m_db && m_file.isOpen() && !m_broken && (m_file.logBytes() > 0 || m_snapshotOwed))
        error = compact();
    release();
    return error;
}

void MemoryBook::release()
{
    if (m_session)
        sqlite3session_delete(m_session);
    m_session = nullptr;
    if (m_db) {
        // The book in clear does not outlive its use, not even in freed memory; only while no
        // statement can still read it.
        sqlite3_int64 size = 0;
        unsigned char *image = sqlite3_next_stmt(m_db, nullptr)
            ? nullptr
            : sqlite3_serialize(m_db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
        if (image)
            sodium_memzero(image, size_t(size));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_file.close();
}
