#include "ExitSequence.h"

#include "app/ProblemReport.h"
#include "app/SettingsKeys.h"
#include "session/Session.h"
#include "ui/common/WindowState.h"

#include <QWidget>

ExitSequence::ExitSequence(Session &session) : m_session(session)
{ }

void ExitSequence::run(QWidget *mainWindow, QDeadlineTimer deadline)
{
    m_session.beginExit();
    m_session.app().settings().write(Keys::WindowState, QString::number(WindowState::numberOf(mainWindow)));
    mainWindow->hide();

    // Said, so that nobody counts on a copy that is not there.
    const QString problem = m_session.finishExit(deadline);
    if (!problem.isEmpty())
        ProblemReport::tell(problem);
}
