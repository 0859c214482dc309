/*
 * Startup and shutdown tests for the ledger program. Each test builds a TempHome so the program's
 * folders are private to it, usually a ScriptedDialogs that records and answers the program's
 * dialogs, and then runs the program either in-process through StartedProgram or as the built
 * executable through QProcess. In-process runs follow start(), then runStartupTask() to write the
 * report images, then close() to run the exit sequence. Process runs are ended with SIGTERM to
 * check that the same exit sequence runs within a time limit without waiting on any dialog.
 * Messages that could not be shown are looked for in the NextStartMessages file and then in the
 * first dialog of the following start.
 */
#include "FileContents.h"
#include "FixedClock.h"
#include "NamedChild.h"
#include "ScriptedDialogs.h"
#include "StartedProgram.h"
#include "TempHome.h"
#include "TestBook.h"
#include "app/LedgerApp.h"
#include "app/NextStartMessages.h"
#include "app/Settings.h"
#include "platform/GbkCodec.h"
#include "store/BookDatabase.h"
#include "store/PasswordHash.h"
#include "ui/common/Dialogs.h"
#include "ui/main/MainWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <memory>

namespace {

// Fixed moment handed to FixedClock so the main window's date line has one known text, including
// its weekday, in firstStartCreatesItsFiles.
const QDateTime Sunday = QDateTime(QDate(2012, 5, 6), QTime(21, 3, 7));

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void firstStartCreatesItsFiles();
    void reportImagesHaveTheirSizes();
    void unusableRootFallsBack();
    void settingNamesAMissingBook();
    void settingCannotLeaveTheBookFolder();
    void damagedBookIsLeftUntouched();
    void appearanceAndWindowStateAreRestored();
    void terminationRunsTheExitSequence_data();
    void terminationRunsTheExitSequence();
    void toldToEndNothingWaits();
    void startRemovesUnfinishedBackupCopies();
    void firstPaintIsNotedWhenAsked();
};

void TestStartup::firstStartCreatesItsFiles()
{
    TempHome home;
    FixedClock clock(Sunday);
    ScriptedDialogs dialogs;
    {
        // Start::Later defers the start so that TempHome, FixedClock and ScriptedDialogs are all
        // in place before the program reads its folders and clock; start() then runs it.
        StartedProgram run(StartedProgram::Start::Later);
        run.start();
        // The notice file is compared byte for byte with the GBK encoding of its text, CRLF ending
        // included, so a change of encoding or line ending fails here.
        QCOMPARE(contentOf(home.kelvorRoot() + QStringLiteral("用户注意.txt")),
                 GbkCodec::encode(QStringLiteral(
                     "本目录为数据保存目录,用户请勿手动修改或删除本目录下任何文件,以免相应的软件运行出错\r\n")));
        // With no settings file the book defaults to home.mdb in the book folder, and it is
        // created there on the first start.
        const QString book = home.bookDir() + QStringLiteral("home.mdb");
        QVERIFY(QFile::exists(book));
        QCOMPARE(run.book.path(), book);
        QCOMPARE(run.window.windowTitle(),
                 QStringLiteral("棠溪舟家庭记账软件 v8.0 - ") + book + QStringLiteral(" - [家庭主要帐目]"));
        QCOMPARE(namedChild<QLabel>(&run.window, QStringLiteral("dateLine"))->text(),
                 QStringLiteral("今天是2012年05月06日,星期日"));
        QVERIFY(!QFile::exists(home.settingsFile())); // created by the first write only

        // runStartupTask writes the Html report images; the close() that follows runs the exit
        // sequence, which removes that Html folder again and writes the settings file.
        run.window.runStartupTask();
        QVERIFY(QFile::exists(home.dataDir() + QStringLiteral("/Html/pic1.gif")));
        run.window.close();
        QVERIFY(!run.book.ensureOpen()); // closed for good by the exit sequence
        QVERIFY(!QDir(home.dataDir() + QStringLiteral("/Html")).exists());
        QVERIFY(run.window.isHidden());
        // This is the key that appearanceAndWindowStateAreRestored sets to 3 to get a maximized
        // window; after a plain close of a window that was never maximized it is stored as 0.
        QCOMPARE(Settings(home.settingsFile(), LedgerApp::Title).read(QStringLiteral("位置")), QStringLiteral("0"));
    }
    // Checked after the run's scope has ended, so destroying the program shows no message either.
    QVERIFY(dialogs.shown().isEmpty());
}

