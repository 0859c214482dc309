#include "ExitBackup.h"

#include "app/Clock.h"
#include "app/DateTexts.h"
#include "app/SettingsKeys.h"
#include "store/BookBackups.h"
#include "store/BookSnapshot.h"

#include <QDir>

namespace {

QString dateText(const QDateTime &moment)
{
    return dateTimeText(QDateTime(moment.date(), QTime(0, 0)));
}

} // namespace

ExitBackup::ExitBackup(Settings settings, QString backupDir)
    : m_settings(std::move(settings)), m_dir(std::move(backupDir))
{
    if (!m_dir.endsWith(u'/'))
        m_dir += u'/';
}

ExitBackup::Outcome ExitBackup::run(const QString &bookPath, const QString &bookFileName, QDeadlineTimer deadline)
{
    BookBackups(m_dir).removeUnfinishedCopies();
    Outcome outcome;
    if (m_settings.readFlag(Keys::BackupAtExit))
        outcome.copy = makeBackupCopy(bookPath, bookFileName, &outcome.problem, deadline);
    // A book that could not be copied whole may be damaged: its older copies are then the
    // ones a restore needs, and none of them is pruned. This exit's own copy is never old
    // enough to be pruned.
    if (m_settings.readFlag(Keys::PruneOldBackups) && outcome.copy != Copy::Failed)
        pruneOldBackups();
    return outcome;
}

void ExitBackup::pruneOldBackups()
{
    BookBackups(m_dir).pruneOlderThan(Clock::current(), KeepDays);
}

ExitBackup::Copy ExitBackup::makeBackupCopy(const QString &bookPath, const QString &bookFileName, QString *problem,
                                            QDeadlineTimer deadline)
{
    const QDateTime now = Clock::current();
    const QString fileName = dateTimeText(now) + QStringLiteral(".mdb");
    QDir().mkpath(m_dir);

    if (m_settings.readFlag(Keys::BackupOncePerDay) && m_settings.read(Keys::LastBackupDate) == dateText(now))
        return Copy::NotNeeded;

    // A copy that is not whole is not kept, and the day counts as not yet backed up.
    const BookBackups backups(m_dir);
    QString error;
    if (!backups.makeCopy(bookPath, fileName, &error, deadline)) {
        // A damaged book has been reported already, and its copy could not be whole anyway;
        // there is no time left to tell the two apart once the deadline has passed.
        if (problem && (deadline.hasExpired() || BookSnapshot::passesQuickCheck(bookPath)))
            *problem = QStringLiteral("退出时的备份没有完成: ") + m_dir + fileName + QStringLiteral("\n\n") + error;
        return Copy::Failed;
    }
    // Which book the copy is of, so that a damaged book is offered its own copies. A copy whose
    // origin could not be noted is still kept; it is matched by the name in its header.
    backups.record(fileName, bookFileName);
    m_settings.write(Keys::LastBackupDate, dateText(now));
    return Copy::Made;
}
