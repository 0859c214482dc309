#include "FileContents.h"
#include "FixedClock.h"
#include "NamedChild.h"
#include "ScriptedDialogs.h"
#include "StartedProgram.h"
#include "TempHome.h"
#include "app/LedgerApp.h"
#include "app/Settings.h"
#include "platform/GbkCodec.h"
#include "store/BookDatabase.h"
#include "ui/main/MainWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

const QDateTime Sunday = QDateTime(QDate(2012, 5, 6), QTime(21, 3, 7));

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One run of the program's start, in the current temporary home.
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
    void terminationRunsTheExitSequence();
};

void TestStartup::firstStartCreatesItsFiles()
{
    TempHome home;
    FixedClock clock(Sunday);
    ScriptedDialogs dialogs;
    {
        StartedProgram run(StartedProgram::Start::Later);
        run.window.start();
        QCOMPARE(contentOf(home.kelvorRoot() + QStringLiteral("用户注意.txt")),
                 GbkCodec::encode(QStringLiteral(
                     "本目录为数据保存目录,用户请勿手动修改或删除本目录下任何文件,以免相应的软件运行出错\r\n")));
        const QString book = home.bookDir() + QStringLiteral("home.mdb");
        QVERIFY(QFile::exists(book));
        QCOMPARE(run.book.path(), book);
        QCOMPARE(run.window.windowTitle(),
                 QStringLiteral("棠溪舟家庭记账软件 v8.0 - ") + book + QStringLiteral(" - [家庭主要帐目]"));
        QCOMPARE(namedChild<QLabel>(&run.window, QStringLiteral("dateLine"))->text(),
                 QStringLiteral("今天是2012年05月06日,星期日"));
        QVERIFY(!QFile::exists(home.settingsFile())); // created by the first write only

        run.window.runStartupTask();
        QVERIFY(QFile::exists(home.dataDir() + QStringLiteral("/Html/pic1.gif")));
        run.window.close();
        QVERIFY(!run.book.ensureOpen()); // closed for good by the exit sequence
        QVERIFY(!QDir(home.dataDir() + QStringLiteral("/Html")).exists());
        QVERIFY(run.window.isHidden());
        QCOMPARE(Settings(home.settingsFile(), LedgerApp::Title).read(QStringLiteral("位置")), QStringLiteral("0"));
    }
    QVERIFY(dialogs.shown().isEmpty());
}

void TestStartup::reportImagesHaveTheirSizes()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run(StartedProgram::Start::Later);
    run.window.start();
    run.window.runStartupTask();
    const QList<QSize> sizes = {{51, 45}, {14, 14},  {16, 16},  {16, 16}, {16, 16},
                                {16, 16}, {300, 12}, {300, 12}, {11, 12}};
    for (int i = 1; i <= 9; ++i) {
        const QString path = home.dataDir() + QStringLiteral("/Html/pic%1.gif").arg(i);
        QVERIFY2(contentOf(path).startsWith("GIF89a"), qPrintable(path));
        QCOMPARE(QImageReader(path).size(), sizes.at(i - 1));
    }
    QCOMPARE(contentOf(home.dataDir() + QStringLiteral("/Html/pic7.gif")),
             contentOf(home.dataDir() + QStringLiteral("/Html/pic8.gif")));
}

void TestStartup::unusableRootFallsBack()
{
    TempHome home;
    home.makeRootUnusable();
    ScriptedDialogs dialogs;
    StartedProgram run(StartedProgram::Start::Later);
    run.window.start();
    const QString data = home.path() + QStringLiteral("/data/3d/棠溪舟家庭记账软件");
    QCOMPARE(run.app.dataDir, data);
    QVERIFY(QFile::exists(data + QStringLiteral("/Data/home.mdb")));
    QCOMPARE(run.app.settingsFile, home.path() + QStringLiteral("/config/Quillmar.txt"));
    run.window.close();
    QVERIFY(QFile::exists(run.app.settingsFile));
    QVERIFY(dialogs.shown().isEmpty());
}

void TestStartup::settingNamesAMissingBook()
{
    TempHome home;
    ScriptedDialogs dialogs;
    Settings(home.settingsFile(), LedgerApp::Title).write(QStringLiteral("数据库文件名"), QStringLiteral("旅行.mdb"));
    StartedProgram run(StartedProgram::Start::Later);
    run.window.start();
    QVERIFY(QFile::exists(home.bookDir() + QStringLiteral("旅行.mdb")));
    QVERIFY(!QFile::exists(home.bookDir() + QStringLiteral("home.mdb")));
    QVERIFY(run.window.windowTitle().endsWith(QStringLiteral("旅行.mdb - [家庭主要帐目]")));
}

void TestStartup::settingCannotLeaveTheBookFolder()
{
    TempHome home;
    ScriptedDialogs dialogs;
    Settings(home.settingsFile(), LedgerApp::Title)
        .write(QStringLiteral("数据库文件名"), QStringLiteral("../../evil.mdb"));
    StartedProgram run(StartedProgram::Start::Later);
    run.window.start();
    QCOMPARE(run.book.path(), home.bookDir() + QStringLiteral("evil.mdb"));
    QVERIFY(!QFile::exists(home.kelvorRoot() + QStringLiteral("evil.mdb")));
    QVERIFY(!QFile::exists(home.path() + QStringLiteral("/evil.mdb")));
}

void TestStartup::damagedBookIsLeftUntouched()
{
    TempHome home;
    ScriptedDialogs dialogs;
    const QString path = home.bookDir() + QStringLiteral("home.mdb");
    const QByteArray junk = QByteArray("damaged book ").repeated(500);
    writeFile(path, junk);

    StartedProgram run(StartedProgram::Start::Later);
    dialogs.answerOk();
    run.window.start();
    run.window.show();
    QVERIFY(run.window.isVisible());
    QCOMPARE(dialogs.shown().size(), 1);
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
    settings.write(QStringLiteral("切换外观"), QStringLiteral("真"));
    settings.write(QStringLiteral("位置"), QStringLiteral("3"));
    StartedProgram run(StartedProgram::Start::Later);
    run.window.start();
    run.window.show();
    run.window.runStartupTask();
    QVERIFY(namedChild<QWidget>(&run.window, QStringLiteral("overviewPanel"))->isVisible());
    QVERIFY(!namedChild<QWidget>(&run.window, QStringLiteral("navigationPanel"))->isVisible());
    QVERIFY(run.window.windowState() & Qt::WindowMaximized);
}

void TestStartup::terminationRunsTheExitSequence()
{
    TempHome home;
    QProcess program;
    program.setProgram(QStringLiteral(KELVOR_LEDGER_EXE));
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start();
    QVERIFY(program.waitForStarted());
    const QString image = home.dataDir() + QStringLiteral("/Html/pic9.gif");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(image), 20000);
    QVERIFY(QFile::exists(home.bookDir() + QStringLiteral("home.mdb")));

    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!QDir(home.dataDir() + QStringLiteral("/Html")).exists());
    QCOMPARE(Settings(home.settingsFile(), LedgerApp::Title).read(QStringLiteral("位置")), QStringLiteral("0"));
}

QTEST_MAIN(TestStartup)
#include "TestStartup.moc"
