#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

// The program's command line: the options it knows, what a given command line asks for, and
// the texts that answer "--help", "--version" and a command line it does not understand. The
// texts are the program's own (Chinese), written without a desktop, so that the program
// explains itself in any terminal.
class CommandLine
{
public:
    enum class Request {
        Run, // open the main window
        ShowHelp,
        ShowVersion,
        ImportBill, // import billFile() into the current book, without a window
        Refuse, // an option or argument the program does not know: errorText() says which
    };

    CommandLine();

    // Reads the arguments, the program's own name first (as QCoreApplication::arguments()).
    Request parse(const QStringList &arguments);

    QString helpText() const;
    QString versionText() const;
    // What was wrong with the command line last parsed, with a hint to "--help".
    QString errorText() const { return m_error; }

    // The bill named by "--import-bill", and whether only a trial run was asked for.
    QString billFile() const { return m_parser.value(m_importBill); }
    bool dryRun() const { return m_parser.isSet(m_dryRun); }

    // The arguments as the process received them, before any application object exists.
    static QStringList argumentsOf(int argc, char *argv[]);

private:
    void addOption(const QCommandLineOption &option);
    QString problemWith(bool understood) const;
    static QString optionNames(const QCommandLineOption &option);

    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options; // in the order they are listed by --help
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_importBill;
    QCommandLineOption m_dryRun;
    QString m_error;
};
