/*
 * Builds a CommandLine from the program's option table plus an extra export command and a format
 * modifier shared by import-bill and export. It then checks parsing, running, refusals, the help
 * text and both man pages against that table. The export handler's lambda captures a Seen record,
 * so a test can read which values the handler got, or see that it never ran. Each test builds its
 * own CommandLine from withExport and calls parse before run, which then acts on what parse found
 * and writes to the streams it is given.
 */
#include "cli/CommandLine.h"
#include "cli/CommandOptions.h"
#include "cli/CommandRun.h"
#include "cli/ManualPage.h"

#include <QTest>
#include <QTextStream>

// The command line is read from its table of options: a row added to the table is parsed,
// refused, answered in "--help", written into both man pages and run, with nothing else to change.
class TestCommandTable : public QObject
{
    Q_OBJECT
private slots:
    void anAddedCommandRunsWithItsValues();
    void refusals_data();
    void refusals();
    void helpAndManualPagesShowEveryOption();
};

namespace {

using Kind = CommandOption::Kind;

// Records what the export handler last saw. dryRun starts true, so a false after a run proves the
// handler wrote the field.
struct Seen
{
    QString file;
    QString format;
    bool dryRun = true;
};

// The program's options with one more command and a modifier shared by two commands.
QList<CommandOption> withExport(Seen *seen)
{
    QList<CommandOption> options = CommandOptions::all();
    // The fields, in the order the tests bear out: kind, names, value name, help line, English
    // man-page value name and text, Chinese man-page value name and text, the commands a modifier
    // goes with (empty for a command), and the handler. The English text holds --format, a
    // paragraph break, a leading dot and a backslash, which the man-page test checks.
    options.append({Kind::Command,
                    {QStringLiteral("export")},
                    QStringLiteral("FILE"),
                    QStringLiteral("把当前账本导出到文件。"),
                    {QStringLiteral("FILE"), QStringLiteral("Write the book to FILE, see --format.\n\n.dots and \\back")},
                    {QStringLiteral("文件"), QStringLiteral("把账本写入文件。")},
                    {},
                    [seen](CommandRun &run) {
                        // run.value reads an option's argument by its name without dashes; isSet
                        // reports whether a flag was given.
                        seen->file = run.value(QStringLiteral("export"));
                        seen->format = run.value(QStringLiteral("format"));
                        seen->dryRun = run.isSet(QStringLiteral("dry-run"));
                        run.out() << "exported\n";
                        // CommandLine::run is expected to hand back this 7 unchanged, so the
                        // handler's own status becomes run's result.
                        return 7;
                    }});
    // A modifier has no handler. Because it lists two commands, its refusal names both and it
    // shows up in both command lines of the synopsis.
    options.append({Kind::Modifier,
                    {QStringLiteral("format")},
                    QStringLiteral("FORMAT"),
                    QStringLiteral("输出的格式。"),
                    {QStringLiteral("FORMAT"), QStringLiteral("text or csv")},
                    {QStringLiteral("格式"), QStringLiteral("text 或 csv")},
                    {QStringLiteral("import-bill"), QStringLiteral("export")},
                    {}});
    return options;
}

QStringList arguments(const QStringList &options)
{
    // The list starts with the program name, as argv does, and parse is given the whole list.
    return QStringList{CommandLine::ProgramName} + options;
}

} // namespace

void TestCommandTable::anAddedCommandRunsWithItsValues()
{
    Seen seen;
    CommandLine commandLine(withExport(&seen));
    // --format=csv uses the attached-value form. It is accepted because format belongs to export.
    QCOMPARE(commandLine.parse(arguments({"--export", "out.csv", "--format=csv"})), CommandLine::Request::Command);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    QCOMPARE(commandLine.run(outStream, errStream), 7);
    // QTextStream buffers, so it is flushed before the string is compared.
    outStream.flush();
    QCOMPARE(out, QStringLiteral("exported\n"));
    QCOMPARE(err, QString());
    QCOMPARE(seen.file, QStringLiteral("out.csv"));
    QCOMPARE(seen.format, QStringLiteral("csv"));
    // --dry-run is defined in the table but was not given, so isSet reports false.
    QVERIFY(!seen.dryRun);

    // Without options the window opens; an answer wins over everything.
    QCOMPARE(commandLine.parse(arguments({})), CommandLine::Request::Window);
    // The same object is parsed three times, and each call returns the request for its own
    // arguments, not one left over from the call before.
    QCOMPARE(commandLine.parse(arguments({"--export", "a", "--bogus", "-v"})), CommandLine::Request::Answer);
}

void TestCommandTable::refusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("problem");
    QTest::newRow("value missing") << QStringList{"--export"} << "选项 --export 后面缺少参数 FILE";
    QTest::newRow("value for a flag") << QStringList{"--import-bill", "a.csv", "--dry-run=no"}
                                      << "选项 --dry-run 不带参数";
    QTest::newRow("modifier alone") << QStringList{"--format", "csv"}
                                    << "--format 只能和 --import-bill 或 --export 一起使用";
    QTest::newRow("modifier of another command") << QStringList{"--export", "a", "--dry-run"}
                                                 << "--dry-run 只能和 --import-bill 一起使用";
    // The message lists --import-bill before --export, which is not the order on the command line.
    QTest::newRow("two commands") << QStringList{"--export", "a", "--import-bill", "b"}
                                  << "--import-bill 和 --export 不能一起使用";
    // --exports is refused rather than taken as --export.
    QTest::newRow("unknown") << QStringList{"--exports"} << "不认识的选项 --exports";
    // export takes one value, so a second plain word is extra.
    QTest::newRow("extra argument") << QStringList{"--export", "a", "b"} << "多余的参数 b";
}

