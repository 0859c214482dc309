/*
 * Puts a backup copy in the place of a damaged book while keeping the damaged bytes. restore first
 * gives the damaged file a second name through keepDamaged. It then moves the file's journal
 * beside that name, syncs the directory, and only then copies the backup over the book path. A
 * failure at a later step undoes the earlier ones by moving the journal back and removing the
 * second name. RestoreResult carries the outcome and joins message and detail for display.
 */
#include "BookRestore.h"

#include "platform/FileLinks.h"
#include "store/BookSnapshot.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

QString RestoreResult::text() const
{
    // The detail goes on a line of its own, and only when there is one.
    return detail.isEmpty() ? message : message + u'\n' + detail;
}

namespace BookRestore {

namespace {

const QString JournalSuffix = QStringLiteral("-journal");
constexpr int MaxKeptNames = 1000;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool renameFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

RestoreResult failed(const QString &message, const QString &detail)
{
    RestoreResult result;
    result.message = message;
    result.detail = detail;
    return result;
}

// Gives the damaged book its second name; the first free one of the day is taken.
QString keepDamaged(const QString &bookPath, const QDate &today, QString *error)
{
    const QString stem = bookPath + QStringLiteral(".damaged-") + today.toString(Qt::ISODate);
    // For a book "a.mdb" the names tried are "a.mdb.damaged-<day>", then "…-2", "…-3", up to a
    // thousand. A name whose journal already exists is skipped, so a leftover journal never ends
    // up beside another file.
    for (int number = 1; number <= MaxKeptNames; ++number) {
        const QString kept = number == 1 ? stem : stem + QStringLiteral("-%1").arg(number);
        if (QFileInfo(kept + JournalSuffix).exists())
            continue;
        const int failure = FileLinks::addName(bookPath, kept);
        if (failure == 0)
            return kept;
        // A name that is taken (EEXIST) moves the search on to the next number; any other failure
        // stops it with the system's text.
        if (failure != EEXIST) {
            *error = kept + QStringLiteral(": ") + systemError(failure);
            return QString();
        }
    }
    *error = stem + QStringLiteral(": ") + systemError(EEXIST);
    return QString();
}

} // namespace

RestoreResult restore(const QString &bookPath, const QString &copyPath, const QDate &today)
{
    QString error;
    const QString kept = keepDamaged(bookPath, today, &error);
    if (kept.isEmpty())
        return failed(QStringLiteral("损坏的账本 %1 无法另存一份,没有恢复").arg(bookPath), error);

    const QString journal = bookPath + JournalSuffix;
    const bool hasJournal = QFileInfo(journal).exists();
    // The journal belongs to the damaged file and must not be applied to the copy, so it follows
    // the kept name. errno is read right after the failed rename.
    if (hasJournal && !renameFile(journal, kept + JournalSuffix)) {
        error = systemError(errno);
        QFile::remove(kept);
        return failed(QStringLiteral("损坏的账本 %1 的日志文件无法移开,没有恢复").arg(bookPath), error);
    }
    // The directory is synced after the names have changed and before the copy is written over the
    // book path.
    FileLinks::syncDirectoryOf(bookPath);

    if (!BookSnapshot::copy(copyPath, bookPath, &error)) {
        // The book was not touched; its second name and its journal go back as they were.
        if (hasJournal)
            renameFile(kept + JournalSuffix, journal);
        QFile::remove(kept);
        return failed(QStringLiteral("备份 %1 无法恢复到 %2,账本没有改动").arg(copyPath, bookPath), error);
    }

    RestoreResult result;
    result.ok = true;
    result.keptDamaged = kept;
    return result;
}

} // namespace BookRestore
