#pragma once

#include "store/BookSchema.h"

#include <QString>

#include <optional>

class DbConnection;

// What opening found out about the version of a book's tables, and what became of it.
struct BookUpgradeResult
{
    enum class Outcome {
        UpToDate, // had every step already
        Upgraded, // has every step now: those it lacked ran
        NotABook, // not the tables of a book: left alone, the header read says so
        ReadOnly, // lacks steps but cannot be written: opened as it is
        TooNew, // written by a newer version: refused, never changed
        Failed, // a step failed: the book is as it was
    };
    Outcome outcome = Outcome::UpToDate;
    int foundVersion = 0;
    // Of a failed step: its number (from 1) and purpose, and what the engine said.
    int failedStep = 0;
    QString purpose;
    QString engineText;
    int engineCode = 0;

    bool opens() const { return outcome != Outcome::TooNew && outcome != Outcome::Failed; }
    // For the user, naming the book file: why it does not open (TooNew, Failed).
    QString message(const QString &bookPath) const;
};

// Brings a book's tables up to date when it is opened: the steps after its version run in one
// transaction with the new version, so that a book has every step or is left as it was.
namespace BookUpgrade {

// Quiet: the caller tells the user what the result says. steps are the program's own but in tests.
BookUpgradeResult bringUpToDate(DbConnection &book, const QList<BookSchema::SchemaStep> &steps = BookSchema::steps());

// The version a book file carries; nothing when it cannot be read.
std::optional<int> versionOf(const DbConnection &book);

// The refusal to tell when the book was written by a newer version, which nothing may change.
std::optional<BookUpgradeResult> newerVersion(const DbConnection &book);

} // namespace BookUpgrade
