/*
 * Checks how a damaged book file is found and offered a restore from its newest good backup. This
 * happens at start, later in the run on a refresh, and when opening a book from the book list.
 * Home prepares a temporary home with a fixed clock and scripted dialogs, a used book, and backups
 * recorded in the backup index. damage corrupts a file by cutting it in half, zeroing the root
 * page of a table, or overwriting every byte at random. Each test scripts the offer's Yes or No
 * and the notice's Ok, runs the program or BookRestore, and compares the dialogs, book contents,
 * kept damaged file and folder listings.
 */
#include "BookDump.h"
#include "FileContents.h"
#include "FixedClock.h"
#include "NamedChild.h"
#include "ScriptedDialogs.h"
#include "StartedProgram.h"
#include "TempHome.h"
#include "TestBook.h"
#include "app/LedgerApp.h"
#include "store/BookBackups.h"
#include "store/BookDatabase.h"
#include "store/BookRestore.h"
#include "store/BookSnapshot.h"
#include "ui/books/BookListWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RecordListModel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <sqlite3.h>

namespace {

using Kind = ScriptedDialogs::Shown::Kind;

// The fixed clock time. The backup names and the suffix of the kept damaged file are all relative
// to this day.
const QDateTime Now(QDate(2026, 12, 13), QTime(9, 30));
// The newest good copy of home.mdb; every restore offer for home.mdb names it unless a newer
// unindexed copy exists.
const QString OfferedCopy = QStringLiteral("2026年12月12日20时15分.mdb");

QTableView *recordList(const MainWindow &window)
{
    return namedChild<QTableView>(&window, QStringLiteral("recordList"));
}

int entryCount(const MainWindow &window)
{
    return qobject_cast<const RecordListModel *>(recordList(window)->model())->entryCount();
}

void refresh(const MainWindow &window)
{
    namedChild<QAction>(&window, QStringLiteral("refreshAction"))->trigger();
}

QStringList filesIn(const QString &dir)
{
    // Hidden files are listed too, so a journal or a dot-file left behind shows up in the
    // comparisons.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Reads the table's root page from sqlite_master with the raw SQLite API, read-only. It gives 0
// when no row is found.
int rootPageOf(const QString &path, const QByteArray &table)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "select rootpage from sqlite_master where name = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, table.constData(), -1, SQLITE_STATIC);
    const int page = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return page;
}

// The ways book files are found damaged: cut short by a full disk or a pulled stick, a page
// wiped, or overwritten by something else entirely.
void damage(const QString &path, const QString &how)
{
    QByteArray bytes = contentOf(path);
    if (how == QLatin1String("truncated")) {
        // Keeps the first half of the bytes, so the 300 long entries make sure the cut falls
        // inside entry data.
        bytes.truncate(bytes.size() / 2);
    } else if (how == QLatin1String("zeroed page")) {
        constexpr int PageSize = 4096;
        const int page = rootPageOf(path, "home_zbname");
        // Page 1 holds the file header and schema, so a root page above it is needed for the
        // damage to hit only the table.
        QVERIFY(page > 1);
        // Pages count from 1, so page p starts at byte (p - 1) * 4096. For example, root page 3
        // covers bytes 8192 to 12287, which are replaced by zeros.
        bytes.replace((page - 1) * PageSize, PageSize, QByteArray(PageSize, '\0'));
    } else {
        // Each byte is replaced by a random value in 0..255, so nothing of the original header
        // survives.
        for (char &byte : bytes)
            byte = char(QRandomGenerator::global()->bounded(256));
    }
    QVERIFY(writeFile(path, bytes));
}

// A home with a used book, home.mdb, and its backups: good copies made on the 10th and the 12th,
// a copy of the 13th that was damaged since, and a newer good copy of another book.
struct Home
{
    Home()
    {
        // atStartLocation writes home.mdb where the program looks at start, so the StartedProgram
        // of each test opens this book.
        std::unique_ptr<TestBook> book = TestBook::atStartLocation();
        // A copy of the located app description. It stays valid after the TestBook is destroyed at
        // the end of the constructor; the files remain on disk.
        app = book->app();
        QDir().mkpath(app.backupDir());
        // Enough entries that half of the file holds only some of them.
        QVERIFY(book->book().connection().execute(QStringLiteral("BEGIN")));
        for (int i = 0; i < 300; ++i)
            book->add(EntryKind::Expense, i + 1, Now.addDays(-30).addSecs(60 * i), QString(40, u'记'));
        QVERIFY(book->book().connection().execute(QStringLiteral("COMMIT")));
        makeCopy(book->path(), QStringLiteral("2026年12月10日21时3分7秒.mdb"), QStringLiteral("home.mdb"));
        book->add(EntryKind::Income, 3500, Now.addDays(-2), QStringLiteral("工资"));
        // The offered copy holds the 300 expenses and the income, but not the expense added next.
        // Its dump is the expected content after a restore.
        makeCopy(book->path(), OfferedCopy, QStringLiteral("home.mdb"));
        offered = bookDump(app.backupDir() + OfferedCopy);
        book->add(EntryKind::Expense, 12.5, Now.addDays(-1), QStringLiteral("午饭"));
        makeCopy(book->path(), QStringLiteral("2026年12月13日8时.mdb"), QStringLiteral("home.mdb"));
        // The newest copy of home.mdb is damaged, so a restore must pass over it and fall back to
        // OfferedCopy.
        damage(app.backupDir() + QStringLiteral("2026年12月13日8时.mdb"), QStringLiteral("random bytes"));

        // A second book in the same data folder. Its copy is newer than all of home.mdb's, so a
        // wrong match by time alone would pick it.
        TestBook other(app.dataDir, QStringLiteral("旅行.mdb"));
        makeCopy(other.path(), QStringLiteral("2026年12月13日9时.mdb"), QStringLiteral("旅行.mdb"));
        // The backup listing before any test step, for checking that restores neither add nor
        // remove copies.
        backupsBefore = filesIn(app.backupDir());
    }

