/*
 * Brings a book's tables up to date by running the statements of every step after its stored
 * user_version inside one transaction, then writing the new version in that same transaction.
 * upgrade first checks that the file is a book, reads its version, and refuses books that are too
 * new or read-only; it reads the version again inside the transaction before running anything.
 * bringUpToDate turns the connection's error reporting off around the work and restores it
 * afterwards, leaving the caller to tell the result. message turns a TooNew or Failed result into
 * text that names the file.
 */
#include "BookUpgrade.h"

#include "db/DbConnection.h"
#include "db/Transaction.h"
#include "store/EngineMessage.h"

namespace BookUpgrade {

namespace {

// Other programs' databases may carry a version of their own; only a book's is ours to read.
bool isBook(const DbConnection &book)
{
    // A database counts as a book only when it has both of these tables.
    return book.hasTable(QStringLiteral("home_sz")) && book.hasTable(QStringLiteral("home_zbname"));
}

BookUpgradeResult withOutcome(BookUpgradeResult::Outcome outcome, int foundVersion)
{
    BookUpgradeResult result;
    result.outcome = outcome;
    result.foundVersion = foundVersion;
    return result;
}

// step 0: the version itself could not be read.
BookUpgradeResult failed(const DbConnection &book, int foundVersion, int step,
                         const QList<BookSchema::SchemaStep> &steps)
{
    // Steps are numbered from 1, so step n's purpose is steps[n - 1]; step 0 means the version
    // could not be read and has no purpose. The engine text and code are the connection's last
    // error.
    BookUpgradeResult result = withOutcome(BookUpgradeResult::Outcome::Failed, foundVersion);
    result.failedStep = step;
    if (step > 0)
        result.purpose = steps.at(step - 1).purpose;
    result.engineText = book.lastError();
    result.engineCode = book.lastErrorCode();
    return result;
}

// Where the version lies against the steps there are: nothing when steps are to run.
std::optional<BookUpgradeResult::Outcome> standing(int version, int current)
{
    // A negative version is treated as too new. With 5 steps, version 5 is UpToDate, 7 is TooNew,
    // and 3 returns nothing, so steps 4 and 5 run.
    if (version < 0 || version > current)
        return BookUpgradeResult::Outcome::TooNew;
    if (version == current)
        return BookUpgradeResult::Outcome::UpToDate;
    return std::nullopt;
}

BookUpgradeResult upgrade(DbConnection &book, const QList<BookSchema::SchemaStep> &steps)
{
    if (!isBook(book))
        return withOutcome(BookUpgradeResult::Outcome::NotABook, 0);
    // The current version is the number of steps.
    const int current = int(steps.size());
    std::optional<int> version = versionOf(book);
    if (!version)
        return failed(book, 0, 0, steps);
    if (const auto outcome = standing(*version, current))
        return withOutcome(*outcome, *version);
    // A read-only book that lacks steps still opens, as it is.
    if (book.isReadOnly())
        return withOutcome(BookUpgradeResult::Outcome::ReadOnly, *version);

    Transaction transaction(book);
    // A transaction that cannot start is told as a failure of the first step it would have run.
    if (!transaction.isActive())
        return failed(book, *version, *version + 1, steps);
    // Another copy of the program may have brought the book up to date meanwhile.
    const int found = *version;
    version = versionOf(book);
    if (!version)
        return failed(book, found, 0, steps);
    if (const auto outcome = standing(*version, current))
        return withOutcome(*outcome, *version);

    // step is 0-based here, so a book at version 3 runs steps.at(3) onward and a failure reports
    // step + 1, its 1-based number.
    for (int step = *version; step < current; ++step) {
        for (const QString &statement : steps.at(step).statements) {
            if (!book.execute(statement))
                return failed(book, *version, step + 1, steps);
        }
    }
    // The version is part of the transaction: it is stored with the tables or not at all.
    if (!book.execute(QStringLiteral("PRAGMA user_version = %1").arg(current)) || !transaction.commit())
        return failed(book, *version, current, steps);
    // foundVersion is the version the book had before the upgrade.
    return withOutcome(BookUpgradeResult::Outcome::Upgraded, *version);
}

} // namespace

// A database that never set user_version reads as 0.
std::optional<int> versionOf(const DbConnection &book)
{
    SqlStatement statement = book.prepare(QStringLiteral("PRAGMA user_version"));
    // Under bringUpToDate reporting is off, so the error is only recorded for failed() to pick up.
    if (!statement.next()) {
        book.reportError(statement);
        return std::nullopt;
    }
    return int(statement.integer(0));
}

std::optional<BookUpgradeResult> newerVersion(const DbConnection &book)
{
    const std::optional<int> version = versionOf(book);
    // Nothing is returned both when the version cannot be read and when it is not too new.
    if (!version || standing(*version, BookSchema::currentVersion()) != BookUpgradeResult::Outcome::TooNew)
        return std::nullopt;
    return withOutcome(BookUpgradeResult::Outcome::TooNew, *version);
}

BookUpgradeResult bringUpToDate(DbConnection &book, const QList<BookSchema::SchemaStep> &steps)
{
    const bool reporting = book.reportsErrors();
    book.setReportErrors(false);
    const BookUpgradeResult result = upgrade(book, steps);
    book.setReportErrors(reporting);
    return result;
}

} // namespace BookUpgrade

// Outcomes other than TooNew and Failed give an empty string.
QString BookUpgradeResult::message(const QString &bookPath) const
{
    switch (outcome) {
    case Outcome::TooNew:
        return QStringLiteral("账本 %1 的格式是第 %2 版,是更新版本的本软件写的;本版本只认识到第 %3 版,"
                              "不能打开它,也没有改动它。请用新版本的本软件打开这个账本。")
            .arg(bookPath)
            .arg(foundVersion)
            .arg(BookSchema::currentVersion());
    case Outcome::Failed: {
        const QString why = EngineMessage::describe(engineCode, engineText, QString());
        // Step 0 means the version itself could not be read.
        if (failedStep == 0)
            return QStringLiteral("账本 %1 的格式版本无法读取,账本没有改动。\n\n%2").arg(bookPath, why);
        return QStringLiteral("账本 %1 需要更新为本版本的格式,但第 %2 步(%3)没有完成,账本没有改动。\n\n%4")
            .arg(bookPath)
            .arg(failedStep)
            .arg(purpose, why);
    }
    default:
        return QString();
    }
}
