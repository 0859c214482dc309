/*
 * Tests UpdateCheck against a LoopbackHttpServer whose address reaches it through
 * KELVOR_UPDATE_URL. The check fetches the version file and compares its version with the running
 * one, which the questions show as 8.0. It then offers or forces an update, writes the hand-off
 * file and starts a private copy of the updater, and it shows a notice that can be clicked.
 * UpdateHome prepares the home, the temporary folder, the server, the scripted dialogs and the
 * recording shell; CheckedWindow puts an UpdateCheck on a bare widget with its own notice label.
 * runAtStartup fetches and waits until the answer is handled, while checkFromMenu and clicks on
 * the notice reuse what was fetched; the last two tests go through the whole main window.
 */
#include "LoopbackHttpServer.h"
#include "MainWindowFixture.h"
#include "RecordingShell.h"
#include "ScopedVariable.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "app/LedgerApp.h"
#include "platform/GbkCodec.h"
#include "ui/online/UpdateCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The path that the check fetches from the update host.
const QString VersionPath = QStringLiteral("/ver/homever.txt");
// The download address written into the version file and expected back in the hand-off.
const QString DownloadUrl = QStringLiteral("https://dl.kelvorsoft.example/kelvor-ledger-8.01");
// Only its SHA-256 is used: the version file announces it and the hand-off passes it on.
const QByteArray NewProgram = QByteArrayLiteral("the program, version 8.01");

// A version file as the update host keeps it: GBK, CRLF, with a section of another product
// before ours that must not be read.
QByteArray versionFile(const QString &latest, const QString &forced = QString(), const QString &notice = QString(),
                       const QString &noticeUrl = QString())
{
    // toHex gives lower-case hexadecimal, 64 characters for SHA-256.
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(NewProgram, QCryptographicHash::Sha256).toHex());
    // The first section names a newer version and forces 8.0; any row that expects nothing would
    // fail if that section were read.
    const QString text = QStringLiteral("[另一个软件]\r\n最新版本号=99.0\r\n强制升级的版本号=/8.0/\r\n公告=别的公告\r\n"
                                        "[棠溪舟家庭记账软件]\r\n")
        + QStringLiteral("最新版本号=") + latest + QStringLiteral("\r\n") + QStringLiteral("最新版下载地址=")
        + DownloadUrl + QStringLiteral("\r\n") + QStringLiteral("强制升级的版本号=") + forced + QStringLiteral("\r\n")
        + QStringLiteral("公告=") + notice + QStringLiteral("\r\n") + QStringLiteral("公告地址=") + noticeUrl
        + QStringLiteral("\r\n") + QStringLiteral("最新版SHA256=") + sha + QStringLiteral("\r\n");
    return GbkCodec::encode(text);
}

// The version file with one key given a value that cannot work, such as "最新版SHA256=abc123".
QByteArray withKeyReplaced(const QByteArray &versionFile, const QString &replacement)
{
    QString file = GbkCodec::decode(versionFile);
    // The key keeps its equals sign: for "最新版SHA256=abc123" it is "最新版SHA256=".
    const QString key = replacement.left(replacement.indexOf(u'=') + 1);
    // The last match lies in our section, since keys such as the latest-version and forced-version
    // keys also appear in the other section before it.
    const qsizetype at = file.lastIndexOf(key);
    // Replaces from the key to the end of its line, leaving the CR LF, so the whole value of that
    // line changes.
    file.replace(at, file.indexOf(QStringLiteral("\r\n"), at) - at, replacement);
    return GbkCodec::encode(file);
}

// A home with its own temporary-files folder, a local update host and a stand-in updater.
struct UpdateHome
{
    // The folder and the updater file are made in the body, once every member, the home included,
    // exists.
    UpdateHome()
    {
        QDir().mkpath(tempDir());
        QFile updater(updaterProgram());
        updater.open(QIODevice::WriteOnly);
        updater.write(UpdaterBytes);
        updater.close();
    }
    QString tempDir() const { return home.path() + QStringLiteral("/tmp"); }
    QString updaterProgram() const { return home.path() + QStringLiteral("/kelvor-ledger-updater"); }
    QString handOffFile() const { return home.path() + QStringLiteral("/config/Quillmar.txt"); }
    // The kelvor-update-* folders that the check has made in the temporary folder; a started
    // update makes exactly one.
    QStringList copyFolders() const
    {
        return QDir(tempDir()).entryList({QStringLiteral("kelvor-update-*")}, QDir::Dirs);
    }