void TestCommandTable::refusals()
{
    QFETCH(QStringList, options);
    QFETCH(QString, problem);
    Seen seen;
    CommandLine commandLine(withExport(&seen));
    QCOMPARE(commandLine.parse(arguments(options)), CommandLine::Request::Refuse);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // A refusal returns 1 and writes the problem after the program name and a colon, followed by a
    // hint line pointing to --help.
    QCOMPARE(commandLine.run(outStream, errStream), 1);
    errStream.flush();
    QCOMPARE(err, QStringLiteral("kelvor-ledger: ") + problem + QStringLiteral("\n用 kelvor-ledger --help 查看可用的选项。\n"));
    QVERIFY(out.isEmpty());
    // seen.file starts empty and only the handler sets it.
    QVERIFY(seen.file.isEmpty()); // the handler never ran
}

void TestCommandTable::helpAndManualPagesShowEveryOption()
{
    Seen seen;
    const QList<CommandOption> options = withExport(&seen);
    const QString help = CommandLine(options).helpText();
    // Descriptions start at column 22. For example, "  --export FILE" is 15 characters, so seven
    // spaces follow it, while "  -h, --help" is 12 characters and gets ten.
    for (const char *line : {"  -h, --help          显示本说明并退出。", "  --export FILE       把当前账本导出到文件。",
                             "  --format FORMAT     输出的格式。", "  --dry-run           与 --import-bill 一起"}) {
        QVERIFY2(help.contains(QString::fromUtf8(line)), line);
    }

    // A minimal template: write replaces @SYNOPSIS@ and @OPTIONS@ and keeps the surrounding text,
    // as the startsWith and endsWith checks show.
    const QString page = QStringLiteral(".SH SYNOPSIS\n@SYNOPSIS@\n.SH OPTIONS\n@OPTIONS@\n.SH FILES\n");
    const QString english = ManualPage::write(page, options, ManualPage::Language::English);
    // The synopsis has one line for the answers, then one line per command with its value and its
    // modifiers in brackets, separated by .br. Every dash is escaped as \-, option names are bold
    // (\fB) and value names are italic (\fI).
    QVERIFY2(english.startsWith(QStringLiteral(
                 ".SH SYNOPSIS\n"
                 "\\fBkelvor\\-ledger\\fR [\\fB\\-h\\fR|\\fB\\-\\-help\\fR] [\\fB\\-v\\fR|\\fB\\-\\-version\\fR]\n"
                 ".br\n"
                 "\\fBkelvor\\-ledger\\fR \\fB\\-\\-import\\-bill\\fR \\fIFILE\\fR [\\fB\\-\\-dry\\-run\\fR] "
                 "[\\fB\\-\\-format\\fR \\fIFORMAT\\fR]\n"
                 ".br\n"
                 "\\fBkelvor\\-ledger\\fR \\fB\\-\\-export\\fR \\fIFILE\\fR [\\fB\\-\\-format\\fR \\fIFORMAT\\fR]\n"
                 ".SH OPTIONS\n")),
             qPrintable(english));
    // Options in the text are bold; a paragraph break, a leading dot and a backslash are the
    // text's, never the formatter's.
    QVERIFY2(english.contains(QStringLiteral(".TP\n\\fB\\-\\-export\\fR \\fIFILE\\fR\n"
                                             "Write the book to FILE, see \\fB\\-\\-format\\fR.\n"
                                             ".IP\n"
                                             "\\&.dots and \\eback\n")),
             qPrintable(english));
    // The text after @OPTIONS@ is kept at the end of the page.
    QVERIFY(english.endsWith(QStringLiteral(".SH FILES\n")));
    // Every option has its entry.
    for (const CommandOption &option : options) {
        // spelling gives the dashed form of a name, so export becomes --export, and each dash is
        // then escaped to \- as the page writes it.
        const QString name = CommandOption::spelling(option.names.first()).replace(u'-', QStringLiteral("\\-"));
        QVERIFY2(english.contains(QStringLiteral(".TP\n\\fB") + name + QStringLiteral("\\fR")), qPrintable(name));
    }

    // The Chinese page uses the Chinese value name, with the same markup, in both the option's
    // entry and the synopsis.
    const QString chinese = ManualPage::write(page, options, ManualPage::Language::Chinese);
    QVERIFY(chinese.contains(QStringLiteral(".TP\n\\fB\\-\\-export\\fR \\fI文件\\fR\n把账本写入文件。\n")));
    QVERIFY(chinese.contains(QStringLiteral("[\\fB\\-\\-format\\fR \\fI格式\\fR]")));
}

QTEST_GUILESS_MAIN(TestCommandTable)
#include "TestCommandTable.moc"
