/*
 * Turns the option table into a QCommandLineParser, decides what a command line asks for, and runs
 * the chosen option's handler. parse() must come before run(), value() or isSet(). It clears the
 * last error and choice, then settles the request in a fixed order. An answer wins over
 * everything. After that comes the first problem found: an unknown option, a value problem, an
 * extra argument, or a bad mix of commands. Only then is a command chosen. run() then calls the
 * chosen handler inside a CommandRun, or prints the stored error, and helpText() lays out the same
 * table.
 */
#include "CommandLine.h"

#include "app/LedgerApp.h"
#include "cli/CommandOptions.h"
#include "cli/CommandRun.h"
#include "platform/ProgramFiles.h"

#include <QTextStream>

namespace {

// The width of the column that names the options in the help text.
constexpr qsizetype NameColumn = 20;

// A non-empty value name makes the parser expect a value after the option; an empty one makes it a
// plain flag.
QCommandLineOption parserOption(const CommandOption &option)
{
    QCommandLineOption parsed(option.names, option.help);
    parsed.setValueName(option.valueName);
    return parsed;
}

QString helpNames(const CommandOption &option)
{
    // For example "-h, --help" for help, and "--import-bill FILE" for the import command.
    return option.valueName.isEmpty() ? option.spelling() : option.spelling() + u' ' + option.valueName;
}

} // namespace

// The options are stored before they are handed to the parser; m_chosen and option() point into
// this list.
CommandLine::CommandLine(QList<CommandOption> options) : m_options(std::move(options))
{
    for (const CommandOption &each : m_options)
        m_parser.addOption(parserOption(each));
}

CommandLine::CommandLine() : CommandLine(CommandOptions::all())
{ }

// A linear search over short and long names alike; null when no option in the table has that name.
const CommandOption *CommandLine::option(const QString &name) const
{
    for (const CommandOption &each : m_options) {
        if (each.names.contains(name))
            return &each;
    }
    return nullptr;
}

bool CommandLine::isSet(const CommandOption &option) const
{
    // The first name is enough, since the parser treats every name of one option as the same
    // option.
    return m_parser.isSet(option.names.first());
}

bool CommandLine::isSet(const QString &name) const
{
    // A name missing from the table gives false without the parser being asked.
    return option(name) && m_parser.isSet(name);
}

QString CommandLine::value(const QString &name) const
{
    return option(name) ? m_parser.value(name) : QString();
}

CommandLine::Request CommandLine::parse(const QStringList &arguments)
{
    m_error.clear();
    m_chosen = nullptr;
    // parse() rather than process(), so the parser neither prints nor exits on its own; its result
    // is passed on to problemWith().
    const bool understood = m_parser.parse(arguments);
    // An answer is given even beside something not understood.
    for (const CommandOption &each : m_options) {
        // The first answer in table order wins, so "-h -v" prints help, and "--help --bogus" still
        // prints help instead of being refused.
        if (each.kind == CommandOption::Kind::Answer && isSet(each)) {
            m_chosen = &each;
            return Request::Answer;
        }
    }
    const QString problem = problemWith(understood, arguments);
    if (!problem.isEmpty()) {
        m_error = ProgramName + QStringLiteral(": ") + problem + QStringLiteral("\n用 ") + ProgramName
            + QStringLiteral(" --help 查看可用的选项。\n");
        return Request::Refuse;
    }
    // commandProblem() has already refused two commands at once, so the first one set is the only
    // one.
    for (const CommandOption &each : m_options) {
        if (each.kind == CommandOption::Kind::Command && isSet(each)) {
            m_chosen = &each;
            return Request::Command;
        }
    }
    // A modifier given alone never gets here, because commandProblem() refuses it.
    return Request::Window;
}

QString CommandLine::problemWith(bool understood, const QStringList &arguments) const
{
    // Unknown names are reported before a failed parse; spelling() puts the dashes back, so the
    // unknown name "x" is shown as "-x".
    if (!m_parser.unknownOptionNames().isEmpty())
        return QStringLiteral("不认识的选项 ") + CommandOption::spelling(m_parser.unknownOptionNames().first());
    if (!understood)
        return valueProblem(arguments);
    if (!m_parser.positionalArguments().isEmpty())
        return QStringLiteral("多余的参数 ") + m_parser.positionalArguments().first();
    return commandProblem();
}