    // The bytes of the updater file, compared later with the copy the check starts.
    static inline const QByteArray UpdaterBytes = QByteArrayLiteral("#!/bin/sh\n# stands in for the updater\n");

    // Members are built in declaration order, the home and server first, because the two variables
    // below take their path and address from them.
    TempHome home;
    LoopbackHttpServer server;
    // TMPDIR points into the home so the updater copy lands where copyFolders() looks.
    ScopedVariable tmpDir{"TMPDIR", (home.path() + QStringLiteral("/tmp")).toLocal8Bit()};
    ScopedVariable updateHost{"KELVOR_UPDATE_URL", server.url().toString().toLocal8Bit()};
    ScriptedDialogs dialogs;
    RecordingShell shell;
};

// A window with a notice label, as the main window's header has one.
struct CheckedWindow
{
    // Members are built in declaration order (app, window, label, check), so the label and the
    // check can use the window and the app in this list; the label is owned by the window.
    explicit CheckedWindow(UpdateHome &home) : notice(new QLabel(&window)), check(app, &window, notice)
    {
        app.title = LedgerApp::Title;
        app.version = LedgerApp::Version;
        // Hidden until a notice arrives, so isHidden() tells whether one was shown.
        notice->hide();
        check.setUpdaterProgram(home.updaterProgram());
        window.show();
    }

    // Runs the start-up check and waits until its answer has been handled.
    bool runAtStartup()
    {
        // The spy is made before the call so that an answer reported at once is still caught;
        // wait() returns false after ten seconds without it.
        QSignalSpy received(&check, &UpdateCheck::versionInfoReceived);
        check.runAtStartup();
        return received.wait(10000);
    }

    LedgerApp app;
    QWidget window;
    QLabel *notice;
    UpdateCheck check;
};

// The offer's text for a given latest version against the running 8.0, with CR LF line breaks.
QString questionFor(const QString &latest)
{
    return QStringLiteral("网上最新的版本号为:V") + latest
        + QStringLiteral("\r\n您正使用的版本号为:V8.0\r\n\r\n是否更新?");
}

void verifyNewestReported(const ScriptedDialogs &dialogs)
{
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.last().title, QStringLiteral("检测结果"));
    QCOMPARE(dialogs.last().text, QStringLiteral("您的版本是最新的!"));
    QCOMPARE(dialogs.last().icon, Dialogs::Icon::Information);
}

} // namespace

// Each slot builds its own UpdateHome or MainWindowFixture, so no server, variable or dialog
// script carries over between tests.
class TestUpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    void startupOffer_data();
    void startupOffer();
    void newestVersionIsReportedOnlyWhenAsked();
    void askedCheckSaysWhatItFound_data();
    void askedCheckSaysWhatItFound();
    void unreachableHostGivesNothing();
    void updateNoticeRunsTheComparison();
    void otherNoticeOpensItsAddress_data();
    void otherNoticeOpensItsAddress();
    void missingUpdaterKeepsTheProgramOpen();
    void answerAfterStopIsIgnored();
    void mainWindowShowsTheNoticeAndClosesForTheUpdater();
    void mainWindowMenuChecksAgain();
};

