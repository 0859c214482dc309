/*
 * Turns the process arguments into one Request through a QCommandLineParser that holds four
 * options. Each option is added by addOption, so the parser and the help list m_options stay in
 * step. parse answers help and version first, then asks problemWith for the first thing wrong and,
 * if there is one, stores a message for errorText. helpText and versionText build their answers
 * from the program name, LedgerApp's title and version, and each option's names and description.
 */
#include "CommandLine.h"

#include "app/LedgerApp.h"
#include "platform/ProgramFiles.h"

namespace {

const QString ProgramName = QStringLiteral("kelvor-ledger");

// The width of the column that names the options in the help text.
constexpr qsizetype NameColumn = 20;

} // namespace

CommandLine::CommandLine()
    : m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("显示本说明并退出。")),
      m_version({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("显示版本号并退出。")),
      m_importBill(QStringLiteral("import-bill"), QStringLiteral("把支付宝或微信支付的账单导入当前账本, 不打开窗口。"),
                   QStringLiteral("FILE")),
      m_dryRun(QStringLiteral("dry-run"), QStringLiteral("与 --import-bill 一起: 只列出将导入的记录, 不保存。"))
{
    // The order of these calls is the order in which --help lists the options.
    addOption(m_help);
    addOption(m_version);
    addOption(m_importBill);
    addOption(m_dryRun);
}

void CommandLine::addOption(const QCommandLineOption &option)
{
    m_parser.addOption(option);
    m_options.append(option);
}

CommandLine::Request CommandLine::parse(const QStringList &arguments)
{
    // Cleared first so that the message from an earlier parse never survives a good one.
    m_error.clear();
    const bool understood = m_parser.parse(arguments);
    // An answer to --help or --version is given even beside something not understood.
    if (m_parser.isSet(m_help))
        return Request::ShowHelp;
    if (m_parser.isSet(m_version))
        return Request::ShowVersion;

    const QString problem = problemWith(understood);
    if (problem.isEmpty())
        return m_parser.isSet(m_importBill) ? Request::ImportBill : Request::Run;
    m_error = ProgramName + QStringLiteral(": ") + problem + QStringLiteral("\n用 ") + ProgramName
        + QStringLiteral(" --help 查看可用的选项。\n");
    return Request::Refuse;
}

QString CommandLine::problemWith(bool understood) const
{
    // Only the first unknown name is given, with one dash for a single letter and two otherwise:
    // "x" gives "-x" and "foo" gives "--foo".
    if (!m_parser.unknownOptionNames().isEmpty()) {
        const QString name = m_parser.unknownOptionNames().first();
        return QStringLiteral("不认识的选项 ") + (name.size() == 1 ? u'-' + name : QStringLiteral("--") + name);
    }
    // The parser's own wording, for example a value missing after an option that needs one.
    if (!understood)
        return m_parser.errorText();
    // The program takes no positional arguments, and the first one given is named.
    if (!m_parser.positionalArguments().isEmpty())
        return QStringLiteral("多余的参数 ") + m_parser.positionalArguments().first();
    if (m_parser.isSet(m_dryRun) && !m_parser.isSet(m_importBill))
        return QStringLiteral("--dry-run 只能和 --import-bill 一起使用");
    return {};
}

// For example "-h, --help", or "--import-bill FILE" for an option that takes a value.
QString CommandLine::optionNames(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names.append(name.size() == 1 ? u'-' + name : QStringLiteral("--") + name);
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += u' ' + option.valueName();
    return text;
}

QString CommandLine::helpText() const
{
    QString text = QStringLiteral("用法: ") + ProgramName + QStringLiteral(" [选项]\n\n") + LedgerApp::Title
        + QStringLiteral(": 记录家庭的每一笔收入和支出, 按日、月、年查看统计报表。\n"
                         "不带选项时打开软件的主窗口。\n\n选项:\n");
    for (const QCommandLineOption &option : m_options) {
        const QString names = optionNames(option);
        text += QStringLiteral("  ") + names;
        // A long name gets a line of its own, so that every description starts in one column.
        text += names.size() < NameColumn ? QString(NameColumn - names.size(), u' ')
                                          : u'\n' + QString(NameColumn + 2, u' ');
        text += option.description() + u'\n';
    }
    // The manual line is added only when the data file is found.
    const QString manual = ProgramFiles::dataFile(QStringLiteral("help/index.html"));
    if (!manual.isEmpty())
        text += QStringLiteral("\n使用手册: ") + manual + u'\n';
    text += QStringLiteral("账本保存在 $KELVOR_ROOT (没有设置时为 ~/Kelvor) 下的 ") + LedgerApp::Title
        + QStringLiteral("/Data 文件夹里。\n");
    return text;
}

QString CommandLine::versionText() const
{
    return LedgerApp::Title + QStringLiteral(" (") + ProgramName + QStringLiteral(") ") + LedgerApp::Version + u'\n';
}

QStringList CommandLine::argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    // Each argument, the program's name included, is decoded from the local 8-bit encoding.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}
