/*
 * Checks the backup made when the program exits. Each copy of the book is named after the moment
 * of exit, at most one is made per day unless a setting allows more, and each is recorded in the
 * settings and in the backup index. Dated copies eight or more days old are pruned. Each test
 * drives a Fixture whose exitAt sets the fixed clock, closes the book for exit and runs
 * ExitBackup, collecting any problem text it returns. Further tests cover a blocked backup
 * directory, a size limit that cuts the copy short, a concurrent writer, a damaged book, and
 * unfinished copies left by killed exits, with or without another holder of the directory lock.
 */
#include "BookDump.h"
#include "FileContents.h"
#include "FileSizeLimit.h"
#include "FixedClock.h"
#include "TempHome.h"
#include "TestBook.h"
#include "app/Settings.h"
#include "platform/DirectoryLock.h"
#include "store/BookBackups.h"
#include "store/BookSnapshot.h"
#include "store/ExitBackup.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace {

// Default exit moment; a copy made then is named 2012年5月6日21时3分7秒.mdb.
const QDateTime Evening(QDate(2012, 5, 6), QTime(21, 3, 7));

// A book in a temporary home and the backup of the program's exit at chosen moments.
struct Fixture
{
    TempHome home;
    FixedClock clock{Evening};
    TestBook book{home.dataDir()};
    QStringList problems; // what the exits had to tell

    // The trailing slash lets a file name be appended directly.
    QString backupDir() const { return home.dataDir() + QStringLiteral("/Bak/"); }
    Settings settings() { return book.app().settings(); }
    // Every file of the backup directory but the index of their books.
    QStringList backups() const
    {
        // Hidden files are listed too, so leftover temporary files would show up; names come
        // sorted by name, which the expected lists rely on.
        QStringList files = QDir(backupDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        files.removeOne(BookBackups::IndexFileName);
        return files;
    }

    // Adds count entries inside one transaction, so all the inserts are committed together.
    void addMany(int count, const QString &note)
    {
        QVERIFY(book.book().connection().execute(QStringLiteral("BEGIN")));
        for (int i = 0; i < count; ++i)
            book.add(EntryKind::Expense, i, Evening, note);
        QVERIFY(book.book().connection().execute(QStringLiteral("COMMIT")));
    }

    ExitBackup::Outcome exitAt(const QDateTime &moment)
    {
        // The clock is set first, since the copy's name and the recorded day both come from it.
        clock.set(moment);
        book.book().closeForExit();
        const ExitBackup::Outcome outcome =
            ExitBackup(settings(), backupDir()).run(book.path(), QFileInfo(book.path()).fileName());
        // Only non-empty problems are kept, so an empty list means every exit had nothing to
        // report.
        if (!outcome.problem.isEmpty())
            problems.append(outcome.problem);
        return outcome;
    }
};

} // namespace

class TestExitBackup : public QObject
{
    Q_OBJECT
private slots:
    void copiesOncePerDay();
    void everyExitCopiesWhenNotLimitedToOneADay();
    void pruningCountsWholeDaysFromTheName_data();
    void pruningCountsWholeDaysFromTheName();
    void failedCopyIsTriedAgainAtTheNextExit();
    void copyCutByAFullDiskIsNotKept();
    void copyIsWholeWhileAnotherProgramWrites();
    void damagedBookKeepsItsOldCopies();
    void unfinishedCopiesAreRemovedUnlessBeingWritten();
};

