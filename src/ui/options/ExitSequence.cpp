#include "ExitSequence.h"

#include "app/LedgerApp.h"
#include "app/ProblemReport.h"
#include "app/SettingsKeys.h"
#include "store/BookDatabase.h"
#include "store/ExitBackup.h"
#include "ui/common/WindowState.h"

#include <QDir>
#include <QWidget>

ExitSequence::ExitSequence(LedgerApp &app, BookDatabase &book) : m_app(app), m_book(book)
{ }

void ExitSequence::run(QWidget *mainWindow, QDeadlineTimer deadline)
{
    m_book.closeForExit();
    if (!m_app.htmlDir.isEmpty())
        QDir(m_app.htmlDir).removeRecursively();
    m_app.settings().write(Keys::WindowState, QString::number(WindowState::numberOf(mainWindow)));
    mainWindow->hide();

    const ExitBackup::Outcome backup =
        ExitBackup(m_app.settings(), m_app.backupDir()).run(m_book.path(), m_book.fileName(), deadline);
    // Said, so that nobody counts on a copy that is not there.
    if (!backup.problem.isEmpty())
        ProblemReport::tell(backup.problem);
}