// Rows give the latest version, the forced-version list, whether the offer is asked, the answer,
// whether the updater starts and a broken key. 8.00000001 does not count as newer, and a value
// that is no number offers nothing. A running version named in the forced list starts the updater
// without asking, but only as a whole entry, so /18.0/ does not force 8.0. Forcing also needs a
// newer version.
void TestUpdateCheck::startupOffer_data()
{
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("forced");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("broken"); // a key of the version file given a value that cannot work

    QTest::newRow("8.0 against 8.0") << "8.0"
                                     << "" << false << false << false << "";
    QTest::newRow("8.01 accepted") << "8.01"
                                   << "" << true << true << true << "";
    QTest::newRow("8.01 declined") << "8.01"
                                   << "" << true << false << false << "";
    QTest::newRow("8.00000001 is not newer") << "8.00000001"
                                             << "" << false << false << false << "";
    QTest::newRow("forced /7.0/8.0/") << "8.01"
                                      << "/7.0/8.0/" << false << false << true << "";
    QTest::newRow("/18.0/ does not force 8.0") << "8.01"
                                               << "/18.0/" << true << false << false << "";
    QTest::newRow("forced, but nothing newer") << "8.0"
                                               << "/8.0/" << false << false << false << "";
    QTest::newRow("no number") << "新版"
                               << "" << false << false << false << "";
    // An update that could only fail once the program has closed is not offered at all.
    QTest::newRow("forced, no digest") << "8.01"
                                       << "/8.0/" << false << false << false << "最新版SHA256=";
    QTest::newRow("forced, digest cut short") << "8.01"
                                              << "/8.0/" << false << false << false << "最新版SHA256=abc123";
    QTest::newRow("forced, no download address") << "8.01"
                                                 << "/8.0/" << false << false << false << "最新版下载地址=";
}

void TestUpdateCheck::startupOffer()
{
    QFETCH(QString, latest);
    QFETCH(QString, forced);
    QFETCH(bool, asked);
    QFETCH(bool, accept);
    QFETCH(bool, started);
    QFETCH(QString, broken);

    UpdateHome home;
    const QByteArray file = versionFile(latest, forced);
    // A broken row serves the same file with one key's value replaced.
    home.server.serve(VersionPath, broken.isEmpty() ? file : withKeyReplaced(file, broken));
    CheckedWindow checked(home);
    QSignalSpy updaterStarted(&checked.check, &UpdateCheck::updaterStarted);
    // An answer is queued only where the offer must come up, so an offer that should not appear
    // counts as unexpected.
    if (asked)
        accept ? home.dialogs.answerYes() : home.dialogs.answerNo();

    QVERIFY(checked.runAtStartup());
    // The startup check fetches the version file exactly once.
    QCOMPARE(home.server.requestsFor(VersionPath).size(), 1);
    // latestVersion keeps the text as served, even when it is no number.
    QCOMPARE(checked.check.versionInfo().latestVersion, latest);
    QCOMPARE(home.dialogs.unexpected(), 0);
    QCOMPARE(home.dialogs.shown().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(home.dialogs.last().title, QStringLiteral("升级提示"));
        QCOMPARE(home.dialogs.last().text, questionFor(latest));
        QCOMPARE(home.dialogs.last().icon, Dialogs::Icon::None);
        QCOMPARE(home.dialogs.last().buttons, Dialogs::Buttons::YesNo);
    }
    QCOMPARE(updaterStarted.size(), started ? 1 : 0);
    // Minimised while the update is offered, back to normal when it is declined.
    QCOMPARE(checked.window.isMinimized(), started);
    // The file has no notice, so the label stays hidden in every row.
    QVERIFY(checked.notice->isHidden());

    if (!started) {
        // Without a start there is no program, no hand-off file and no updater copy.
        QVERIFY(home.shell.programs.isEmpty());
        QVERIFY(!QFileInfo::exists(home.handOffFile()));
        QVERIFY(home.copyFolders().isEmpty());
        return;
    }
    // The hand-off names the title, the program's folder and the download, in this order, then
    // what the updater needs to check and to replace.
    QFile handOff(home.handOffFile());
    QVERIFY(handOff.open(QIODevice::ReadOnly));
    // GBK text with CR LF line ends; the program's folder ends with a slash.
    const QString expected = QStringLiteral("[软件升级]\r\n窗口标题=棠溪舟家庭记账软件\r\n文件保存=")
        + QCoreApplication::applicationDirPath() + QStringLiteral("/\r\n远程文件=") + DownloadUrl
        + QStringLiteral("\r\n文件SHA256=")
        + QString::fromLatin1(QCryptographicHash::hash(NewProgram, QCryptographicHash::Sha256).toHex())
        + QStringLiteral("\r\n程序文件=") + QCoreApplication::applicationFilePath() + QStringLiteral("\r\n进程号=")
        + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("\r\n");
    QCOMPARE(GbkCodec::decode(handOff.readAll()), expected);

    // The updater is started as a copy of its own, in a folder only this user can enter.
    QCOMPARE(home.shell.programs.size(), 1);
    // Each started program is recorded as its path and its arguments; the updater gets none.
    const QString copy = home.shell.programs.first().first;
    QVERIFY(home.shell.programs.first().second.isEmpty());
    QCOMPARE(home.copyFolders().size(), 1);
    // The copy is named update.exe inside the one new folder.
    QCOMPARE(copy, QDir(home.tempDir()).filePath(home.copyFolders().first() + QStringLiteral("/update.exe")));
    QFile copied(copy);
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), UpdateHome::UpdaterBytes);
    QVERIFY(QFileInfo(copy).isExecutable());
    // The folder's group and other bits must all be clear, leaving access to its owner only.
    QCOMPARE(QFile::permissions(QFileInfo(copy).absolutePath())
                 & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ReadGroup | QFile::WriteGroup
                    | QFile::ExeGroup),
             QFile::Permissions());
}