void TestExitBackup::copiesOncePerDay()
{
    Fixture f;
    f.book.add(EntryKind::Expense, 3, Evening, QStringLiteral("早饭"));
    const QStringList firstContent = bookDump(f.book.path());

    // The first exit of a day makes a copy whose name spells out the year, month, day, hour,
    // minute and second of the clock.
    QCOMPARE(f.exitAt(Evening).copy, ExitBackup::Copy::Made);
    QCOMPARE(f.backups(), QStringList{QStringLiteral("2012年5月6日21时3分7秒.mdb")});
    QCOMPARE(bookDump(f.backupDir() + QStringLiteral("2012年5月6日21时3分7秒.mdb")), firstContent);
    // 上次备份日期 holds the day of the last copy, and it is what makes later exits on that day skip.
    QCOMPARE(f.settings().read(QStringLiteral("上次备份日期")), QStringLiteral("2012年5月6日"));

    // The exit closed the book; another program changes it before the next start.
    QVERIFY(addEntryFromOutside(f.book.path(), 12.5));
    // Same day, later time: no copy is made, even though the book changed since the last one.
    QCOMPARE(f.exitAt(QDateTime(QDate(2012, 5, 6), QTime(23, 59, 0))).copy, ExitBackup::Copy::NotNeeded);
    QCOMPARE(f.backups().size(), 1);

    // The next day brings a new copy; its zero seconds are left out of the name, giving 9时5分.
    f.exitAt(QDateTime(QDate(2012, 5, 7), QTime(9, 5, 0)));
    QCOMPARE(f.backups(),
             (QStringList{QStringLiteral("2012年5月6日21时3分7秒.mdb"), QStringLiteral("2012年5月7日9时5分.mdb")}));
    QCOMPARE(bookDump(f.backupDir() + QStringLiteral("2012年5月7日9时5分.mdb")), bookDump(f.book.path()));
    QVERIFY(bookDump(f.book.path()) != firstContent);
    QCOMPARE(f.settings().read(QStringLiteral("上次备份日期")), QStringLiteral("2012年5月7日"));
    // Each copy is noted with the book it was made from.
    QFile index(f.backupDir() + BookBackups::IndexFileName);
    QVERIFY(index.open(QIODevice::ReadOnly));
    // One line per copy, in the order the copies were made: the copy's name and the book's file
    // name, separated by a tab.
    QCOMPARE(QString::fromUtf8(index.readAll()),
             QStringLiteral("2012年5月6日21时3分7秒.mdb\thome.mdb\n2012年5月7日9时5分.mdb\thome.mdb\n"));
    QVERIFY(f.problems.isEmpty());
}

void TestExitBackup::everyExitCopiesWhenNotLimitedToOneADay()
{
    Fixture f;
    // Setting 每天只备份一次 to 假 lifts the one-copy-a-day limit.
    f.settings().write(QStringLiteral("每天只备份一次"), QStringLiteral("假"));
    // At midnight every time part is zero, so the name carries only the date: 2012年5月6日.mdb.
    const QDateTime midnight(QDate(2012, 5, 6), QTime(0, 0));
    f.exitAt(midnight);
    const QStringList earlier = bookDump(f.backupDir() + QStringLiteral("2012年5月6日.mdb"));
    QVERIFY(addEntryFromOutside(f.book.path(), 100));
    // Two exits within one second: the later copy replaces the earlier one.
    f.exitAt(midnight);
    QCOMPARE(f.backups(), QStringList{QStringLiteral("2012年5月6日.mdb")});
    QCOMPARE(bookDump(f.backupDir() + QStringLiteral("2012年5月6日.mdb")), bookDump(f.book.path()));
    QVERIFY(bookDump(f.backupDir() + QStringLiteral("2012年5月6日.mdb")) != earlier);

    // One hour later only the nonzero hour is added, giving 2012年5月6日1时.mdb.
    f.exitAt(midnight.addSecs(3600));
    QCOMPARE(f.backups(), (QStringList{QStringLiteral("2012年5月6日.mdb"), QStringLiteral("2012年5月6日1时.mdb")}));
    QVERIFY(f.problems.isEmpty());
}

