/*
 * Gives a handler the command line's values, its two streams, and a session that starts only on
 * demand. For as long as the run lives, ProblemReport messages are sent to the error stream.
 * Reports installs that reporter on construction and removes it on destruction. The destructor
 * resets the session first, so its closing messages are still heard.
 */
#include "CommandRun.h"

#include "app/ProblemReport.h"
#include "cli/CommandLine.h"
#include "cli/TerminalPasswordPrompt.h"
#include "session/Session.h"

#include <QTextStream>

// The layers below tell the error output while a handler runs.
class CommandRun::Reports
{
public:
    explicit Reports(QTextStream &err)
    {
        // The lambda keeps a reference to err, so the stream must outlive this object.
        ProblemReport::setReporter([&err](const QString &message) { err << message << Qt::endl; });
    }
    ~Reports() { ProblemReport::setReporter({}); }
    Reports(const Reports &) = delete;
    Reports &operator=(const Reports &) = delete;
};

CommandRun::CommandRun(const CommandLine &commandLine, QTextStream &out, QTextStream &err)
    : m_commandLine(commandLine), m_out(out), m_err(err), m_reports(std::make_unique<Reports>(err))
{ }

CommandRun::~CommandRun()
{
    // The session closes the book while its reports still reach the error output.
    m_session.reset();
}

QString CommandRun::value(const QString &option) const
{
    return m_commandLine.value(option);
}

bool CommandRun::isSet(const QString &option) const
{
    return m_commandLine.isSet(option);
}

BookDatabase *CommandRun::openBook()
{
    // The session starts only once; later calls reuse it and only open the book again.
    if (!m_session) {
        m_session = std::make_unique<Session>();
        m_session->start();
    }
    if (!m_session->openBook())
        return nullptr;
    TerminalPasswordPrompt prompt(m_err);
    // The password prompt writes to the error output, leaving the result output free.
    if (!m_session->mayOpen(prompt))
        return nullptr;
    return &m_session->book();
}