// The menu check reports the newest version both before the version file has come and after a
// fetch that found 8.0.
void TestUpdateCheck::newestVersionIsReportedOnlyWhenAsked()
{
    UpdateHome home;
    home.server.serve(VersionPath, versionFile(QStringLiteral("8.0")));
    CheckedWindow checked(home);

    // Before the version file is in, the running version counts as the newest.
    home.dialogs.answerOk();
    checked.check.checkFromMenu();
    verifyNewestReported(home.dialogs);
    home.dialogs.clear();

    // At start a version equal to the running one says nothing.
    QVERIFY(checked.runAtStartup());
    QVERIFY(home.dialogs.shown().isEmpty());
    home.dialogs.answerOk();
    checked.check.checkFromMenu();
    verifyNewestReported(home.dialogs);
    QCOMPARE(home.server.requestsFor(VersionPath).size(), 1); // the menu does not fetch again
    QVERIFY(home.shell.programs.isEmpty());
}

// Rows give the latest version, the broken key and the expected text. That text is the offer, a
// notice to install by hand from the home page when the digest or download address is unusable, or
// the newest-version result.
void TestUpdateCheck::askedCheckSaysWhatItFound_data()
{
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("broken"); // a key of the version file given a value that cannot work
    QTest::addColumn<QString>("said"); // the question, or the text of the result

    const QString byHand = QStringLiteral("网上最新的版本号为:V8.01\r\n这个版本无法自动升级,请到软件主页下载安装:\r\n"
                                          "https://home.test.example/ledger/");
    QTest::newRow("newer, can be checked") << "8.01"
                                           << "" << questionFor(QStringLiteral("8.01"));
    QTest::newRow("newer, no digest") << "8.01"
                                      << "最新版SHA256=" << byHand;
    QTest::newRow("newer, digest cut short") << "8.01"
                                             << "最新版SHA256=abc123" << byHand;
    QTest::newRow("newer, no download address") << "8.01"
                                                << "最新版下载地址=" << byHand;
    QTest::newRow("same version") << "8.0"
                                  << ""
                                  << "您的版本是最新的!";
    // A broken digest yet still the newest version: the version comparison decides before the
    // digest is looked at.
    QTest::newRow("not newer by enough") << "8.00000001"
                                         << "最新版SHA256="
                                         << "您的版本是最新的!";
}