void TestExitBackup::pruningCountsWholeDaysFromTheName_data()
{
    QTest::addColumn<QDateTime>("exit");
    QTest::addColumn<bool>("kept");
    // The copy is dated 10:00 on 1 May, so 9:59:59 on 9 May is one second short of 8 days and it
    // stays; at 10:00:00 it is exactly 8 days old and goes.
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
    // Names that are not a date followed by .mdb are never pruned, whatever their age: a plain
    // name, a name without a date, and a dated name with another extension.
    const QStringList foreign = {QStringLiteral("旧账.mdb"), QStringLiteral("X.MDB"),
                                 QStringLiteral("2012年4月1日.mdb.bak")};
    QVERIFY(writeFile(f.backupDir() + copy, "old copy"));
    // This dated copy ends in upper-case MDB and is older than any exit tested, so it is pruned in
    // every row: the case of the extension does not protect it.
    QVERIFY(writeFile(f.backupDir() + QStringLiteral("2012年4月1日.MDB"), "old copy"));
    for (const QString &name : foreign)
        QVERIFY(writeFile(f.backupDir() + name, "old copy"));

    f.exitAt(exit);
    QStringList expected = foreign;
    if (kept)
        expected.append(copy);
    expected.sort();
    QCOMPARE(f.backups(), expected);
    // With automatic backup off, no day is recorded either.
    QVERIFY(f.settings().read(QStringLiteral("上次备份日期")).isEmpty());
    QVERIFY(f.problems.isEmpty());
}

void TestExitBackup::failedCopyIsTriedAgainAtTheNextExit()
{
    Fixture f;
    const QString blocked = f.home.dataDir() + QStringLiteral("/Bak");
    // A plain file at the backup directory's path keeps the directory from being made, so the copy
    // fails.
    QVERIFY(writeFile(blocked, "a file where the backup directory belongs"));
    QCOMPARE(f.exitAt(Evening).copy, ExitBackup::Copy::Failed);
    QCOMPARE(f.problems.size(), 1);
    // The problem text is 退出时的备份没有完成: followed by the blocked path.
    QVERIFY(f.problems.first().startsWith(QStringLiteral("退出时的备份没有完成: ") + blocked));
    f.problems.clear();
    // The blocking file is left in place and no day is recorded, so the next exit tries again.
    QVERIFY(QFileInfo(blocked).isFile());
    QVERIFY(f.settings().read(QStringLiteral("上次备份日期")).isEmpty());

    QVERIFY(QFile::remove(blocked));
    // One minute later, with the path now free, the copy is made as 21时4分7秒.
    f.exitAt(Evening.addSecs(60));
    QCOMPARE(f.backups(), QStringList{QStringLiteral("2012年5月6日21时4分7秒.mdb")});
    QCOMPARE(f.settings().read(QStringLiteral("上次备份日期")), QStringLiteral("2012年5月6日"));
    QVERIFY(f.problems.isEmpty());
}

void TestExitBackup::copyCutByAFullDiskIsNotKept()
{
    Fixture f;
    // 300 entries with 200-character notes make the book larger than 64 KiB, so half its size is a
    // limit the copy reaches before it ends.
    f.addMany(300, QString(200, u'备'));
    f.settings().write(QStringLiteral("每天只备份一次"), QStringLiteral("假"));
    const qint64 bookSize = QFileInfo(f.book.path()).size();
    QVERIFY(bookSize > 64 * 1024);
    {
        // Only this first exit runs under the limit of half the book's size; the retry below runs
        // outside the block.
        FileSizeLimit fullDisk(rlim_t(bookSize / 2));
        f.exitAt(Evening);
    }
    QCOMPARE(f.problems.size(), 1);
    // Neither the cut copy nor its temporary file stays, and the day is not counted as backed up.
    QCOMPARE(f.backups(), QStringList());
    QVERIFY(f.settings().read(QStringLiteral("上次备份日期")).isEmpty());

    f.exitAt(Evening.addSecs(1));
    QCOMPARE(f.backups(), QStringList{QStringLiteral("2012年5月6日21时3分8秒.mdb")});
    // The retry one second later gives a whole copy that passes the quick check.
    QVERIFY(BookSnapshot::passesQuickCheck(f.backupDir() + f.backups().first()));
}