void TestStartup::reportImagesHaveTheirSizes()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run(StartedProgram::Start::Later);
    run.start();
    run.window.runStartupTask();
    // Expected pixel sizes of pic1 to pic9 in order; the loop reads index i - 1 for picI, so pic1
    // is 51 by 45.
    const QList<QSize> sizes = {{51, 45}, {14, 14},  {16, 16},  {16, 16}, {16, 16},
                                {16, 16}, {300, 12}, {300, 12}, {11, 12}};
    for (int i = 1; i <= 9; ++i) {
        const QString path = home.dataDir() + QStringLiteral("/Html/pic%1.gif").arg(i);
        // Each image must begin with the GIF89a signature; QVERIFY2 prints the failing path.
        QVERIFY2(contentOf(path).startsWith("GIF89a"), qPrintable(path));
        QCOMPARE(QImageReader(path).size(), sizes.at(i - 1));
    }
    // pic7 and pic8 have the same size, and this byte comparison checks that they are the same
    // image.
    QCOMPARE(contentOf(home.dataDir() + QStringLiteral("/Html/pic7.gif")),
             contentOf(home.dataDir() + QStringLiteral("/Html/pic8.gif")));
}

void TestStartup::unusableRootFallsBack()
{
    TempHome home;
    // With the usual data root unusable, the program must place its data under the home's data
    // folder and its settings under the config folder, without failing and without asking
    // anything.
    home.makeRootUnusable();
    ScriptedDialogs dialogs;
    StartedProgram run(StartedProgram::Start::Later);
    run.start();
    const QString data = home.path() + QStringLiteral("/data/3d/棠溪舟家庭记账软件");
    QCOMPARE(run.app.dataDir, data);
    QVERIFY(QFile::exists(data + QStringLiteral("/Data/home.mdb")));
    QCOMPARE(run.app.settingsFile, home.path() + QStringLiteral("/config/Quillmar.txt"));
    run.window.close();
    // The settings file appears only after close(), in keeping with firstStartCreatesItsFiles,
    // where the settings file is created by the first write.
    QVERIFY(QFile::exists(run.app.settingsFile));
    QVERIFY(dialogs.shown().isEmpty());
}

void TestStartup::settingNamesAMissingBook()
{
    TempHome home;
    ScriptedDialogs dialogs;
    // Written before start, this setting makes the program open a book of that name; the missing
    // file is created instead of falling back to home.mdb, which is never made.
    Settings(home.settingsFile(), LedgerApp::Title).write(QStringLiteral("数据库文件名"), QStringLiteral("旅行.mdb"));
    StartedProgram run(StartedProgram::Start::Later);
    run.start();
    QVERIFY(QFile::exists(home.bookDir() + QStringLiteral("旅行.mdb")));
    QVERIFY(!QFile::exists(home.bookDir() + QStringLiteral("home.mdb")));
    QVERIFY(run.window.windowTitle().endsWith(QStringLiteral("旅行.mdb - [家庭主要帐目]")));
}

void TestStartup::settingCannotLeaveTheBookFolder()
{
    TempHome home;
    ScriptedDialogs dialogs;
    // A book file setting with parent steps is cut down to its file name inside the book folder,
    // so evil.mdb is made there and at neither place the dot-dot steps would reach.
    Settings(home.settingsFile(), LedgerApp::Title)
        .write(QStringLiteral("数据库文件名"), QStringLiteral("../../evil.mdb"));
    StartedProgram run(StartedProgram::Start::Later);
    run.start();
    QCOMPARE(run.book.path(), home.bookDir() + QStringLiteral("evil.mdb"));
    QVERIFY(!QFile::exists(home.kelvorRoot() + QStringLiteral("evil.mdb")));
    QVERIFY(!QFile::exists(home.path() + QStringLiteral("/evil.mdb")));
}

void TestStartup::damagedBookIsLeftUntouched()
{
    TempHome home;
    ScriptedDialogs dialogs;
    const QString path = home.bookDir() + QStringLiteral("home.mdb");
    // The file is not an SQLite database, so the engine refuses it; the comparison at the end
    // shows that start and close wrote nothing to it.
    const QByteArray junk = QByteArray("damaged book ").repeated(500);
    QVERIFY(writeFile(path, junk));

    StartedProgram run(StartedProgram::Start::Later);
    // The one OK is queued before start because the engine's error comes up during start; the
    // window still opens and can be shown afterwards.
    dialogs.answerOk();
    run.start();
    run.window.show();
    QVERIFY(run.window.isVisible());
    QCOMPARE(dialogs.shown().size(), 1);
    // The engine's message is passed on as it stands, with no icon, and is recognised by its "not
    // a database" wording.
    QCOMPARE(dialogs.last().icon, Dialogs::Icon::None);
    QVERIFY(dialogs.last().text.contains(QStringLiteral("not a database")));
    run.window.close();
    QCOMPARE(contentOf(path), junk);
}

