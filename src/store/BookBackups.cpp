#include "BookBackups.h"

#include "app/DateTexts.h"
#include "app/FileNames.h"
#include "db/SqlStatement.h"
#include "platform/DirectoryLock.h"
#include "platform/SafeFileWriter.h"
#include "store/BookConnection.h"
#include "store/BookSnapshot.h"
#include "store/BookUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr char Separator = '\t';
constexpr qint64 SecondsPerDay = 24 * 60 * 60;
// How long a copy waits for a running copy of the program that clears the directory: a moment.
constexpr std::chrono::milliseconds ClearingWait(2000);

// Ages are counted on the calendar and the clock face, as the names are written, so a change
// to or from summer time does not move a copy's last day.
qint64 wallClockSeconds(const QDateTime &moment)
{
    return QDateTime(moment.date(), moment.time(), Qt::UTC).toSecsSinceEpoch();
}

// A copy being written, or the engine's journal of one: the names BookSnapshot writes under.
bool isUnfinishedCopy(const QString &fileName)
{
    return fileName.endsWith(QStringLiteral(".mdb.part"), Qt::CaseInsensitive)
        || fileName.endsWith(QStringLiteral(".mdb.part-journal"), Qt::CaseInsensitive);
}

// The name in the copy's header row; nothing when it has none, or when the copy was written by a
// newer version, which this one cannot open.
std::optional<QString> headerNameOf(const QString &path)
{
    BookConnection copy;
    copy.setReportErrors(false);
    if (!copy.open(path, DbConnection::Access::ReadOnly) || BookUpgrade::newerVersion(copy))
        return std::nullopt;
    SqlStatement statement = copy.prepare(QStringLiteral("select name from home_zbname order by id limit 1"));
    if (!statement.next())
        return std::nullopt;
    return statement.text(0);
}

} // namespace

QString BackupCopy::label() const
{
    return baseNameOf(fileNameOfPath(path));
}

BookBackups::BookBackups(QString backupDir) : m_dir(std::move(backupDir))
{
    if (!m_dir.endsWith(u'/'))
        m_dir += u'/';
}

bool BookBackups::makeCopy(const QString &bookPath, const QString &copyFileName, QString *error,
                           QDeadlineTimer deadline) const
{
    // Without the lock the copy is made all the same: at worst another program's clearing
    // takes the unfinished copy away, and this copy fails whole.
    const auto wait = deadline.isForever()
        ? ClearingWait
        : std::min(ClearingWait, std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime())));
    const DirectoryLock writing(m_dir, DirectoryLock::Mode::Shared, wait);
    return BookSnapshot::copy(bookPath, pathOf(copyFileName), error, deadline);
}

void BookBackups::removeUnfinishedCopies() const
{
    const DirectoryLock clearing(m_dir, DirectoryLock::Mode::Exclusive);
    if (!clearing.isHeld())
        return;
    const QStringList names = QDir(m_dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (isUnfinishedCopy(name))
            QFile::remove(pathOf(name));
    }
}

void BookBackups::pruneOlderThan(const QDateTime &now, int keepDays) const
{
    const qint64 nowSeconds = wallClockSeconds(now);
    const QStringList paths =
        listFilesByExtension(m_dir, QStringLiteral("*.mdb")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &path : paths) {
        const QString baseName = baseNameOf(fileNameOfPath(path));
        if (baseName.isEmpty())
            continue;
        const QDateTime moment = parseMoment(baseName);
        if (moment == earliestMoment())
            continue;
        const qint64 wholeDays = (nowSeconds - wallClockSeconds(moment)) / SecondsPerDay;
        if (wholeDays > keepDays)
            QFile::remove(path);
    }
}

QString BookBackups::pathOf(const QString &fileName) const
{
    return m_dir + fileName;
}

QHash<QString, QString> BookBackups::readIndex() const
{
    QHash<QString, QString> books;
    QFile index(pathOf(IndexFileName));
    if (!index.open(QIODevice::ReadOnly))
        return books;
    const QList<QByteArray> lines = index.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype tab = line.indexOf(Separator);
        if (tab > 0)
            books.insert(QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1)).trimmed());
    }
    return books;
}

bool BookBackups::record(const QString &copyFileName, const QString &bookFileName, QString *userMessage) const
{
    QHash<QString, QString> books = readIndex();
    books.insert(copyFileName, bookFileName);
    QStringList copies = books.keys();
    std::sort(copies.begin(), copies.end());
    QByteArray content;
    for (const QString &copy : std::as_const(copies)) {
        if (!QFileInfo::exists(pathOf(copy)))
            continue;
        content += copy.toUtf8() + Separator + books.value(copy).toUtf8() + '\n';
    }
    return SafeFileWriter::writeFile(pathOf(IndexFileName), content, SafeFileWriter::Sync::ToDisk, userMessage,
                                     QStringLiteral("备份来源"));
}

std::optional<BackupCopy> BookBackups::newestGoodCopyOf(const QString &bookFileName, const QString &bookName) const
{
    const QHash<QString, QString> books = readIndex();
    QList<BackupCopy> candidates;
    const QStringList paths =
        listFilesByExtension(m_dir, QStringLiteral("*.mdb")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &path : paths) {
        const QString fileName = fileNameOfPath(path);
        const QString madeFrom = books.value(fileName);
        if (!madeFrom.isEmpty() && madeFrom != bookFileName)
            continue;
        const QDateTime moment = parseMoment(baseNameOf(fileName));
        if (moment == earliestMoment())
            continue;
        candidates.append({path, moment, madeFrom, QString()});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const BackupCopy &a, const BackupCopy &b) { return a.moment > b.moment; });

    // Only as many copies are checked as it takes to find a good one.
    for (BackupCopy &copy : candidates) {
        if (!BookSnapshot::passesQuickCheck(copy.path))
            continue;
        const std::optional<QString> name = headerNameOf(copy.path);
        if (!name)
            continue;
        const bool unknownOrigin = copy.bookFileName.isEmpty();
        if (unknownOrigin && !bookName.isEmpty() && *name != bookName)
            continue;
        copy.bookName = *name;
        return copy;
    }
    return std::nullopt;
}
