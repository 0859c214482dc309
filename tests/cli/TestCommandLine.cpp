/*
 * Starts the built program as a separate process with each row's arguments, then checks its exit
 * status, the start of its standard output and one line of its error output. runProgram strips the
 * display variables, so a desktop exists only when a row asks for one, through the offscreen
 * platform. answers_data lists the cases and answers runs each one inside a TempHome. Rows that
 * expect the help text also check that every option and the manual's path appear.
 */
#include "TempHome.h"

#include <QDir>
#include <QProcess>
#include <QTest>

// The program's command line, as a terminal sees it: the real program is started and its output
// and exit status are read.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
};

namespace {

// Holds the result of one run. status stays -1 when the program timed out or did not exit
// normally, so such a run never matches an expected 0 or 1.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// Starts the program at the path fixed at build time and waits up to 20 seconds. A program that
// hangs is killed and reported with status -1 and empty output.
Run runProgram(const QStringList &arguments, bool withDesktop)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All three variables are removed first, so the tester's own desktop can neither let the
    // program open a window nor change which refusal it prints.
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(variable));
    // The only desktop offered is the offscreen platform, which gets the program past its display
    // check without a visible window.
    if (withDesktop)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KELVOR_LEDGER_EXE), arguments);
    Run run;
    if (!program.waitForFinished(20000)) {
        program.kill();
        // Waiting again after kill lets the process end before QProcess is destroyed.
        program.waitForFinished();
        return run;
    }
    // A crash yields -1 rather than exitCode, which only means something after a normal exit.
    run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// Only the first line of the help text. Rows compare it with startsWith, and answers compares an
// expected out with this value to decide whether the full help checks apply.
const QString Help = QStringLiteral("用法: kelvor-ledger [选项]\n");

} // namespace

// Each row gives the arguments, whether a desktop is offered, the exit status, the expected start
// of standard output (empty means it is not checked) and the expected error line (checked only
// when the status is nonzero).
void TestCommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withDesktop");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // the start of the standard output
    QTest::addColumn<QString>("err"); // a line of the error output

    const QString version = QStringLiteral("棠溪舟家庭记账软件 (kelvor-ledger) 8.0\n");
    QTest::newRow("--help") << QStringList{"--help"} << false << 0 << Help << "";
    QTest::newRow("-h") << QStringList{"-h"} << false << 0 << Help << "";
    QTest::newRow("--version") << QStringList{"--version"} << false << 0 << version << "";
    QTest::newRow("-v") << QStringList{"-v"} << false << 0 << version << "";
    // --help given after an unknown option still wins, with status 0 and no error output.
    QTest::newRow("--help beside an unknown option") << QStringList{"--bogus", "--help"} << false << 0 << Help << "";
    QTest::newRow("unknown option, no desktop") << QStringList{"--bogus"} << false << 1 << ""
                                                << "kelvor-ledger: 不认识的选项 --bogus";
    QTest::newRow("unknown option on a desktop") << QStringList{"--bogus"} << true << 1 << ""
                                                 << "kelvor-ledger: 不认识的选项 --bogus";
    QTest::newRow("unknown short option") << QStringList{"-x"} << false << 1 << ""
                                          << "kelvor-ledger: 不认识的选项 -x";
    QTest::newRow("--dry-run alone") << QStringList{"--dry-run"} << false << 1 << ""
                                     << "kelvor-ledger: --dry-run 只能和 --import-bill 一起使用";
    QTest::newRow("--import-bill without its file") << QStringList{"--import-bill"} << false << 1 << ""
                                                    << "kelvor-ledger: 选项 --import-bill 后面缺少参数 FILE";
    QTest::newRow("a value for an option that takes none")
        << QStringList{"--import-bill", "bill.csv", "--dry-run=yes"} << false << 1 << ""
        << "kelvor-ledger: 选项 --dry-run 不带参数";
    // With no options and no desktop, the program refuses with status 1 instead of trying to open
    // a window.
    QTest::newRow("no option, no desktop") << QStringList{} << false << 1 << ""
                                           << "kelvor-ledger: 找不到图形桌面(没有设置 DISPLAY 或 WAYLAND_DISPLAY),无法打开窗口。";
    // Even with a desktop offered, a plain argument is refused before any window opens.
    QTest::newRow("an argument that is no option") << QStringList{"home.mdb"} << true << 1 << ""
                                                   << "kelvor-ledger: 多余的参数 home.mdb";
    // Qt's own options are Qt's: they are neither refused nor mistaken for the program's.
    QTest::newRow("Qt's own option") << QStringList{"-platform", "offscreen", "--version"} << false << 0 << version
                                     << "";
}

void TestCommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withDesktop);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const TempHome home;
    const Run run = runProgram(arguments, withDesktop);
    QCOMPARE(run.status, status);
    // An empty expected out skips this check.
    QVERIFY2(out.isEmpty() || run.out.startsWith(out), qPrintable(run.out));
    // A success writes nothing to error output. A refusal writes nothing to standard output, names
    // its problem on a line of its own and points to --help.
    if (status == 0) {
        QCOMPARE(run.err, QString());
    } else {
        QCOMPARE(run.out, QString());
        // Splitting on newlines makes the expected text match a whole line, not part of one.
        QVERIFY2(run.err.split(u'\n').contains(err), qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("kelvor-ledger --help")));
    }
    if (out == Help) {
        // Every option the program has is explained.
        for (const char *option : {"-h, --help", "-v, --version", "--import-bill FILE", "--dry-run"})
            QVERIFY2(run.out.contains(QLatin1String(option)), option);
        // And where the manual is: the copy beside the program built here.
        QVERIFY2(run.out.split(u'\n').contains(QStringLiteral("使用手册: " KELVOR_MANUAL_DIR "/index.html")),
                 qPrintable(run.out));
    }
    // Answering the command line neither opens nor makes a book.
    QVERIFY(!QDir(home.dataDir()).exists());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