void TestUpdateCheck::askedCheckSaysWhatItFound()
{
    QFETCH(QString, latest);
    QFETCH(QString, broken);
    QFETCH(QString, said);
    // Only the offer's text ends with the yes/no question.
    const bool offered = said.endsWith(QStringLiteral("是否更新?"));

    UpdateHome home;
    // The install-by-hand text ends with this address.
    const ScopedVariable homePage("KELVOR_HOME_PAGE", "https://home.test.example/ledger/");
    // The notice starts with the update marker, so clicking it runs the same comparison as the
    // menu.
    const QByteArray file = versionFile(latest, QString(), QStringLiteral("[升级提示]新版本发布"));
    home.server.serve(VersionPath, broken.isEmpty() ? file : withKeyReplaced(file, broken));
    CheckedWindow checked(home);
    if (offered)
        home.dialogs.answerNo();
    QVERIFY(checked.runAtStartup());
    // At start only an update that can be installed is spoken of.
    QCOMPARE(home.dialogs.shown().size(), offered ? 1 : 0);

    // "检测升级" and a click on the update notice say the same.
    for (const bool fromNotice : {false, true}) {
        home.dialogs.clear();
        // Declines the offer or acknowledges the result, whichever comes up.
        offered ? home.dialogs.answerNo() : home.dialogs.answerOk();
        if (fromNotice)
            QTest::mouseClick(checked.notice, Qt::LeftButton);
        else
            checked.check.checkFromMenu();
        QCOMPARE(home.dialogs.shown().size(), 1);
        QCOMPARE(home.dialogs.last().text, said);
        QCOMPARE(home.dialogs.last().title, offered ? QStringLiteral("升级提示") : QStringLiteral("检测结果"));
        QCOMPARE(home.dialogs.last().icon, offered ? Dialogs::Icon::None : Dialogs::Icon::Information);
        QCOMPARE(home.dialogs.unexpected(), 0);
    }
    // No updater is started and no address is opened in any row.
    QVERIFY(home.shell.programs.isEmpty());
    QVERIFY(home.shell.urls.isEmpty());
}

void TestUpdateCheck::unreachableHostGivesNothing()
{
    UpdateHome home;
    // Declared after home, so it overrides the host that UpdateHome set until the end of the test;
    // nothing listens on that port.
    const ScopedVariable deadHost(
        "KELVOR_UPDATE_URL", QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::unusedPort()).toLocal8Bit());
    CheckedWindow checked(home);

    QVERIFY(checked.runAtStartup());
    // The failed fetch leaves the version empty and shows neither notice nor dialog; the menu then
    // reports the newest version.
    QVERIFY(checked.check.versionInfo().latestVersion.isEmpty());
    QVERIFY(checked.notice->isHidden());
    QVERIFY(home.dialogs.shown().isEmpty());
    home.dialogs.answerOk();
    checked.check.checkFromMenu();
    verifyNewestReported(home.dialogs);
}

void TestUpdateCheck::updateNoticeRunsTheComparison()
{
    UpdateHome home;
    // A marker plus markup, to show that the label takes the text as plain text.
    const QString notice = QStringLiteral("[升级提示]新版本8.01发布了 <b>快来</b>");
    home.server.serve(
        VersionPath,
        versionFile(QStringLiteral("8.01"), QString(), notice, QStringLiteral("https://www.kelvorsoft.example/news")));
    CheckedWindow checked(home);
    // Declines the startup offer for 8.01.
    home.dialogs.answerNo();

    QVERIFY(checked.runAtStartup());
    QVERIFY(checked.notice->isVisible());
    QCOMPARE(checked.notice->text(), notice); // marker included, markup shown as it is
    QCOMPARE(checked.notice->textFormat(), Qt::PlainText);
    // The marker is what makes the notice an update notice.
    QVERIFY(checked.check.versionInfo().noticeIsUpdate);

    home.dialogs.answerNo();
    // The click asks the same question again and opens no address.
    QTest::mouseClick(checked.notice, Qt::LeftButton);
    QCOMPARE(home.dialogs.shown().size(), 2);
    QCOMPARE(home.dialogs.last().text, questionFor(QStringLiteral("8.01")));
    QVERIFY(home.shell.urls.isEmpty());
    QCOMPARE(home.dialogs.unexpected(), 0);
}

