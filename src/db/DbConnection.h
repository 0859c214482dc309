#pragma once

#include "db/SqlStatement.h"

#include <QString>
#include <QVariantList>

#include <functional>

struct sqlite3;

// A failure of the engine (or one the program found itself), as a connection reports it.
struct DbFailure
{
    QString text; // the engine's own words
    int code = 0; // the engine's primary result code, 0 for a failure the program found itself
    QString path; // the file of the connection; empty while it is not open
};

// The connection to one SQLite database: the one way into the engine, with SqlStatement and
// Transaction. A failed operation returns false and is reported: its text is kept (lastError())
// and, unless the connection is quiet, handed to the failure handler, which tells the user
// (the book's connections) or nobody (a connection without one).
class DbConnection
{
public:
    enum class Access {
        ReadWrite, // an existing file; one that cannot be written opens for reading (isReadOnly())
        ReadOnly,
        Create, // read and write, made when missing
    };
    // DELETE leaves no file beside a closed database, so a copy of the file is all of it; WAL
    // syncs a commit once.
    enum class Journal { Delete, Wal };

    DbConnection() = default;
    virtual ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    // Every commit reaches the disk before it returns (synchronous FULL). Reading the schema
    // first tells a damaged or foreign file from a database.
    virtual bool open(const QString &file, Access access = Access::ReadWrite, Journal journal = Journal::Delete);
    bool isOpen() const { return m_db != nullptr; }
    virtual void close();

    const QString &filePath() const { return m_path; }

    SqlStatement prepare(const QString &sql) const;
    // Runs a statement without result rows; reports a failure.
    bool execute(const QString &sql, const QVariantList &values = {}) const;
    qint64 lastInsertId() const;
    // Rows changed by the last statement that wrote.
    int changes() const;
    bool hasTable(const QString &table) const;
    // True inside BEGIN ... COMMIT.
    bool inTransaction() const;
    // The database is open for reading only.
    bool isReadOnly() const;

    // What every opening needs before the first statement (SQL functions of the program's own);
    // false fails the opening.
    using Setup = std::function<bool(sqlite3 *db)>;
    void setSetup(Setup setup) { m_setup = std::move(setup); }
    using FailureHandler = std::function<void(const DbFailure &failure)>;
    void setFailureHandler(FailureHandler handler) { m_failureHandler = std::move(handler); }
    // Whether failures reach the handler (a connection used only to peek at files may stay quiet).
    void setReportErrors(bool on) { m_reportErrors = on; }
    bool reportsErrors() const { return m_reportErrors; }
    // Reports a failure of this connection: code is the engine's result code, 0 for a failure
    // the program found itself.
    void reportError(const QString &text, int code = 0) const;
    void reportError(const SqlStatement &failed) const { reportError(failed.errorText(), failed.errorCode()); }
    // The engine's result codes that mean the file itself is damaged.
    static bool meansDamage(int code);

    const QString &lastError() const { return m_lastError; }
    int lastErrorCode() const { return m_lastErrorCode; }

    // How long a statement waits for a file that another connection is writing (tests shorten it).
    static void setBusyTimeout(int milliseconds);

protected:
    // Works from now on on a database that the caller keeps open and closes (one held in memory);
    // the set-up runs on it as on an opened file. False when the set-up fails.
    bool attach(sqlite3 *db, const QString &path);
    // Told after every step of every statement prepared from now on.
    void setStepListener(StepListener *listener) { m_stepListener = listener; }
    // Reports a failure that belongs to the file about to be opened.
    void reportOpeningError(const QString &file, const QString &text, int code);

private:
    sqlite3 *m_db = nullptr;
    bool m_owned = false;
    QString m_path;
    bool m_reportErrors = true;
    Setup m_setup;
    FailureHandler m_failureHandler;
    StepListener *m_stepListener = nullptr;
    mutable QString m_lastError;
    mutable int m_lastErrorCode = 0;
};
