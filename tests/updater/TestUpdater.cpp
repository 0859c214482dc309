/*
 * Tests the updater, which downloads a program, compares its SHA-256 with the one in the hand-off,
 * waits for a given process to end, replaces the program file and starts it through the shell.
 * Each test builds an InstalledProgram: a throwaway home holding an executable old script, a
 * loopback HTTP server, and TMPDIR pointed inside that home. runServed() runs the updater on a
 * worker thread, so this thread stays free to answer the download. RecordingShell collects what
 * would have been started or opened, and the final test runs the separate updater executable end
 * to end.
 */
#include "FileContents.h"
#include "LoopbackHttpServer.h"
#include "RecordingShell.h"
#include "ScopedVariable.h"
#include "TempHome.h"
#include "platform/ProcessWatch.h"
#include "ui/online/UpdaterLauncher.h"
#include "updater/UpdateHandOff.h"
#include "updater/Updater.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <optional>

namespace {

const QByteArray OldProgram = QByteArrayLiteral("#!/bin/sh\necho old\n");
// The new version writes a mark beside itself when it is started.
const QByteArray NewProgram = QByteArrayLiteral("#!/bin/sh\necho started > \"$0.started\"\n");
const QString DownloadPath = QStringLiteral("/dl/kelvor-ledger");

// Lower-case hex of 64 characters, the form the hand-off carries.
QString sha256Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// An installed program in a throwaway home, a local download server and its own temporary-files
// folder.
struct InstalledProgram
{
    InstalledProgram()
    {
        QDir().mkpath(tempDir());
        QDir().mkpath(programDir());
        QFile file(programFile());
        file.open(QIODevice::WriteOnly);
        file.write(OldProgram);
        file.close();
        // Mode 0755, so the tests can check that a replacement keeps the execute bits.
        QFile::setPermissions(programFile(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }
    QString tempDir() const { return home.path() + QStringLiteral("/tmp"); }
    QString programDir() const { return home.path() + QStringLiteral("/opt/kelvor"); }
    QString programFile() const { return programDir() + QStringLiteral("/kelvor-ledger"); }
    QString downloadsDir() const { return home.path() + QStringLiteral("/home/Downloads"); }

    // The folder is given with a trailing '/'. pid stays 0 in tests that pass no running process.
    UpdateHandOff handOff(const QString &sha256, qint64 pid = 0) const
    {
        UpdateHandOff handOff;
        handOff.windowTitle = QStringLiteral("棠溪舟家庭记账软件");
        handOff.programDir = programDir() + u'/';
        handOff.downloadUrl = server.url(DownloadPath).toString();
        handOff.sha256 = sha256;
        handOff.programFile = programFile();
        handOff.pid = pid;
        return handOff;
    }

    // The program is as it was, alone in its folder, and nothing was started or kept.
    void verifyUntouched(const RecordingShell &shell) const
    {
        QCOMPARE(contentOf(programFile()), OldProgram);
        // QDir::Hidden also lists dot-files, so a leftover hidden temporary copy would fail this
        // comparison.
        QCOMPARE(QDir(programDir()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("kelvor-ledger")});
        QVERIFY(shell.programs.isEmpty());
        QVERIFY(!QFileInfo::exists(downloadsDir()));
    }

    TempHome home;
    LoopbackHttpServer server;
    // Set for the fixture's lifetime, so temporary copies made by the updater land in the home's
    // tmp folder, which the last test inspects.
    ScopedVariable tmpDir{"TMPDIR", (home.path() + QStringLiteral("/tmp")).toLocal8Bit()};
};

Updater::Options quickOptions()
{
    Updater::Options options;
    options.download.timeout = std::chrono::seconds(10);
    // The limit for waiting on the process named in the hand-off;
    // programThatDoesNotEndIsNotReplaced lowers it.
    options.programEnd = std::chrono::seconds(10);
    return options;
}

// Runs the updater on a thread of its own while this thread serves the download.
UpdateResult runServed(const Updater &updater, const UpdateHandOff &handOff)
{
    std::optional<UpdateResult> result;
    std::unique_ptr<QThread> worker(QThread::create([&] { result = updater.run(handOff); }));
    worker->start();
    // Polls every 10 ms and processes events between polls, because the server lives on this
    // thread and would never answer otherwise.
    while (!worker->wait(10))
        QCoreApplication::processEvents();
    return *result;
}

} // namespace

class TestUpdater : public QObject
{
    Q_OBJECT
private slots:
    void installsTheAnnouncedDownload();
    void refusesWhatWasNotAnnounced_data();
    void refusesWhatWasNotAnnounced();
    void failedDownloadChangesNothing();
    void waitsForTheProgramToEnd();
    void programThatDoesNotEndIsNotReplaced();
    void unwritableFolderKeepsTheDownload();
    void updaterProgramInstallsAndRestarts();
};

void TestUpdater::installsTheAnnouncedDownload()
{
    InstalledProgram program;
    RecordingShell shell;
    program.server.serve(DownloadPath, NewProgram);

    const UpdateResult result = runServed(Updater(quickOptions()), program.handOff(sha256Of(NewProgram)));
    QCOMPARE(result.status, UpdateResult::Status::Installed);
    QVERIFY(result.userMessage().isEmpty());
    QCOMPARE(contentOf(program.programFile()), NewProgram);
    // All three execute bits must survive the replacement.
    QCOMPARE(QFile::permissions(program.programFile()) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther),
             QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    QCOMPARE(QDir(program.programDir()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("kelvor-ledger")});
    // The new program was started exactly once, with no arguments.
    QCOMPARE(shell.programs.size(), 1);
    QCOMPARE(shell.programs.first().first, program.programFile());
    QVERIFY(shell.programs.first().second.isEmpty());
}

void TestUpdater::refusesWhatWasNotAnnounced_data()
{
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<bool>("installed");

    // "started" and "evil!!!" both have 7 characters, so the size is unchanged and only the digest
    // can reveal the change.
    const QByteArray tampered = QByteArray(NewProgram).replace("started", "evil!!!");
    QTest::newRow("tampered download") << tampered << sha256Of(NewProgram) << false;
    QTest::newRow("no digest announced") << NewProgram << QString() << false;
    // 63 of the 64 hex digits.
    QTest::newRow("digest cut short") << NewProgram << sha256Of(NewProgram).left(63) << false;
    // A 40-digit SHA-1 of the right bytes, which must not be accepted in place of SHA-256.
    QTest::newRow("other digest") << NewProgram
                                  << QString::fromLatin1(
                                         QCryptographicHash::hash(NewProgram, QCryptographicHash::Sha1).toHex())
                                  << false;
    // Upper case and surrounding spaces are accepted, so the comparison must trim and ignore case.
    QTest::newRow("capitals and blanks still match")
        << NewProgram << (u' ' + sha256Of(NewProgram).toUpper() + u' ') << true;
}

void TestUpdater::refusesWhatWasNotAnnounced()
{
    QFETCH(QByteArray, served);
    QFETCH(QString, announced);
    QFETCH(bool, installed);

    InstalledProgram program;
    RecordingShell shell;
    program.server.serve(DownloadPath, served);

    const UpdateResult result = runServed(Updater(quickOptions()), program.handOff(announced));
    if (installed) {
        QCOMPARE(result.status, UpdateResult::Status::Installed);
        QCOMPARE(contentOf(program.programFile()), NewProgram);
        return;
    }
    QCOMPARE(result.status, UpdateResult::Status::DigestMismatch);
    QVERIFY(result.userMessage().contains(QStringLiteral("SHA-256")));
    program.verifyUntouched(shell);
}

void TestUpdater::failedDownloadChangesNothing()
{
    InstalledProgram program;
    RecordingShell shell;
    // Nothing is served: the host answers with an error page. Even an error page whose digest
    // were announced is no program.
    const QByteArray errorPage = QByteArrayLiteral("<html>404</html>");
    // The body's digest is announced, so only the 404 status can make the updater refuse it.
    program.server.serve(QStringLiteral("/missing"), errorPage, 404);
    UpdateHandOff handOff = program.handOff(sha256Of(errorPage));
    handOff.downloadUrl = program.server.url(QStringLiteral("/missing")).toString();

    UpdateResult result = runServed(Updater(quickOptions()), handOff);
    QCOMPARE(result.status, UpdateResult::Status::DownloadFailed);
    program.verifyUntouched(shell);

    // With the server stopped, the connection itself fails, which must also give DownloadFailed.
    program.server.stop();
    result = runServed(Updater(quickOptions()), program.handOff(sha256Of(NewProgram)));
    QCOMPARE(result.status, UpdateResult::Status::DownloadFailed);
    program.verifyUntouched(shell);
}

void TestUpdater::waitsForTheProgramToEnd()
{
    InstalledProgram program;
    RecordingShell shell;
    program.server.serve(DownloadPath, NewProgram);
    QProcess running;
    // The process ends after half a second, well within the 10-second programEnd.
    running.start(QStringLiteral("sleep"), {QStringLiteral("0.5")});
    QVERIFY(running.waitForStarted());
    const qint64 pid = running.processId();

    const UpdateResult result = runServed(Updater(quickOptions()), program.handOff(sha256Of(NewProgram), pid));
    QCOMPARE(result.status, UpdateResult::Status::Installed);
    // The process had ended by the time run() returned, so the updater waited for it.
    QVERIFY(ProcessWatch::hasEnded(pid));
    QCOMPARE(contentOf(program.programFile()), NewProgram);
}

void TestUpdater::programThatDoesNotEndIsNotReplaced()
{
    InstalledProgram program;
    RecordingShell shell;
    program.server.serve(DownloadPath, NewProgram);
    Updater::Options options = quickOptions();
    // The test's own process never ends, so after 300 ms the updater has to give up.
    options.programEnd = std::chrono::milliseconds(300);

    // This test itself stands for the program that keeps running.
    const UpdateResult result = runServed(Updater(options),
                                          program.handOff(sha256Of(NewProgram), QCoreApplication::applicationPid()));
    QCOMPARE(result.status, UpdateResult::Status::ProgramStillRunning);
    program.verifyUntouched(shell);
}

void TestUpdater::unwritableFolderKeepsTheDownload()
{
    InstalledProgram program;
    RecordingShell shell;
    program.server.serve(DownloadPath, NewProgram);
    // A plain file where the program's folder should be: nothing can be written there, even by
    // the administrator.
    const QString blocked = program.home.path() + QStringLiteral("/blocked");
    // With a plain file at this path, the program path below it cannot be created.
    QFile(blocked).open(QIODevice::WriteOnly);
    UpdateHandOff handOff = program.handOff(sha256Of(NewProgram));
    handOff.programFile = blocked + QStringLiteral("/kelvor-ledger");

    const UpdateResult result = runServed(Updater(quickOptions()), handOff);
    QCOMPARE(result.status, UpdateResult::Status::SavedElsewhere);
    // The verified download is kept in the downloads folder under a "kelvor-ledger-" name, stays
    // executable, and its path appears in the message.
    QCOMPARE(QFileInfo(result.savedCopy).absolutePath(), program.downloadsDir());
    QVERIFY(QFileInfo(result.savedCopy).fileName().startsWith(QStringLiteral("kelvor-ledger-")));
    QCOMPARE(contentOf(result.savedCopy), NewProgram);
    QVERIFY(QFileInfo(result.savedCopy).isExecutable());
    QVERIFY(result.userMessage().contains(result.savedCopy));
    // The shell opened only the downloads folder and started nothing.
    QCOMPARE(shell.files, QStringList{program.downloadsDir()});
    QVERIFY(shell.programs.isEmpty());
}

void TestUpdater::updaterProgramInstallsAndRestarts()
{
    // The whole hand-over with the real updater: the hand-off file, the copy in the
    // temporary-files folder, the wait for the program, the check, the replacement and the
    // restart; the copy removes itself when done.
    InstalledProgram program;
    program.server.serve(DownloadPath, NewProgram);
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("0.5")});
    QVERIFY(running.waitForStarted());

    // The macro gives the path of the updater executable that the launcher starts.
    const UpdaterLauncher launcher(QStringLiteral(KELVOR_UPDATER_EXE));
    QCOMPARE(launcher.start(program.handOff(sha256Of(NewProgram), running.processId())),
             UpdaterLauncher::Outcome::Started);

    const QString started = program.programFile() + QStringLiteral(".started");
    // The new script writes this mark when it runs, so its appearance proves the restart.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(started), 20000);
    QCOMPARE(contentOf(program.programFile()), NewProgram);
    // Exactly one download request was made.
    QCOMPARE(program.server.requestsFor(DownloadPath).size(), 1);
    // Polled, because the temporary copy removes its folder only after it has finished.
    QTRY_VERIFY(QDir(program.tempDir()).entryList({QStringLiteral("kelvor-update-*")}, QDir::Dirs).isEmpty());
}

QTEST_MAIN(TestUpdater)
#include "TestUpdater.moc"
