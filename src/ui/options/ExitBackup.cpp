#include "ExitBackup.h"

#include "app/Clock.h"
#include "app/DateTexts.h"
#include "app/FileNames.h"
#include "app/LedgerApp.h"
#include "app/ProblemReport.h"
#include "store/BookBackups.h"
#include "store/BookDatabase.h"
#include "store/BookSnapshot.h"
#include "ui/common/WindowState.h"

#include <QDir>
#include <QFile>
#include <QWidget>

namespace {

constexpr qint64 SecondsPerDay = 24 * 60 * 60;
constexpr int KeepDays = 7;

// Ages are counted on the calendar and the clock face, as the names are written, so a change
// to or from summer time does not move a copy's last day.
qint64 wallClockSeconds(const QDateTime &moment)
{
    return QDateTime(moment.date(), moment.time(), Qt::UTC).toSecsSinceEpoch();
}

QString dateText(const QDateTime &moment)
{
    return dateTimeText(QDateTime(moment.date(), QTime(0, 0)));
}

} // namespace

ExitBackup::ExitBackup(LedgerApp &app, BookDatabase &book) : m_app(app), m_book(book)
{ }

void ExitBackup::run(QWidget *mainWindow)
{
    m_book.closeForExit();
    if (!m_app.htmlDir.isEmpty())
        QDir(m_app.htmlDir).removeRecursively();
    m_app.settings().write(Keys::WindowState, QString::number(WindowState::numberOf(mainWindow)));
    mainWindow->hide();

    const Settings settings = m_app.settings();
    const bool backup = settings.readFlag(Keys::BackupAtExit);
    const bool prune = settings.readFlag(Keys::PruneOldBackups);
    const Copy copy = backup ? makeBackupCopy(m_app.backupDir()) : Copy::NotNeeded;
    // A book that could not be copied whole may be damaged: its older copies are then the
    // ones a restore needs, and none of them is pruned. This exit's own copy is never old
    // enough to be pruned.
    if (prune && copy != Copy::Failed)
        pruneOldBackups(m_app.backupDir());
}

void ExitBackup::pruneOldBackups(const QString &backupDir)
{
    const qint64 now = wallClockSeconds(Clock::current());
    const QStringList paths =
        listFilesByExtension(backupDir, QStringLiteral("*.mdb")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &path : paths) {
        const QString baseName = baseNameOf(fileNameOfPath(path));
        if (baseName.isEmpty())
            continue;
        const QDateTime moment = parseMoment(baseName);
        if (moment == earliestMoment())
            continue;
        const qint64 wholeDays = (now - wallClockSeconds(moment)) / SecondsPerDay;
        if (wholeDays > KeepDays)
            QFile::remove(path);
    }
}

ExitBackup::Copy ExitBackup::makeBackupCopy(const QString &backupDir)
{
    const QDateTime now = Clock::current();
    const QString fileName = dateTimeText(now) + QStringLiteral(".mdb");
    QDir().mkpath(backupDir);

    const Settings settings = m_app.settings();
    if (settings.readFlag(Keys::BackupOncePerDay) && settings.read(Keys::LastBackupDate) == dateText(now))
        return Copy::NotNeeded;

    QString target = backupDir;
    if (!target.endsWith(u'/'))
        target += u'/';
    // A copy that is not whole is not kept, and the day counts as not yet backed up.
    QString error;
    if (!BookSnapshot::copy(m_book.path(), target + fileName, &error)) {
        // Said, so that nobody counts on a copy that is not there; a damaged book has been
        // reported already, and its copy could not be whole anyway.
        if (BookSnapshot::passesQuickCheck(m_book.path()))
            ProblemReport::tell(QStringLiteral("退出时的备份没有完成: ") + target + fileName + QStringLiteral("\n\n")
                                + error);
        return Copy::Failed;
    }
    // Which book the copy is of, so that a damaged book is offered its own copies. A copy whose
    // origin could not be noted is still kept; it is matched by the name in its header.
    BookBackups(backupDir).record(fileName, m_book.fileName());
    settings.write(Keys::LastBackupDate, dateText(now));
    return Copy::Made;
}
