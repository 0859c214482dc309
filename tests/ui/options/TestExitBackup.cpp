/*
 * Tests ExitBackup, which at exit closes the book connection, removes the HTML directory, hides
 * the main window, writes 0 to the 位置 setting, copies the book file into Bak/ under a name built
 * from the exit time, and prunes old copies there. Fixture bundles a temporary home, scripted
 * dialogs, a settable clock and a test book. exitAt moves the clock and runs one exit, so a test
 * can play several exits in order and inspect the backup directory and settings between them. No
 * test expects a dialog.
 */
#include "FixedClock.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"

#include "app/Settings.h"
#include "ui/options/ExitBackup.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

namespace {

// Nonzero seconds make the backup name carry the hour, minute and second parts.
const QDateTime Evening(QDate(2012, 5, 6), QTime(21, 3, 7));

// The open result is not checked; a file that can't be read yields empty bytes.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// QVERIFY returns only from this helper, but a failure is still recorded for the test.
void touch(const QString &path, const QByteArray &bytes = "old copy")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A book in a temporary home and the program's exit at chosen moments.
struct Fixture
{
    TempHome home;
    ScriptedDialogs dialogs;
    FixedClock clock{Evening};
    TestBook book{home.dataDir()};
    QWidget mainWindow;

    QString backupDir() const { return home.dataDir() + QStringLiteral("/Bak/"); }
    Settings settings() { return book.app().settings(); }
    // Lists files only, hidden ones included, sorted by name; subdirectories are ignored.
    QStringList backups() const { return QDir(backupDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // The clock is set before the run, because both the backup name and the once-a-day check read
    // it; showing the window lets the hide be verified.
    void exitAt(const QDateTime &moment)
    {
        clock.set(moment);
        mainWindow.show();
        ExitBackup(book.app(), book.book()).run(&mainWindow);
    }
};

} // namespace

class TestExitBackup : public QObject
{
    Q_OBJECT
private slots:
    void exitClosesHidesAndCopiesOncePerDay();
    void everyExitCopiesWhenNotLimitedToOneADay();
    void pruningCountsWholeDaysFromTheName_data();
    void pruningCountsWholeDaysFromTheName();
    void failedCopyIsTriedAgainAtTheNextExit();
};

void TestExitBackup::exitClosesHidesAndCopiesOncePerDay()
{
    Fixture f;
    f.book.app().htmlDir = f.home.dataDir() + QStringLiteral("/Html/");
    touch(f.book.app().htmlDir + QStringLiteral("temp.htm"));
    const QByteArray bookBytes = contentOf(f.book.path());

    f.exitAt(Evening);
    QVERIFY(!f.book.book().connection().isOpen());
    QVERIFY(!QDir(f.book.app().htmlDir).exists());
    QVERIFY(f.mainWindow.isHidden());
    QCOMPARE(f.settings().read(QStringLiteral("位置")), QStringLiteral("0"));
    QCOMPARE(f.backups(), QStringList{QStringLiteral("2012年5月6日21时3分7秒.mdb")});
    QCOMPARE(contentOf(f.backupDir() + QStringLiteral("2012年5月6日21时3分7秒.mdb")), bookBytes);
    QCOMPARE(f.settings().read(QStringLiteral("上次备份日期")), QStringLiteral("2012年5月6日"));

    // The book changes, but a second exit on the same day makes no copy, since the recorded last
    // backup date already matches.
    f.book.add(EntryKind::Expense, 12.5, Evening);
    f.exitAt(QDateTime(QDate(2012, 5, 6), QTime(23, 59, 0)));
    QCOMPARE(f.backups().size(), 1);

    // Zero parts are dropped from the name: 9:05:00 gives 9时5分 with no seconds.
    f.exitAt(QDateTime(QDate(2012, 5, 7), QTime(9, 5, 0)));
    QCOMPARE(f.backups(), (QStringList{QStringLiteral("2012年5月6日21时3分7秒.mdb"), QStringLiteral("2012年5月7日9时5分.mdb")}));
    QCOMPARE(contentOf(f.backupDir() + QStringLiteral("2012年5月7日9时5分.mdb")), contentOf(f.book.path()));
    QCOMPARE(f.settings().read(QStringLiteral("上次备份日期")), QStringLiteral("2012年5月7日"));
    QVERIFY(f.dialogs.shown().isEmpty());
}

void TestExitBackup::everyExitCopiesWhenNotLimitedToOneADay()
{
    Fixture f;
    f.settings().write(QStringLiteral("每天只备份一次"), QStringLiteral("假"));
    const QDateTime midnight(QDate(2012, 5, 6), QTime(0, 0));
    f.exitAt(midnight);
    f.book.add(EntryKind::Income, 100, Evening);
    // Two exits within one second: the later copy replaces the earlier one.
    f.exitAt(midnight);
    // At exactly 0:00:00 every time part is zero, so the name holds only the date.
    QCOMPARE(f.backups(), QStringList{QStringLiteral("2012年5月6日.mdb")});
    QCOMPARE(contentOf(f.backupDir() + QStringLiteral("2012年5月6日.mdb")), contentOf(f.book.path()));

    // One hour later, 1:00:00 gives the name suffix 1时.
    f.exitAt(midnight.addSecs(3600));
    QCOMPARE(f.backups(), (QStringList{QStringLiteral("2012年5月6日.mdb"), QStringLiteral("2012年5月6日1时.mdb")}));
    QVERIFY(f.dialogs.shown().isEmpty());
}

void TestExitBackup::pruningCountsWholeDaysFromTheName_data()
{
    QTest::addColumn<QDateTime>("exit");
    QTest::addColumn<bool>("kept");
    // The copy is named for 10:00 on the first day; one second short of eight days keeps it and
    // exactly eight days removes it, so the age counts from the hour in the name.
    QTest::newRow("7.99 days") << QDateTime(QDate(2012, 5, 9), QTime(9, 59, 59)) << true;
    QTest::newRow("8 days") << QDateTime(QDate(2012, 5, 9), QTime(10, 0, 0)) << false;
    QTest::newRow("a month") << QDateTime(QDate(2012, 6, 1), QTime(0, 0, 0)) << false;
}

void TestExitBackup::pruningCountsWholeDaysFromTheName()
{
    QFETCH(QDateTime, exit);
    QFETCH(bool, kept);
    Fixture f;
    // Automatic backup off: the old copies are pruned all the same, and no copy is made.
    f.settings().write(QStringLiteral("每次关闭软件时自动备份数据库"), QStringLiteral("假"));
    const QString copy = QStringLiteral("2012年5月1日10时.mdb");
    // Names that don't parse as a backup date are kept whatever their case or suffix, while the
    // dated name with an upper-case extension is pruned.
    const QStringList foreign = {QStringLiteral("旧账.mdb"), QStringLiteral("X.MDB"), QStringLiteral("2012年4月1日.mdb.bak")};
    touch(f.backupDir() + copy);
    touch(f.backupDir() + QStringLiteral("2012年4月1日.MDB"));
    for (const QString &name : foreign)
        touch(f.backupDir() + name);

    f.exitAt(exit);
    QStringList expected = foreign;
    if (kept)
        expected.append(copy);
    expected.sort();
    QCOMPARE(f.backups(), expected);
    // With automatic backup off, no backup date is recorded.
    QVERIFY(f.settings().read(QStringLiteral("上次备份日期")).isEmpty());
    QVERIFY(f.dialogs.shown().isEmpty());
}

void TestExitBackup::failedCopyIsTriedAgainAtTheNextExit()
{
    Fixture f;
    // A file at the Bak path blocks the directory, so the copy fails without a dialog and no date
    // is recorded, which makes the next exit try again.
    const QString blocked = f.home.dataDir() + QStringLiteral("/Bak");
    touch(blocked, "a file where the backup directory belongs");
    f.exitAt(Evening);
    QVERIFY(f.dialogs.shown().isEmpty());
    QVERIFY(QFileInfo(blocked).isFile());
    QVERIFY(f.settings().read(QStringLiteral("上次备份日期")).isEmpty());

    QVERIFY(QFile::remove(blocked));
    // Sixty seconds later the name becomes 21时4分7秒.
    f.exitAt(Evening.addSecs(60));
    QCOMPARE(f.backups(), QStringList{QStringLiteral("2012年5月6日21时4分7秒.mdb")});
    QCOMPARE(f.settings().read(QStringLiteral("上次备份日期")), QStringLiteral("2012年5月6日"));
    QVERIFY(f.dialogs.shown().isEmpty());
}

QTEST_MAIN(TestExitBackup)
#include "TestExitBackup.moc"
