/*
 * Runs the steps of a run that need no window: start() sets the book's file from the chosen
 * locations and writes an empty book where none exists, openBook() and mayOpen() pass through to
 * the book, and the exit is split into closing the book with the report pages, then backing up the
 * closed book.
 */
#include "Session.h"

#include "app/ProblemReport.h"
#include "app/StoragePaths.h"
#include "store/BookTemplate.h"
#include "store/ExitBackup.h"

#include <QDir>
#include <QFileInfo>

Session::Session() = default;

Session::~Session() = default;

void Session::start()
{
    // The book's path has to be set before makeMissingBook(), which tests and writes that path.
    m_book.setFile(StoragePaths::chooseLocations(m_app));
    makeMissingBook();
}

void Session::makeMissingBook()
{
    // A link that leads nowhere is left alone as well: writing through it would put the book
    // somewhere else.
    if (QFileInfo::exists(m_book.path()) || QFileInfo(m_book.path()).isSymLink())
        return;
    QString failure;
    if (!BookTemplate::writeTo(m_book.path(), &failure))
        ProblemReport::tell(failure);
}

bool Session::openBook()
{
    return m_book.readHeader();
}

bool Session::mayOpen(PasswordPrompt &prompt)
{
    return m_book.checkAccess(prompt);
}

void Session::beginExit()
{
    m_book.closeForExit();
    QDir(m_app.reportDir()).removeRecursively();
}

QString Session::finishExit(QDeadlineTimer deadline)
{
    // Runs after beginExit(), so the copy is made of a closed book; of the backup's result only
    // the problem text is kept.
    return ExitBackup(m_app.settings(), m_app.backupDir()).run(m_book.path(), m_book.fileName(), deadline).problem;
}
