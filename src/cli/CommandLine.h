#pragma once

#include "cli/CommandOption.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

// The program's command line, read by the table of its options (CommandOptions): what a given
// command line asks for, the answer to "--help", the refusal of a command line that is not
// understood, and the run of the chosen option's handler. Every text is the program's own
// (Chinese) and needs no desktop, so that the program explains itself in any terminal.
class CommandLine
{
public:
    static inline const QString ProgramName = QStringLiteral("kelvor-ledger");

    enum class Request {
        Window, // no option: open the main window
        Answer, // "--help" or "--version": run() answers, no application needed
        Command, // work without a window: run() runs its handler within an application
        Refuse, // not understood: run() says what and returns 1
    };

    explicit CommandLine(QList<CommandOption> options);
    // The program's own options.
    CommandLine();

    // Reads the arguments, the program's own name first (as QCoreApplication::arguments()).
    Request parse(const QStringList &arguments);
    // Answers, runs the command, or refuses, as parse() found; the exit status.
    int run(QTextStream &out, QTextStream &err) const;

    QString helpText() const;
    // Why the main window cannot open without a desktop, and what to do instead.
    static QString noDesktopText();
    // What was wrong with the command line last parsed, with a hint to "--help"; empty when
    // nothing was.
    const QString &errorText() const { return m_error; }

    // The value of an option of the command line last parsed, by name ("import-bill").
    QString value(const QString &name) const;
    bool isSet(const QString &name) const;

    const QList<CommandOption> &options() const { return m_options; }

    // The arguments as the process received them, before any application object exists.
    static QStringList argumentsOf(int argc, char *argv[]);

private:
    QString problemWith(bool understood, const QStringList &arguments) const;
    QString valueProblem(const QStringList &arguments) const;
    QString commandProblem() const;
    const CommandOption *option(const QString &name) const;
    bool isSet(const CommandOption &option) const;

    QList<CommandOption> m_options;
    QCommandLineParser m_parser;
    const CommandOption *m_chosen = nullptr;
    QString m_error;
};
