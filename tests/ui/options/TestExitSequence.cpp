/*
 * Tests the exit sequence on a session whose book is open. A clean exit closes the book for the
 * rest of the run, removes the report page directory, stores a setting, hides the main window and
 * leaves a backup named after the clock's moment, all without a dialog. A backup that cannot be
 * made is reported in exactly one dialog, and the window is still hidden. Members are built in
 * declaration order, so the home, dialogs and clock exist before the session is constructed and
 * started.
 */
#include "FileContents.h"
#include "FixedClock.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "app/Settings.h"
#include "session/Session.h"
#include "ui/options/ExitSequence.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

namespace {

// The backup name checked below spells this moment out field by field, with no zero padding.
const QDateTime Evening(QDate(2012, 5, 6), QTime(21, 3, 7));

struct Fixture
{
    Fixture()
    {
        session.start();
        session.openBook();
    }

    TempHome home;
    ScriptedDialogs dialogs;
    FixedClock clock{Evening};
    Session session;
    QWidget mainWindow;

    // The trailing slash lets a file name be appended directly.
    QString backupDir() const { return home.dataDir() + QStringLiteral("/Bak/"); }

    void exit()
    {
        // Shown first, so the hidden checks after exit prove that the sequence hid it.
        mainWindow.show();
        ExitSequence(session).run(&mainWindow);
    }
};

} // namespace

class TestExitSequence : public QObject
{
    Q_OBJECT
private slots:
    void closesRemovesPagesRemembersHidesAndBacksUp();
    void backupThatCouldNotBeMadeIsTold();
};

void TestExitSequence::closesRemovesPagesRemembersHidesAndBacksUp()
{
    Fixture f;
    const QString reportDir = f.home.dataDir() + QStringLiteral("/Html/");
    // Exit must remove the whole Html directory, not just empty it.
    QVERIFY(writeFile(reportDir + QStringLiteral("temp.htm"), "page"));
    QVERIFY(f.session.book().connection().isOpen());

    f.exit();
    QVERIFY(!f.session.book().connection().isOpen());
    QVERIFY(!f.session.book().ensureOpen()); // closed for the rest of the run
    QVERIFY(!QDir(reportDir).exists());
    QVERIFY(f.mainWindow.isHidden());
    // Exit stores the 位置 setting as the text 0.
    QCOMPARE(f.session.app().settings().read(QStringLiteral("位置")), QStringLiteral("0"));
    QVERIFY(QFileInfo::exists(f.backupDir() + QStringLiteral("2012年5月6日21时3分7秒.mdb")));
    QVERIFY(f.dialogs.shown().isEmpty());
}

void TestExitSequence::backupThatCouldNotBeMadeIsTold()
{
    Fixture f;
    const QString blocked = f.home.dataDir() + QStringLiteral("/Bak");
    // A plain file sits where Bak belongs, so the backup directory cannot be created.
    QVERIFY(writeFile(blocked, "a file where the backup directory belongs"));
    f.dialogs.answerOk();
    f.exit();
    QCOMPARE(f.dialogs.shown().size(), 1);
    // The message names the blocked path after a fixed prefix.
    QVERIFY(f.dialogs.last().text.startsWith(QStringLiteral("退出时的备份没有完成: ") + blocked));
    QVERIFY(f.mainWindow.isHidden());
}

QTEST_MAIN(TestExitSequence)
#include "TestExitSequence.moc"