void TestExitBackup::copyIsWholeWhileAnotherProgramWrites()
{
    Fixture f;
    f.settings().write(QStringLiteral("每天只备份一次"), QStringLiteral("假"));
    // Many large entries, so each copy takes a while and overlaps the writer's additions.
    f.addMany(20000, QString(200, u'记'));

    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    // Adds entries through a separate connection until stopped, counting only the additions that
    // succeed; a false result is simply tried again.
    std::thread writer([&] {
        while (!stop) {
            if (addEntryFromOutside(f.book.path(), 1, QString(100, u'写')))
                ++written;
        }
    });
    for (int round = 0; round < 5; ++round)
        f.exitAt(Evening.addSecs(round));
    stop = true;
    writer.join();
    QVERIFY(written > 0);

    QCOMPARE(f.backups().size(), 5);
    for (const QString &name : f.backups()) {
        const QString copy = f.backupDir() + name;
        QVERIFY2(BookSnapshot::passesQuickCheck(copy), qPrintable(name));
        // Entries are only ever appended, so a consistent copy holds numbers 1..n without a gap.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "select count(*), max(我的编号) from home_sz", -1, &statement, nullptr);
        QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
        // The 20000 entries added before the writer started must be in every copy.
        QVERIFY(sqlite3_column_int(statement, 0) >= 20000);
        QCOMPARE(sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1));
        sqlite3_finalize(statement);
        sqlite3_close_v2(db);
    }
}

void TestExitBackup::damagedBookKeepsItsOldCopies()
{
    Fixture f;
    f.exitAt(Evening);
    const QString good = QStringLiteral("2012年5月6日21时3分7秒.mdb");
    QCOMPARE(f.backups().first(), good);

    // Damaged while the program was closed; many days later it is closed again.
    QFile book(f.book.path());
    // Overwrites the book with 8000 bytes of text, so it is no longer a database.
    QVERIFY(book.open(QIODevice::WriteOnly | QIODevice::Truncate));
    book.write(QByteArray("damaged ").repeated(1000));
    book.close();
    // Thirty days later the good copy is well past the eight-day age at which dated copies are
    // pruned, yet it must remain.
    f.exitAt(Evening.addDays(30));
    // The damaged book gives no copy, and the good copy, however old, is what a restore needs.
    // The damage has been told already.
    QVERIFY(f.backups().contains(good));
    QCOMPARE(f.backups().filter(QStringLiteral(".mdb")).size(), 1);
    QVERIFY(f.problems.isEmpty());
}

void TestExitBackup::unfinishedCopiesAreRemovedUnlessBeingWritten()
{
    Fixture f;
    f.settings().write(QStringLiteral("每天只备份一次"), QStringLiteral("假"));
    // Left by exits that were killed while copying, beside a good copy and a file of the user's.
    const QStringList leftovers = {QStringLiteral("2012年5月5日9时.mdb.part"),
                                   QStringLiteral("2012年5月5日9时.mdb.part-journal"),
                                   QStringLiteral("2012年5月4日8时.mdb.part-journal")};
    // 说明.part is not the leftover of a dated copy, so it is kept; the 3 May copy is only three
    // days old at the exit and is not pruned.
    const QStringList kept = {QStringLiteral("2012年5月3日.mdb"), QStringLiteral("说明.part")};
    for (const QString &name : leftovers + kept)
        QVERIFY(writeFile(f.backupDir() + name, "old copy"));

    // Another running copy of the program is copying into the directory: nothing of it is touched.
    {
        // A shared lock on the backup directory stands for another program copying into it; while
        // the lock is held, removeUnfinishedCopies deletes nothing.
        const DirectoryLock writing(f.backupDir(), DirectoryLock::Mode::Shared);
        QVERIFY(writing.isHeld());
        BookBackups(f.backupDir()).removeUnfinishedCopies();
        QCOMPARE(f.backups().size(), leftovers.size() + kept.size());
    }
    // Unfinished copies are never offered for a restore.
    const std::optional<BackupCopy> offered =
        BookBackups(f.backupDir()).newestGoodCopyOf(QStringLiteral("home.mdb"), QStringLiteral("家庭主要帐目"));
    QVERIFY(!offered || !offered->path.contains(QStringLiteral(".part")));

    // With no lock held, the exit removes every .part and .part-journal leftover of a dated copy
    // and adds its own copy.
    f.exitAt(Evening);
    QStringList expected = kept + QStringList{QStringLiteral("2012年5月6日21时3分7秒.mdb")};
    expected.sort();
    QCOMPARE(f.backups(), expected);
}

QTEST_GUILESS_MAIN(TestExitBackup)
#include "TestExitBackup.moc"
