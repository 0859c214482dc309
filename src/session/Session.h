#pragma once

#include "app/LedgerApp.h"
#include "store/BookDatabase.h"

#include <QDeadlineTimer>
#include <QString>

class PasswordPrompt;

// One run of the program, for both of its faces: the main window, and the options of the
// command line that work without a window. It holds what the whole run shares (LedgerApp, which
// is filled once by start() and not changed afterwards) and the current book (BookDatabase),
// and it knows the steps of a run that need no window. Nothing here shows anything: what the
// user must be told goes through ProblemReport and the face's PasswordPrompt.
//
// How a run goes, for both faces:
//
//  1. start(): the settings file and the data root are chosen (where the notice file can be
//     written), the data and book directories made, and the current book is the file the
//     settings name (home.mdb when they name none). Where that file is missing, an empty book is
//     written in its place: the first start of either face makes the data root and the first
//     book. A file that is there is never touched.
//  2. openBook(): the book is opened (an Access book of the Windows version converted first) and
//     its header read. When it turns out to be damaged, the window offers its newest good backup
//     (BookRecovery, after BookDatabase::takeDamage); the command line says what the engine said.
//  3. mayOpen(): the access check, with the password from the face's prompt: a masked question
//     in the window (BookAccess), the terminal on the command line (CommandRun).
//
// Then the main window does its own part (MainWindow::start: the date line and caption, the
// start-up task, the list, the update check, the phone service), or the command line runs the
// option's handler (CommandLine, CommandOptions).
//
// The end. The command line ends when its handler returns: the book is closed with the session.
// The window's exit sequence (ExitSequence) runs beginExit(), which closes the book for the rest
// of the run and removes the report pages, remembers the window's state and hides the window,
// then finishExit(), which prunes old backup copies and copies the closed book into the backup
// directory as the settings ask.
class Session
{
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    LedgerApp &app() { return m_app; }
    BookDatabase &book() { return m_book; }

    void start();
    // False when the book cannot be opened or its header read; the engine has said why.
    bool openBook();
    bool mayOpen(PasswordPrompt &prompt);

    void beginExit();
    // What the user must be told about the backup; empty when all went well. A copy not done by
    // the deadline (the program was told to end, and must) is given up.
    QString finishExit(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

private:
    void makeMissingBook();

    LedgerApp m_app;
    BookDatabase m_book{m_app};
};