// The parser refuses an option without the value it needs, and a value given to one that takes
// none; its own words are English, so the cause is found again here.
QString CommandLine::valueProblem(const QStringList &arguments) const
{
    // Index 0 is the program's name; everything after "--" is positional, so the scan stops there.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QStringLiteral("--"))
            break;
        // Only long forms are examined; a problem with a short form ends in the general message.
        if (!argument.startsWith(QStringLiteral("--")))
            continue;
        const qsizetype equals = argument.indexOf(u'=');
        // The name lies between "--" and any "=": in "--import-bill=a.csv" the "=" is at 13, so
        // mid(2, 11) gives "import-bill".
        const CommandOption *known = option(argument.mid(2, equals < 0 ? -1 : equals - 2));
        if (!known)
            continue;
        const QString written = CommandOption::spelling(known->name());
        // For example "--help=x" is refused as taking no value.
        if (known->valueName.isEmpty() && equals >= 0)
            return QStringLiteral("选项 ") + written + QStringLiteral(" 不带参数");
        if (!known->valueName.isEmpty() && equals < 0) {
            if (i + 1 == arguments.size())
                return QStringLiteral("选项 ") + written + QStringLiteral(" 后面缺少参数 ") + known->valueName;
            ++i; // its value, whatever it looks like
        }
    }
    // Reached when no long option accounts for the failure.
    return QStringLiteral("命令行无法理解");
}

// At most one command, and every modifier beside one of its own commands.
QString CommandLine::commandProblem() const
{
    const CommandOption *command = nullptr;
    for (const CommandOption &each : m_options) {
        if (each.kind != CommandOption::Kind::Command || !isSet(each))
            continue;
        // Names the first two commands that are set, in table order.
        if (command) {
            return CommandOption::spelling(command->name()) + QStringLiteral(" 和 ")
                + CommandOption::spelling(each.name()) + QStringLiteral(" 不能一起使用");
        }
        command = &each;
    }
    for (const CommandOption &each : m_options) {
        if (each.kind != CommandOption::Kind::Modifier || !isSet(each))
            continue;
        // A modifier is accepted only beside a command it lists; "--dry-run" alone is refused,
        // naming "--import-bill".
        if (command && each.modifies.contains(command->name()))
            continue;
        QStringList commands;
        for (const QString &name : each.modifies)
            commands.append(CommandOption::spelling(name));
        return CommandOption::spelling(each.name()) + QStringLiteral(" 只能和 ") + commands.join(QStringLiteral(" 或 "))
            + QStringLiteral(" 一起使用");
    }
    // Empty means nothing is wrong.
    return {};
}

int CommandLine::run(QTextStream &out, QTextStream &err) const
{
    // After a refusal m_chosen is null, so the stored error is printed and the status is 1.
    if (!m_chosen || !m_chosen->handler) {
        err << m_error;
        return CommandRun::Failure;
    }
    // The CommandRun lives only for the handler's call, so any session it starts is closed before
    // run() returns.
    CommandRun run(*this, out, err);
    return m_chosen->handler(run);
}

QString CommandLine::helpText() const
{
    QString text = QStringLiteral("用法: ") + ProgramName + QStringLiteral(" [选项]\n\n") + LedgerApp::Title
        + QStringLiteral(": 记录家庭的每一笔收入和支出, 按日、月、年查看统计报表。\n"
                         "不带选项时打开软件的主窗口。\n\n选项:\n");
    for (const CommandOption &option : m_options) {
        const QString names = helpNames(option);
        text += QStringLiteral("  ") + names;
        // A long name gets a line of its own, so that every description starts in one column.
        text += names.size() < NameColumn ? QString(NameColumn - names.size(), u' ')
                                          : u'\n' + QString(NameColumn + 2, u' ');
        text += option.help + u'\n';
    }
    // The manual's line appears only when the data file is found.
    const QString manual = ProgramFiles::dataFile(QStringLiteral("help/index.html"));
    if (!manual.isEmpty())
        text += QStringLiteral("\n使用手册: ") + manual + u'\n';
    text += QStringLiteral("账本保存在 $KELVOR_ROOT (没有设置时为 ~/Kelvor) 下的 ") + LedgerApp::Title
        + QStringLiteral("/Data 文件夹里。\n");
    return text;
}

QString CommandLine::noDesktopText()
{
    return ProgramName + QStringLiteral(": 找不到图形桌面(没有设置 DISPLAY 或 WAYLAND_DISPLAY),无法打开窗口。\n"
                                        "请在桌面环境里启动,或者在虚拟桌面上启动: xvfb-run -a ")
        + ProgramName + QStringLiteral("\n不打开窗口的选项见 ") + ProgramName + QStringLiteral(" --help。\n");
}

QStringList CommandLine::argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    // Decoded with the local 8-bit encoding, since no application object exists yet to decode the
    // arguments.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}
