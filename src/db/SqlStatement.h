#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// Told after every step of a statement. A book kept in memory saves there what a transaction
// committed, before the statement counts as done; false fails the statement with the reason.
class StepListener
{
public:
    virtual ~StepListener() = default;
    virtual bool afterStep(QString *errorText, int *errorCode) = 0;
};

// One prepared SQLite statement, finalized when it goes out of scope. Values from users, files
// and the network are always bound here, never pasted into the SQL text.
class SqlStatement
{
public:
    SqlStatement() = default;
    SqlStatement(sqlite3 *db, const QString &sql, StepListener *listener = nullptr);
    ~SqlStatement();
    SqlStatement(SqlStatement &&other) noexcept;
    SqlStatement &operator=(SqlStatement &&other) noexcept;
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // The engine's text for the last failure of this statement.
    const QString &errorText() const { return m_error; }
    // The engine's primary result code of that failure (SQLITE_FULL, SQLITE_BUSY, ...); 0 for none.
    int errorCode() const { return m_errorCode; }

    // Binds the values to ?1, ?2, ... in order. QString binds as text, double as a real, integer
    // types as integers, a null QVariant as NULL.
    bool bindAll(const QVariantList &values);
    bool bind(int index, const QVariant &value);

    // Steps once; true while a row is available. Check failed() after false.
    bool next();
    bool failed() const { return m_failed; }
    // Runs a statement without rows to its end.
    bool run();
    void reset();

    int columnCount() const;

    QVariant value(int column) const;
    QString text(int column) const;
    double number(int column) const;
    qint64 integer(int column) const;
    bool isNull(int column) const;

private:
    void fail(sqlite3 *db);

    sqlite3_stmt *m_stmt = nullptr;
    StepListener *m_listener = nullptr;
    QString m_error;
    int m_errorCode = 0;
    bool m_failed = false;
};
