#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CommandRun;

// One option of the command line as it is declared once, in CommandOptions: the parser, the
// answer to "--help", the man pages and the dispatch all take it from there.
struct CommandOption
{
    enum class Kind {
        // Answered at once, also beside what is not understood, and nothing else is done:
        // "--help", "--version".
        Answer,
        // Work done without a window, in place of the main window: "--import-bill".
        Command,
        // Changes how the commands it names work, and is refused without one of them:
        // "--dry-run". It has no handler.
        Modifier,
    };

    // What one man page says of the option.
    struct Manual
    {
        QString valueName; // the name of its value there: "FILE", "文件"
        // Plain text: "--name" of an option is set in bold, an empty line begins a paragraph;
        // nothing else is markup.
        QString text;
    };

    Kind kind = Kind::Command;
    QStringList names; // "h" is written -h, "help" --help; the first long name is its name
    QString valueName; // the name of the value it takes, as "--help" shows it; empty for none
    QString help; // its line in the answer to "--help"
    Manual english; // packaging/man/kelvor-ledger.1
    Manual chinese; // packaging/man/zh_CN/kelvor-ledger.1
    QStringList modifies; // a modifier's commands, by name
    // Answers and commands: does the work and returns the exit status, 0 only on success.
    std::function<int(CommandRun &)> handler;

    // The name handlers and modifiers use: the first name longer than one letter.
    QString name() const;
    // As the user writes them: "-h, --help".
    QString spelling() const;
    static QString spelling(const QString &name);
};