    void makeCopy(const QString &book, const QString &name, const QString &bookFileName) const
    {
        QVERIFY(BookSnapshot::copy(book, app.backupDir() + name));
        // Records in the backup index which book file the copy belongs to; copies are matched to
        // books through this index.
        QVERIFY(BookBackups(app.backupDir()).record(name, bookFileName));
    }

    QString path() const { return app.pathInBookDir(QStringLiteral("home.mdb")); }
    // The name the damaged home.mdb is kept under after a restore, suffixed with the fixed clock's
    // date.
    QString kept() const { return path() + QStringLiteral(".damaged-2026-12-13"); }

    TempHome home;
    FixedClock clock{Now};
    ScriptedDialogs dialogs;
    LedgerApp app;
    QStringList offered;
    QStringList backupsBefore;
};

} // namespace

class TestDamagedBooks : public QObject
{
    Q_OBJECT
private slots:
    void startOffersTheNewestGoodCopy_data();
    void startOffersTheNewestGoodCopy();
    void decliningChangesNothing();
    void withoutAGoodCopyTheDamageIsOnlyTold();
    void damageFoundLaterInTheRunIsOffered();
    void switchingToADamagedBookOffersItsCopy();
    void copiesOfOtherBooksAreNeverOffered();
    void restoreKeepsTheJournalWithTheDamagedFile_data();
    void restoreKeepsTheJournalWithTheDamagedFile();
};

void TestDamagedBooks::startOffersTheNewestGoodCopy_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("truncated") << QStringLiteral("truncated");
    QTest::newRow("zeroed page") << QStringLiteral("zeroed page");
    QTest::newRow("random bytes") << QStringLiteral("random bytes");
}