void TestUpdateCheck::otherNoticeOpensItsAddress_data()
{
    // Notice addresses are opened only as web addresses: one without a scheme gets https, while a
    // file address or an empty one opens nothing.
    QTest::addColumn<QString>("noticeUrl");
    QTest::addColumn<QString>("opened");

    QTest::newRow("web address") << "http://www.kelvorsoft.example/news?id=3"
                                 << "http://www.kelvorsoft.example/news?id=3";
    QTest::newRow("without scheme, https") << "www.kelvorsoft.example/news"
                                           << "https://www.kelvorsoft.example/news";
    QTest::newRow("local file refused") << "file:///etc/passwd"
                                        << "";
    QTest::newRow("no address") << ""
                                << "";
}

void TestUpdateCheck::otherNoticeOpensItsAddress()
{
    QFETCH(QString, noticeUrl);
    QFETCH(QString, opened);

    UpdateHome home;
    // The latest version is 8.0, so nothing is offered and the notice is an ordinary one.
    home.server.serve(VersionPath,
                      versionFile(QStringLiteral("8.0"), QString(), QStringLiteral("春节快乐"), noticeUrl));
    CheckedWindow checked(home);
    QVERIFY(checked.runAtStartup());
    QCOMPARE(checked.notice->text(), QStringLiteral("春节快乐"));
    QVERIFY(!checked.check.versionInfo().noticeIsUpdate);

    // The click hands at most the one address to the shell and shows no dialog.
    QTest::mouseClick(checked.notice, Qt::LeftButton);
    QCOMPARE(home.shell.urls, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    QVERIFY(home.dialogs.shown().isEmpty());
}

// A forced update whose updater is missing: nothing starts, the window is not minimised, and a
// notice says the updater could not start.
void TestUpdateCheck::missingUpdaterKeepsTheProgramOpen()
{
    UpdateHome home;
    home.server.serve(VersionPath, versionFile(QStringLiteral("8.01"), QStringLiteral("/8.0/")));
    CheckedWindow checked(home);
    checked.check.setUpdaterProgram(home.home.path() + QStringLiteral("/no-such-updater"));
    QSignalSpy updaterStarted(&checked.check, &UpdateCheck::updaterStarted);
    // The OK answer is for that notice.
    home.dialogs.answerOk();

    QVERIFY(checked.runAtStartup());
    QCOMPARE(updaterStarted.size(), 0);
    QVERIFY(home.shell.programs.isEmpty());
    QVERIFY(!checked.window.isMinimized());
    QCOMPARE(home.dialogs.shown().size(), 1);
    QCOMPARE(home.dialogs.last().title, QStringLiteral("提示"));
    QVERIFY(home.dialogs.last().text.startsWith(QStringLiteral("升级程序无法启动")));
}

void TestUpdateCheck::answerAfterStopIsIgnored()
{
    // The program closes while the version file is still on its way: nothing may be offered
    // any more.
    UpdateHome home;
    home.server.serve(VersionPath,
                      versionFile(QStringLiteral("8.01"), QStringLiteral("/8.0/"), QStringLiteral("公告")));
    // The server holds the answer back for 300 ms.
    home.server.delay(VersionPath, 300);
    CheckedWindow checked(home);
    QSignalSpy received(&checked.check, &UpdateCheck::versionInfoReceived);

    checked.check.runAtStartup();
    // Waits until the request has reached the server, so that stop() comes while the answer is on
    // its way.
    QTRY_COMPARE(home.server.requestsFor(VersionPath).size(), 1);
    checked.check.stop();
    // Twice the delay, so a late answer would have arrived and been handled.
    QTest::qWait(600);
    QCOMPARE(received.size(), 0);
    QVERIFY(checked.check.versionInfo().latestVersion.isEmpty());
    QVERIFY(checked.notice->isHidden());
    QVERIFY(home.dialogs.shown().isEmpty());
    QVERIFY(home.shell.programs.isEmpty());
}

// The same update through the main window: the notice shows in the header, the offer is accepted,
// the updater copy starts, the window hides and the exit timer closes the book.
void TestUpdateCheck::mainWindowShowsTheNoticeAndClosesForTheUpdater()
{
    MainWindowFixture fixture(QDateTime(QDate(2012, 5, 6), QTime(21, 3, 7)));
    LoopbackHttpServer server;
    const ScopedVariable updateHost("KELVOR_UPDATE_URL", server.url().toString().toLocal8Bit());
    // The folder must exist before TMPDIR points at it.
    QVERIFY(QDir().mkpath(fixture.home.path() + QStringLiteral("/tmp")));
    const ScopedVariable tmpDir("TMPDIR", (fixture.home.path() + QStringLiteral("/tmp")).toLocal8Bit());
    const QString notice = QStringLiteral("[升级提示]8.01版发布");
    server.serve(VersionPath, versionFile(QStringLiteral("8.01"), QString(), notice));
    const QString updater = fixture.home.path() + QStringLiteral("/updater");
    QFile file(updater);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n") > 0);
    file.close();
    RecordingShell shell;
    // Accepts the 8.01 offer.
    fixture.dialogs.answerYes();

    MainWindow &window = fixture.start();
    // Set once the window is built and before the fetched answer is handled, so the accepted offer
    // starts this file.
    window.findChild<UpdateCheck *>(QStringLiteral("updateCheck"))->setUpdaterProgram(updater);
    // Waits up to ten seconds for the fetch, the offer and the start.
    QTRY_COMPARE_WITH_TIMEOUT(shell.programs.size(), 1, 10000);
    QVERIFY(!window.findChild<QLabel *>(QStringLiteral("noticeLabel"))->isHidden());
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("noticeLabel"))->text(), notice);
    QCOMPARE(fixture.dialogs.last().text, questionFor(QStringLiteral("8.01")));
    QCOMPARE(QFileInfo(shell.programs.first().first).fileName(), QStringLiteral("update.exe"));

    // The window hides at once and the exit timer ends the program a second later.
    QVERIFY(window.isHidden());
    QVERIFY(window.findChild<QTimer *>(QStringLiteral("exitTimer"))->isActive());
    // One second, in milliseconds.
    QCOMPARE(window.findChild<QTimer *>(QStringLiteral("exitTimer"))->interval(), 1000);
    // Until the timer fires, the book can still be opened.
    QVERIFY(fixture.database.ensureOpen());
    // The exit sequence closes the book for good.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.database.ensureOpen(), 5000);
}

