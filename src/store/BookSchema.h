#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The nine tables every book has, the steps by which books gained further tables, and the indexes
// the lists and statistics need.
namespace BookSchema {

// Statements that create the nine tables. Text columns carry their length limits as checks, so
// that the engine refuses an over-long value.
QStringList tableStatements();

// Statements that create the indexes when they are missing; run at every opening.
QStringList indexStatements();

// One change to the tables of a book. Step n (counted from 1) of steps() brings a book of
// version n - 1 to version n; the version is kept in the book as PRAGMA user_version.
struct SchemaStep
{
    QString purpose; // what the step adds, in Chinese: the user is told it when the step fails
    QStringList statements;
};

// Every step, in order; BookUpgrade runs those a book lacks when it is opened.
const QList<SchemaStep> &steps();
// The version of a book that has every step.
int currentVersion();

// Statements that make an empty book of the current version: the nine tables, every step, the
// indexes and the version.
QStringList newBookStatements();

QStringList tableNames();

inline const QString DefaultBookName = QStringLiteral("家庭主要帐目");

} // namespace BookSchema