void TestDamagedBooks::startOffersTheNewestGoodCopy()
{
    QFETCH(QString, how);
    Home home;
    damage(home.path(), how);
    const QByteArray damaged = contentOf(home.path());
    // Yes answers the offer and Ok answers the notice that follows, in that order.
    home.dialogs.answerYes();
    home.dialogs.answerOk();

    StartedProgram run;
    // Damage that only the entries show is offered once the start is over.
    QTRY_VERIFY(!home.dialogs.shown().isEmpty());
    const ScriptedDialogs::Shown offer = home.dialogs.shown().first();
    QCOMPARE(offer.title, QStringLiteral("询问"));
    QCOMPARE(offer.icon, Dialogs::Icon::Question);
    QCOMPARE(offer.buttons, Dialogs::Buttons::YesNo);
    QVERIFY2(offer.text.startsWith(QStringLiteral("账本文件已损坏或不是本软件的账本: ") + home.path()),
             qPrintable(offer.text));
    QVERIFY2(offer.text.endsWith(QStringLiteral("\n\n是否用 2026年12月12日20时15分 的备份恢复?")),
             qPrintable(offer.text));

    QTRY_COMPARE(home.dialogs.shown().size(), 2);
    QCOMPARE(home.dialogs.last().title, QStringLiteral("提示"));
    QCOMPARE(home.dialogs.last().text,
             QStringLiteral("账本 %1 已用 2026年12月12日20时15分 的备份恢复。\n损坏的文件保存为 %2")
                 .arg(home.path(), home.kept()));
    // The damaged bytes are moved aside unchanged, not overwritten.
    QCOMPARE(contentOf(home.kept()), damaged);
    QCOMPARE(bookDump(home.path()), home.offered);
    QVERIFY(BookSnapshot::passesQuickCheck(home.path()));
    // The backup folder keeps the same file names, so the copy used is not consumed and no new
    // copy appears.
    QCOMPARE(filesIn(home.app.backupDir()), home.backupsBefore);
    QCOMPARE(entryCount(run.window), 100);
    QVERIFY(run.window.windowTitle().endsWith(QStringLiteral(" - [家庭主要帐目]")));
    QCOMPARE(home.dialogs.unexpected(), 0);
}

