#include "CommandOptions.h"

#include "app/LedgerApp.h"
#include "cli/CommandLine.h"
#include "cli/CommandRun.h"
#include "cli/ImportBillOption.h"

// How to add an option to the command line:
//
//  1. Write its handler, `int run(CommandRun &)`, in a file of its own in this folder (as
//     ImportBillOption does). It reads its values with CommandRun::value() and isSet(), opens the
//     current book with CommandRun::openBook() when it needs one (the session starts as the
//     program's start does and asks for the book's password on the terminal), prints results on
//     CommandRun::out() and messages on err(), and returns 0 only on success.
//  2. Add one row to the table below: its kind, names, the name of its value, its line for
//     "--help", its text for the English and the Chinese man page, and the handler; a modifier
//     names the commands it goes with instead of a handler.
//
// Nothing else changes: CommandLine parses and refuses by this table, answers "--help" from
// it and runs the handler (main() gives it the application, without a display); the man pages
// are made from it when the program is built (ManualPage, packaging/man/*.in). The README tells
// users what the option is for.

namespace CommandOptions {

namespace {

int showHelp(CommandRun &run)
{
    run.out() << run.commandLine().helpText();
    return 0;
}

int showVersion(CommandRun &run)
{
    run.out() << LedgerApp::Title << QStringLiteral(" (") << CommandLine::ProgramName << QStringLiteral(") ")
              << LedgerApp::Version << u'\n';
    return 0;
}

QList<CommandOption> declared()
{
    using Kind = CommandOption::Kind;
    return {
        {
            Kind::Answer,
            {QStringLiteral("h"), QStringLiteral("help")},
            QString(),
            QStringLiteral("显示本说明并退出。"),
            {QString(), QStringLiteral("Print a short description of the options, in Chinese, and exit.")},
            {QString(), QStringLiteral("显示选项的说明并退出。")},
            {},
            showHelp,
        },
        {
            Kind::Answer,
            {QStringLiteral("v"), QStringLiteral("version")},
            QString(),
            QStringLiteral("显示版本号并退出。"),
            {QString(), QStringLiteral("Print the program's name and version and exit.")},
            {QString(), QStringLiteral("显示软件的名称和版本号并退出。")},
            {},
            showVersion,
        },
        {
            Kind::Command,
            {ImportBillOption::Name},
            QStringLiteral("FILE"),
            QStringLiteral("把支付宝或微信支付的账单导入当前账本, 不打开窗口。"),
            {QStringLiteral("FILE"),
             QStringLiteral(
                 "Import a bill exported by Alipay (CSV) or WeChat Pay (CSV or XLSX) into the\n"
                 "current book without opening a window: every spending and income row becomes an\n"
                 "entry, rows already in the book and rows that are neither are skipped.\n"
                 "One line is printed per row, then a summary (imported, skipped by reason,\n"
                 "expense and income totals).\n"
                 "Rows the book cannot take (a year outside 1900 to 2099, an amount of a trillion\n"
                 "yuan or more once rounded to the fen) are skipped with their reason; texts longer\n"
                 "than a bill holds are cut, and the row says so.\n"
                 "A CSV in which an unclosed quote takes in rows is refused, naming its line.\n"
                 "All rows are stored in one transaction, or none.\n"
                 "\n"
                 "The first time, the data root and the first book are made as the program's\n"
                 "start makes them.\n"
                 "A book with an access password asks for it on standard input, which a terminal\n"
                 "does not echo.")},
            {QStringLiteral("文件"),
             QStringLiteral("不打开窗口,把支付宝(CSV)或微信支付(CSV 或 XLSX)\n"
                            "导出的账单导入当前账本:每一笔支出和收入成为一条记录,\n"
                            "已经导入过的和不计收支的行跳过。\n"
                            "每一行账单输出一行结果,最后一行是汇总:\n"
                            "导入几笔、按原因跳过几笔、支出合计、收入合计。\n"
                            "账本记不了的行\n"
                            "(年份不在 1900 到 2099 之间、\n"
                            "金额按分四舍五入后达到一万亿元)\n"
                            "跳过并写明原因;\n"
                            "过长的文字截短,\n"
                            "这一行写明哪一栏被截断。\n"
                            "CSV 文件里有没配对的引号\n"
                            "把后面的账单行并进一格时,\n"
                            "整个文件不导入,\n"
                            "并说明引号在第几行。\n"
                            "所有记录一起保存:要么全部保存,要么一笔也不保存。\n"
                            "\n"
                            "第一次使用时,和软件第一次启动一样建立数据文件夹和第一个账本。\n"
                            "账本设有授权密码时从标准输入读取密码,在终端上输入的密码不显示。")},
            {},
            ImportBillOption::run,
        },
        {
            Kind::Modifier,
            {ImportBillOption::DryRun},
            QString(),
            QStringLiteral("与 --import-bill 一起: 只列出将导入的记录, 不保存。"),
            {QString(), QStringLiteral("With --import-bill: print the same lines and store nothing.")},
            {QString(), QStringLiteral("和 --import-bill 一起使用:输出同样的内容,但不保存。")},
            {ImportBillOption::Name},
            {},
        },
    };
}

} // namespace

const QList<CommandOption> &all()
{
    static const QList<CommandOption> options = declared();
    return options;
}

} // namespace CommandOptions