void TestStartup::appearanceAndWindowStateAreRestored()
{
    TempHome home;
    ScriptedDialogs dialogs;
    const Settings settings(home.settingsFile(), LedgerApp::Title);
    // Both settings are written before start: the appearance switch makes overviewPanel visible in
    // place of navigationPanel once the startup task has run, and position 3 brings the window
    // back maximized.
    settings.write(QStringLiteral("切换外观"), QStringLiteral("真"));
    settings.write(QStringLiteral("位置"), QStringLiteral("3"));
    StartedProgram run(StartedProgram::Start::Later);
    run.start();
    run.window.show();
    run.window.runStartupTask();
    QVERIFY(namedChild<QWidget>(&run.window, QStringLiteral("overviewPanel"))->isVisible());
    QVERIFY(!namedChild<QWidget>(&run.window, QStringLiteral("navigationPanel"))->isVisible());
    QVERIFY(run.window.windowState() & Qt::WindowMaximized);
}

void TestStartup::terminationRunsTheExitSequence_data()
{
    // trouble chooses which failure is arranged before the program starts; kept is the text
    // expected in the next-start messages file, and empty where that file must not exist at all.
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("kept"); // what the next start shows
    QTest::newRow("nothing wrong") << QStringLiteral("none") << QString();
    QTest::newRow("settings cannot be written") << QStringLiteral("settings") << QStringLiteral("设置没有保存");
    QTest::newRow("backup folder blocked") << QStringLiteral("backup") << QStringLiteral("退出时的备份没有完成");
    QTest::newRow("another program holds the book")
        << QStringLiteral("writer") << QStringLiteral("退出时的备份没有完成");
    // A password question left open must not hold up the exit, and in this row nothing is kept for
    // the next start.
    QTest::newRow("a question is open") << QStringLiteral("question") << QString();
}