void TestDamagedBooks::decliningChangesNothing()
{
    Home home;
    damage(home.path(), QStringLiteral("random bytes"));
    const QByteArray damaged = contentOf(home.path());
    const QStringList booksBefore = filesIn(home.home.bookDir());
    home.dialogs.answerNo();

    StartedProgram run;
    // Random bytes are found while starting, so the offer has already been answered when the
    // constructor returns.
    QCOMPARE(home.dialogs.shown().size(), 1);
    QCOMPARE(home.dialogs.last().buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(entryCount(run.window), 0);
    // Later actions tell the damage as before, without asking again.
    QCoreApplication::processEvents();
    home.dialogs.answerOk();
    // Refreshing reads the book again and meets the damage; only an Ok message is scripted for it.
    refresh(run.window);
    QCOMPARE(home.dialogs.shown().size(), 2);
    QCOMPARE(home.dialogs.last().buttons, Dialogs::Buttons::Ok);
    QVERIFY(home.dialogs.last().text.contains(home.path()));
    // Closing must not write to, replace or move the damaged file either.
    run.window.close();
    QCOMPARE(contentOf(home.path()), damaged);
    QCOMPARE(filesIn(home.home.bookDir()), booksBefore);
    QCOMPARE(filesIn(home.app.backupDir()), home.backupsBefore);
    QCOMPARE(home.dialogs.unexpected(), 0);
}

void TestDamagedBooks::withoutAGoodCopyTheDamageIsOnlyTold()
{
    Home home;
    // With both good copies of home.mdb removed, only its damaged copy and the other book's copy
    // remain, and neither may be offered.
    QVERIFY(QFile::remove(home.app.backupDir() + OfferedCopy));
    QVERIFY(QFile::remove(home.app.backupDir() + QStringLiteral("2026年12月10日21时3分7秒.mdb")));
    damage(home.path(), QStringLiteral("random bytes"));
    const QByteArray damaged = contentOf(home.path());
    home.dialogs.answerOk();

    StartedProgram run;
    QCoreApplication::processEvents();
    QCOMPARE(home.dialogs.shown().size(), 1);
    QCOMPARE(home.dialogs.last().buttons, Dialogs::Buttons::Ok);
    QCOMPARE(home.dialogs.last().icon, Dialogs::Icon::None);
    QVERIFY(home.dialogs.last().text.startsWith(QStringLiteral("账本文件已损坏或不是本软件的账本: ") + home.path()));
    // The text must not carry the restore wording of the offer.
    QVERIFY(!home.dialogs.last().text.contains(QStringLiteral("恢复")));
    QCOMPARE(contentOf(home.path()), damaged);
    // Nothing was moved aside, because no restore took place.
    QVERIFY(!QFile::exists(home.kept()));
}

void TestDamagedBooks::damageFoundLaterInTheRunIsOffered()
{
    Home home;
    StartedProgram run;
    // Before the damage the book opens normally and no dialog is shown.
    QCOMPARE(entryCount(run.window), 100);
    QVERIFY(home.dialogs.shown().isEmpty());

    // Overwritten by something else while the program runs.
    damage(home.path(), QStringLiteral("random bytes"));
    home.dialogs.answerYes();
    home.dialogs.answerOk();
    refresh(run.window);
    // The refresh meets the damage; QTRY waits for the offer and its notice.
    QTRY_COMPARE(home.dialogs.shown().size(), 2);
    QVERIFY(home.dialogs.shown().first().text.endsWith(QStringLiteral("是否用 2026年12月12日20时15分 的备份恢复?")));
    QCOMPARE(bookDump(home.path()), home.offered);
    QVERIFY(QFile::exists(home.kept()));
    QCOMPARE(entryCount(run.window), 100);
    // The newest entry is the copy's last one, not the one of the day after.
    QCOMPARE(recordList(run.window)->model()->index(99, RecordListModel::Income).data().toString(),
             QStringLiteral("3500"));
    QCOMPARE(home.dialogs.unexpected(), 0);
}

void TestDamagedBooks::switchingToADamagedBookOffersItsCopy()
{
    Home home;
    StartedProgram run;
    const QString trip = home.home.bookDir() + QStringLiteral("旅行.mdb");
    // The list is built before the damage, so it lists the trip book as a normal file.
    BookListWindow list(run.book, &run.window);
    QTreeWidget *books = namedChild<QTreeWidget>(&list, QStringLiteral("bookList"));
    const auto rows = books->findItems(QStringLiteral("旅行.mdb"), Qt::MatchExactly, BookListWindow::FileNameColumn);
    QCOMPARE(rows.size(), 1);
    books->setCurrentItem(rows.first());
    // Damaged after it was listed.
    damage(trip, QStringLiteral("random bytes"));
    home.dialogs.answerYes();
    home.dialogs.answerOk();
    // Opening the selected book runs the damage check and the restore synchronously, so both
    // answers are used by the time click returns.
    namedChild<QPushButton>(&list, QStringLiteral("openButton"))->click();

    QCOMPARE(home.dialogs.shown().size(), 2);
    QVERIFY(home.dialogs.shown().first().text.contains(trip));
    QVERIFY(home.dialogs.shown().first().text.endsWith(QStringLiteral("是否用 2026年12月13日9时 的备份恢复?")));
    // The list is accepted because the switch ended on the restored book.
    QCOMPARE(list.result(), int(QDialog::Accepted));
    QCOMPARE(run.book.path(), trip);
    // The trip book gets its own copy from the index, not the newest good copy of home.mdb.
    QCOMPARE(bookDump(trip), bookDump(home.app.backupDir() + QStringLiteral("2026年12月13日9时.mdb")));
    QVERIFY(QFile::exists(trip + QStringLiteral(".damaged-2026-12-13")));
}

void TestDamagedBooks::copiesOfOtherBooksAreNeverOffered()
{
    Home home;
    const QString dir = home.app.backupDir();
    const BookBackups backups(dir);
    // The index gives every copy to its book; the damaged copy of the 13th is passed over.
    QCOMPARE(backups.newestGoodCopyOf(QStringLiteral("home.mdb"), QString())->path, dir + OfferedCopy);
    QCOMPARE(backups.newestGoodCopyOf(QStringLiteral("旅行.mdb"), QString())->label(),
             QStringLiteral("2026年12月13日9时"));
    // A book with no copies gets an empty optional.
    QVERIFY(!backups.newestGoodCopyOf(QStringLiteral("我的账目1.mdb"), QString()));

    // A copy the index does not know (made by an older version) goes by the name in its header.
    QVERIFY(BookSnapshot::copy(home.path(), dir + QStringLiteral("2026年12月13日9时5分.mdb")));
    const std::optional<BackupCopy> unknown = backups.newestGoodCopyOf(QStringLiteral("home.mdb"),
                                                                       QStringLiteral("家庭主要帐目"));
    QCOMPARE(unknown->label(), QStringLiteral("2026年12月13日9时5分"));
    // A copy found by its header carries the book name but no file name.
    QVERIFY(unknown->bookFileName.isEmpty());
    QCOMPARE(unknown->bookName, QStringLiteral("家庭主要帐目"));
    // With a different book name the unindexed copy does not match, and the indexed OfferedCopy is
    // chosen again.
    QCOMPARE(backups.newestGoodCopyOf(QStringLiteral("home.mdb"), QStringLiteral("旅行"))->path, dir + OfferedCopy);
    QVERIFY(!backups.newestGoodCopyOf(QStringLiteral("我的账目1.mdb"), QStringLiteral("我的账目1")));

    // At start the damaged book's name is unknown; the offer then names the copy's book.
    damage(home.path(), QStringLiteral("random bytes"));
    // No is scripted, so only the wording of the offer is checked.
    home.dialogs.answerNo();
    StartedProgram run;
    QVERIFY(home.dialogs.shown().first().text.endsWith(
        QStringLiteral("是否用 2026年12月13日9时5分 的备份(账本[家庭主要帐目])恢复?")));
}

void TestDamagedBooks::restoreKeepsTheJournalWithTheDamagedFile_data()
{
    QTest::addColumn<bool>("copyThere");
    QTest::newRow("restored") << true;
    QTest::newRow("copy gone") << false;
}

void TestDamagedBooks::restoreKeepsTheJournalWithTheDamagedFile()
{
    QFETCH(bool, copyThere);
    Home home;
    const QString copy = home.app.backupDir() + OfferedCopy;
    if (!copyThere)
        QVERIFY(QFile::remove(copy));
    damage(home.path(), QStringLiteral("zeroed page"));
    const QByteArray damaged = contentOf(home.path());
    // A journal left beside the damaged book belongs to it; played into the copy, it would
    // damage the copy too.
    const QByteArray journal = QByteArray("journal of the damaged book ").repeated(100);
    // The journal sits beside the book under the book's name plus -journal.
    QVERIFY(writeFile(home.path() + QStringLiteral("-journal"), journal));
    // Yesterday's damaged file is there already; its name is not reused.
    QVERIFY(writeFile(home.kept(), "earlier"));

    // Restores directly, without the program, giving the fixed clock's day for the kept name.
    const RestoreResult result = BookRestore::restore(home.path(), copy, Now.date());
    QCOMPARE(result.ok, copyThere);
    if (copyThere) {
        // The dated name is already taken, so the restore appends -2 to it.
        QCOMPARE(result.keptDamaged, home.kept() + QStringLiteral("-2"));
        QCOMPARE(contentOf(result.keptDamaged), damaged);
        // The journal moves with the damaged file, under the kept name plus -journal, and none is
        // left beside the restored book.
        QCOMPARE(contentOf(result.keptDamaged + QStringLiteral("-journal")), journal);
        QVERIFY(!QFile::exists(home.path() + QStringLiteral("-journal")));
        QCOMPARE(bookDump(home.path()), home.offered);
    } else {
        // A missing copy fails before anything moves. The text names the copy, and the book and
        // its journal stay as they were.
        QVERIFY(result.text().contains(copy));
        QCOMPARE(contentOf(home.path()), damaged);
        QCOMPARE(contentOf(home.path() + QStringLiteral("-journal")), journal);
        // Only the files the test set up are left in the book folder; no half-made copy or kept
        // file appears.
        QCOMPARE(filesIn(home.home.bookDir()),
                 (QStringList{QStringLiteral("home.mdb"), QStringLiteral("home.mdb-journal"),
                              QStringLiteral("home.mdb.damaged-2026-12-13"), QStringLiteral("旅行.mdb")}));
    }
    // In both cases the earlier kept file is left untouched.
    QCOMPARE(contentOf(home.kept()), QByteArray("earlier"));
}

QTEST_MAIN(TestDamagedBooks)
#include "TestDamagedBooks.moc"
