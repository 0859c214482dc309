#pragma once

#include <QString>

#include <memory>

class BookDatabase;
class CommandLine;
class QTextStream;
class Session;

// What an option's handler works with: the values of the command line, the output for results
// and the error output for messages, and the program's session, started only when the handler
// needs the book. While it lives, what the layers below report (ProblemReport: an engine
// failure, a settings file that could not be written) goes to the error output.
class CommandRun
{
public:
    enum ExitStatus { Success = 0, Failure = 1 };

    CommandRun(const CommandLine &commandLine, QTextStream &out, QTextStream &err);
    ~CommandRun();
    CommandRun(const CommandRun &) = delete;
    CommandRun &operator=(const CommandRun &) = delete;

    const CommandLine &commandLine() const { return m_commandLine; }
    // The value of an option, by its name ("import-bill"), and whether it was given.
    QString value(const QString &option) const;
    bool isSet(const QString &option) const;

    QTextStream &out() { return m_out; }
    QTextStream &err() { return m_err; }

    // Starts the session as the program's start does (the first start makes the data root and
    // the first book) and opens the current book, asking for its access password on the
    // terminal when it has one. Null when the book cannot be opened or the password is not
    // given or wrong, which has been said on the error output.
    BookDatabase *openBook();
    // The session, once openBook() has started it.
    Session *session() { return m_session.get(); }

private:
    class Reports;

    const CommandLine &m_commandLine;
    QTextStream &m_out;
    QTextStream &m_err;
    // Declared before the session, so that what the session says while it ends is still heard.
    std::unique_ptr<Reports> m_reports;
    std::unique_ptr<Session> m_session;
};