// Told to end, the program ends: within 5 s, whatever it would have shown goes to standard
// error and to the next start, and nothing waits for an answer.
void TestStartup::terminationRunsTheExitSequence()
{
    QFETCH(QString, trouble);
    QFETCH(QString, kept);
    TempHome home;
    if (trouble == QLatin1String("settings"))
        QVERIFY(QDir().mkpath(home.settingsFile())); // a folder where the file belongs
    if (trouble == QLatin1String("backup"))
        QVERIFY(writeFile(home.dataDir() + QStringLiteral("/Bak"), "a file where the backup folder belongs"));
    if (trouble == QLatin1String("question")) {
        // The book asks for its password at start, and the question stays open.
        std::unique_ptr<TestBook> book = TestBook::atStartLocation();
        QVERIFY(book->book().connection().execute(QStringLiteral("update home_zbname set pass=?1"),
                                                  {PasswordHash::hash(QStringLiteral("secret"))}));
    }
    QProcess program;
    program.setProgram(QStringLiteral(KELVOR_LEDGER_EXE));
    // ForwardedChannels passes the program's output and standard error through to the test's own,
    // so deferred messages written to standard error show up in the test log.
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start();
    QVERIFY(program.waitForStarted());
    const QString image = home.dataDir() + QStringLiteral("/Html/pic9.gif");
    // The report images are written by the startup task after the window shows, so once this one
    // exists the program is fully up before the signal is sent; 20000 ms leaves room for a slow
    // machine.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(image), 20000);
    QVERIFY(QFile::exists(home.bookDir() + QStringLiteral("home.mdb")));
    sqlite3 *writer = nullptr;
    if (trouble == QLatin1String("writer")) {
        // In the writer row a second connection opens the same book and holds an exclusive
        // transaction, so the backup made at exit cannot read the book.
        QCOMPARE(sqlite3_open(QFile::encodeName(home.bookDir() + QStringLiteral("home.mdb")).constData(), &writer),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }

    // The timer starts before the signal, so the 5000 ms limit covers the whole exit sequence,
    // while waitForFinished allows 20000 ms so that a slow exit is reported with its time instead
    // of as a hang.
    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
    const qint64 took = ending.elapsed();
    // The writer is closed only after the program has ended, so the lock is held through the whole
    // exit; in the other rows writer is still nullptr, which sqlite3_close accepts as a no-op.
    sqlite3_close(writer);
    QVERIFY2(took < 5000, qPrintable(QString::number(took)));
    // A normal exit with code 0 shows that the program handled SIGTERM and ran its exit sequence
    // instead of being killed by the signal.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!QDir(home.dataDir() + QStringLiteral("/Html")).exists());
    // In the settings row the settings path is a folder, so the window position cannot be read
    // back and the check is skipped.
    if (trouble != QLatin1String("settings"))
        QCOMPARE(Settings(home.settingsFile(), LedgerApp::Title).read(QStringLiteral("位置")), QStringLiteral("0"));

    const QString keptFile = NextStartMessages::fileIn(home.dataDir());
    // The messages file must exist exactly when a message was expected to be kept.
    QCOMPARE(QFile::exists(keptFile), !kept.isEmpty());
    if (kept.isEmpty())
        return;
    QVERIFY2(contentOf(keptFile).contains(kept.toUtf8()), contentOf(keptFile).constData());
    // The next start shows it once.
    if (trouble == QLatin1String("settings"))
        QVERIFY(QDir().rmdir(home.settingsFile()));
    // The ScriptedDialogs is created only now, so shown() counts just the next start's dialogs;
    // one OK answers the kept message.
    ScriptedDialogs dialogs;
    dialogs.answerOk();
    {
        // The default StartedProgram starts at once; the kept message must appear as its only
        // dialog, with the leading phrase, and its file must be consumed so that a later start
        // shows nothing.
        StartedProgram run;
        QCOMPARE(dialogs.shown().size(), 1);
        QVERIFY(dialogs.last().text.startsWith(QStringLiteral("上次退出时")));
        QVERIFY2(dialogs.last().text.contains(kept), qPrintable(dialogs.last().text));
        QVERIFY(!QFile::exists(keptFile));
    }
}

void TestStartup::toldToEndNothingWaits()
{
    TempHome home;
    ScriptedDialogs dialogs;
    // The kept file is placed directly in the home path; between deferFromNowOn and stopDeferring,
    // Dialogs writes messages to that file instead of showing them.
    const QString keptFile = NextStartMessages::fileIn(home.path());
    Dialogs::deferFromNowOn(keptFile);
    Dialogs::notice(nullptr, QStringLiteral("第一条"));
    Dialogs::engineError(QStringLiteral("第二条"));
    // While deferring, confirm returns no and askLine returns an empty text without waiting; the
    // question itself is not kept, only the notice and the engine error.
    const bool yes = Dialogs::confirm(nullptr, QStringLiteral("是否删除?"));
    const QString typed = Dialogs::askLine(nullptr, QStringLiteral("请输入密码"), true);
    Dialogs::stopDeferring();

    QVERIFY(dialogs.shown().isEmpty());
    QVERIFY(!yes);
    QVERIFY(typed.isEmpty());
    // take reads and removes the file, so the second take comes back empty and each kept message
    // is delivered once.
    const QString shown = NextStartMessages::take(keptFile);
    QVERIFY(shown.startsWith(QStringLiteral("上次退出时")));
    // A notice is kept with its 提示 prefix, while the engine error is kept as its bare text.
    QVERIFY(shown.contains(QStringLiteral("提示: 第一条")));
    QVERIFY(shown.contains(QStringLiteral("第二条")));
    QVERIFY(!shown.contains(QStringLiteral("是否删除")));
    QVERIFY(NextStartMessages::take(keptFile).isEmpty());
}

void TestStartup::startRemovesUnfinishedBackupCopies()
{
    TempHome home;
    ScriptedDialogs dialogs;
    const QString backups = home.dataDir() + QStringLiteral("/Bak/");
    // An interrupted backup leaves a .part copy and its -journal file; both must be removed, and
    // the finished copy from an earlier day must be kept.
    QVERIFY(writeFile(backups + QStringLiteral("2012年5月5日9时.mdb.part"), "cut short"));
    QVERIFY(writeFile(backups + QStringLiteral("2012年5月5日9时.mdb.part-journal"), "cut short"));
    QVERIFY(writeFile(backups + QStringLiteral("2012年5月4日.mdb"), "a copy"));
    StartedProgram run;
    // The check comes after runStartupTask, so the removal may happen either in start or in that
    // task.
    run.window.runStartupTask();
    QCOMPARE(QDir(backups).entryList(QDir::Files), QStringList{QStringLiteral("2012年5月4日.mdb")});
}

// The benchmarks time the start from outside by this line; it comes once, and only when asked.
void TestStartup::firstPaintIsNotedWhenAsked()
{
    TempHome home;
    // Two runs from the same home: with the variable set the program prints one line on standard
    // output, and without it standard output stays empty.
    for (const bool asked : {true, false}) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (asked)
            environment.insert(QStringLiteral("KELVOR_NOTE_FIRST_PAINT"), QStringLiteral("1"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KELVOR_LEDGER_EXE), QStringList());
        QVERIFY(program.waitForStarted());
        if (asked)
            QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), 20000);
        else // the start-up task's images are written after the window shows
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.dataDir() + QStringLiteral("/Html/pic9.gif")), 20000);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        // Standard output is read only after the program has ended, so everything it printed is
        // compared, which shows the line came once and with nothing else.
        QCOMPARE(program.readAllStandardOutput(), asked ? QByteArray("first paint\n") : QByteArray());
    }
}

QTEST_MAIN(TestStartup)
#include "TestStartup.moc"