// The main window's menu item reports the newest version from the fetched file and starts no exit.
void TestUpdateCheck::mainWindowMenuChecksAgain()
{
    MainWindowFixture fixture(QDateTime(QDate(2012, 5, 6), QTime(21, 3, 7)));
    LoopbackHttpServer server;
    const ScopedVariable updateHost("KELVOR_UPDATE_URL", server.url().toString().toLocal8Bit());
    QVERIFY(QDir().mkpath(fixture.home.path() + QStringLiteral("/tmp")));
    const ScopedVariable tmpDir("TMPDIR", (fixture.home.path() + QStringLiteral("/tmp")).toLocal8Bit());
    server.serve(VersionPath, versionFile(QStringLiteral("8.0")));
    MainWindow &window = fixture.start();
    QSignalSpy received(window.findChild<UpdateCheck *>(QStringLiteral("updateCheck")),
                        &UpdateCheck::versionInfoReceived);
    // Waits for the startup fetch first, so the menu works on its answer.
    QVERIFY(received.wait(10000));
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("noticeLabel"))->isHidden());

    QAction *item = window.findChild<QAction *>(QStringLiteral("updateAction"));
    QVERIFY(item && item->isEnabled());
    fixture.dialogs.answerOk();
    item->trigger();
    verifyNewestReported(fixture.dialogs);
    // Nothing was started, so the exit timer stays off.
    QVERIFY(!window.findChild<QTimer *>(QStringLiteral("exitTimer"))->isActive());
}

QTEST_MAIN(TestUpdateCheck)
#include "TestUpdateCheck.moc"
