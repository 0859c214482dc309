#pragma once

#include <QDeadlineTimer>

class QWidget;
class Session;

// What happens when the main window goes away, whatever closed it: the session closes the book
// and removes the generated report pages, the window state is remembered and the window hidden;
// then the session backs up the closed book. Only a backup that could not be made is told: the
// program is closing.
class ExitSequence
{
public:
    explicit ExitSequence(Session &session);

    // A backup copy not done by the deadline is given up (and said).
    void run(QWidget *mainWindow, QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

private:
    Session &m_session;
};
