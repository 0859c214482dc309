/*
 * Checks how book files are brought up to the current schema version and what happens when that
 * cannot be done. The helpers open a file read-only to read its user_version, test for a table or
 * list its schema, and changeBook runs statements on a file outside the program.
 * writeUnnumberedBook starts from the template and then sets user_version back to 0, optionally
 * dropping the bill tables, to stand in for an older file. Home wires a TempHome, LedgerApp,
 * BookDatabase and ScriptedDialogs together, so a book opens through the program's own path and
 * each message box is recorded and answered by script. The tests compare versions, schemas, dialog
 * texts and raw file bytes from before and after each attempt.
 */
#include "FileContents.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"
#include "db/DbConnection.h"
#include "db/Transaction.h"
#include "store/BookBackups.h"
#include "store/BookPeek.h"
#include "store/BookSchema.h"
#include "store/BookTemplate.h"
#include "store/BookUpgrade.h"

#include <QDir>
#include <QTest>

#include <optional>

namespace {

// Purpose text of the first numbered step; the failure message is expected to quote it as the
// purpose of step 1.
const QString BillStep = QStringLiteral("添加账单导入的来源表和备注规则表");

// Returns a null QVariant when the file does not open or the query gives no row, so versionIn then
// reads 0 and hasTable reads false.
QVariant valueIn(const QString &path, const QString &sql)
{
    DbConnection db;
    // A failed open shows nothing and is seen only as the null result.
    db.setReportErrors(false);
    if (!db.open(path, DbConnection::Access::ReadOnly))
        return QVariant();
    SqlStatement statement = db.prepare(sql);
    return statement.next() ? statement.value(0) : QVariant();
}

// The tests expect this to equal the number of steps applied: a file at 1 that runs steps two and
// three of three ends at 3.
int versionIn(const QString &path)
{
    return valueIn(path, QStringLiteral("PRAGMA user_version")).toInt();
}

// The name is pasted into the SQL text with arg, so it is only used with the fixed table names of
// these tests.
bool hasTable(const QString &path, const QString &table)
{
    return valueIn(path,
                   QStringLiteral("select count(*) from sqlite_master where type='table' and name='%1'").arg(table))
               .toInt()
        == 1;
}

// Every table and index with the statement that made it.
QStringList schemaOf(const QString &path)
{
    DbConnection db;
    db.open(path, DbConnection::Access::ReadOnly);
    // Sorting by name makes the list independent of the order the objects were created in, so an
    // upgraded file and a fresh one compare equal. sqlite_sequence is SQLite's own bookkeeping
    // table for AUTOINCREMENT and holds no schema of the book.
    SqlStatement statement = db.prepare(QStringLiteral(
        "select type || ' ' || name || ': ' || sql from sqlite_master where name <> 'sqlite_sequence' order by name"));
    QStringList rows;
    while (statement.next())
        rows.append(statement.text(0));
    return rows;
}

// Runs statements on a book file outside the program.
void changeBook(const QString &path, const QStringList &statements)
{
    DbConnection db;
    // QVERIFY returns only from this helper on failure; QtTest still records the failure, and the
    // calling test carries on.
    QVERIFY(db.open(path));
    for (const QString &statement : statements)
        QVERIFY2(db.execute(statement), qPrintable(statement));
}

// A book as versions before the numbered steps left it: the nine tables, with the bill import's
// tables when such a version had opened it, and no version.
void writeUnnumberedBook(const QString &path, bool withBillTables)
{
    // The template is written at the current version with every table. Setting user_version to 0
    // makes the numbered steps run again when the file is opened.
    QVERIFY(BookTemplate::writeTo(path));
    QStringList statements = {QStringLiteral("PRAGMA user_version = 0")};
    if (!withBillTables)
        statements += {QStringLiteral("drop table home_bill_origins"), QStringLiteral("drop table home_bill_rules")};
    changeBook(path, statements);
}

// The program's book in a temporary home, opened as the program opens its current book.
struct Home
{
    // Declaration order matters: members are built top to bottom, and book is built from a
    // reference to app, so app must come first.
    TempHome home;
    LedgerApp app;
    BookDatabase book{app};
    ScriptedDialogs dialogs;

    Home()
    {
        // dataDir is set before anything asks for bookDir, and the folder has to exist before
        // setFile names home.mdb inside it.
        app.dataDir = home.dataDir();
        QDir().mkpath(app.bookDir());
        book.setFile(QStringLiteral("home.mdb"));
    }
    QString path() const { return book.path(); }
};

} // namespace

class TestBookUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void newBookHasEveryStep();
    void olderBookGainsTheTablesWhenOpened_data();
    void olderBookGainsTheTablesWhenOpened();
    void onlyTheMissingStepsRunInOrderOnce();
    void failedStepLeavesTheBookAsItWas();
    void bookThatCannotBeBroughtUpToDateSaysWhy_data();
    void bookThatCannotBeBroughtUpToDateSaysWhy();
    void newerBookIsRefusedAndNeverChanged();
    void readOnlyBookOpensAsItIs();
    void restoredOlderCopyGainsTheSteps();
};

// A new book already records the latest version and holds both bill tables, so opening it has no
// step to run.
void TestBookUpgrade::newBookHasEveryStep()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/new.mdb");
    QVERIFY(BookTemplate::writeTo(path));
    QCOMPARE(versionIn(path), BookSchema::currentVersion());
    QVERIFY(hasTable(path, QStringLiteral("home_bill_origins")));
    QVERIFY(hasTable(path, QStringLiteral("home_bill_rules")));
}

// The two kinds of older file: one with only the nine tables, and one where a version without step
// numbers had already made the bill tables.
void TestBookUpgrade::olderBookGainsTheTablesWhenOpened_data()
{
    QTest::addColumn<bool>("withBillTables");
    QTest::newRow("nine tables") << false;
    QTest::newRow("bill tables made without a version") << true;
}

void TestBookUpgrade::olderBookGainsTheTablesWhenOpened()
{
    QFETCH(bool, withBillTables);
    Home home;
    writeUnnumberedBook(home.path(), withBillTables);
    // A rule row placed in the existing table shows whether the upgrade keeps the table's rows or
    // makes the table again.
    if (withBillTables)
        changeBook(
            home.path(),
            {QStringLiteral("insert into home_bill_rules (匹配, 内容, 备注) values ('关键词', '面馆', '午饭')")});

    // readHeader opens the book, and opening is what runs the missing steps. An upgrade that works
    // shows no dialog.
    QVERIFY(home.book.readHeader());
    QCOMPARE(home.dialogs.shown().size(), 0);
    QCOMPARE(versionIn(home.path()), BookSchema::currentVersion());
    // The same tables and indexes as a new book.
    const QString fresh = home.home.path() + QStringLiteral("/fresh.mdb");
    QVERIFY(BookTemplate::writeTo(fresh));
    QCOMPARE(schemaOf(home.path()), schemaOf(fresh));
    // The row count is 1 only when the bill tables were already there, which shows the step leaves
    // existing tables and their rows alone.
    QCOMPARE(valueIn(home.path(), QStringLiteral("select count(*) from home_bill_rules")).toInt(),
             withBillTables ? 1 : 0);
}

void TestBookUpgrade::onlyTheMissingStepsRunInOrderOnce()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/steps.mdb");
    writeUnnumberedBook(path, true);
    // The file is marked as having done step 1 and already holds that step's table, so running
    // step 一 again would fail on the existing log table.
    changeBook(path, {QStringLiteral("create table log (n)"), QStringLiteral("PRAGMA user_version = 1")});
    // Each step pairs a purpose text with its statements. The log table records which statements
    // ran and in what order.
    const QList<BookSchema::SchemaStep> steps = {
        {QStringLiteral("一"), {QStringLiteral("create table log (n)")}},
        {QStringLiteral("二"), {QStringLiteral("insert into log values (2)")}},
        {QStringLiteral("三"),
         {QStringLiteral("insert into log values (3)"), QStringLiteral("insert into log values (4)")}},
    };

    DbConnection book;
    QVERIFY(book.open(path));
    BookUpgradeResult result = BookUpgrade::bringUpToDate(book, steps);
    QCOMPARE(result.outcome, BookUpgradeResult::Outcome::Upgraded);
    QCOMPARE(result.foundVersion, 1);
    QCOMPARE(BookUpgrade::versionOf(book).value_or(-1), 3);
    // The second call finds the version equal to the step count and runs nothing, so the log holds
    // 2,3,4 once rather than twice.
    result = BookUpgrade::bringUpToDate(book, steps);
    QCOMPARE(result.outcome, BookUpgradeResult::Outcome::UpToDate);
    book.close();
    QCOMPARE(valueIn(path, QStringLiteral("select group_concat(n, ',') from (select n from log order by rowid)")),
             QVariant(QStringLiteral("2,3,4")));
}

void TestBookUpgrade::failedStepLeavesTheBookAsItWas()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/failing.mdb");
    writeUnnumberedBook(path, false);
    const QByteArray before = contentOf(path);
    // Step 二 makes table b and then fails on a table that does not exist, after step 一 has already
    // made table a.
    const QList<BookSchema::SchemaStep> steps = {
        {QStringLiteral("一"), {QStringLiteral("create table a (x)")}},
        {QStringLiteral("二"),
         {QStringLiteral("create table b (x)"), QStringLiteral("insert into missing values (1)")}},
    };

    DbConnection book;
    QVERIFY(book.open(path));
    const BookUpgradeResult result = BookUpgrade::bringUpToDate(book, steps);
    QCOMPARE(result.outcome, BookUpgradeResult::Outcome::Failed);
    QVERIFY(!result.opens());
    // failedStep counts from 1, and purpose and engineText come from that step and from the
    // engine's error.
    QCOMPARE(result.failedStep, 2);
    QCOMPARE(result.purpose, QStringLiteral("二"));
    QVERIFY2(result.engineText.contains(QStringLiteral("no such table: missing")), qPrintable(result.engineText));
    QVERIFY(!book.inTransaction());
    book.close();
    // The bytes are unchanged, so table a from step 一 and table b from step 二 were both undone. No
    // rollback journal is left beside the file.
    QCOMPARE(contentOf(path), before);
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
}

void TestBookUpgrade::bookThatCannotBeBroughtUpToDateSaysWhy_data()
{
    // Each row names one obstacle to the first step, and text that the user's message must
    // contain.
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("why");
    // An index of that name stops the step's second table.
    QTest::newRow("index in the way") << QStringLiteral("index")
                                      << QStringLiteral("already an index named home_bill_rules");
    QTest::newRow("another program writes") << QStringLiteral("writer") << QStringLiteral("账本正被其他程序使用");
}

void TestBookUpgrade::bookThatCannotBeBroughtUpToDateSaysWhy()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, why);
    Home home;
    writeUnnumberedBook(home.path(), false);
    DbConnection writer;
    std::optional<Transaction> writing;
    // An index that uses the name home_bill_rules makes the step's create table fail on the name
    // clash.
    if (obstacle == QLatin1String("index")) {
        changeBook(home.path(), {QStringLiteral("create index home_bill_rules on home_sz(我的备注)")});
    } else {
        QVERIFY(writer.open(home.path()));
        // A write transaction held open on a second connection keeps the book locked while the
        // program tries to upgrade it.
        writing.emplace(writer);
        QVERIFY(writing->isActive());
        // The busy timeout is set on the class and applies to every connection. It is shortened so
        // the locked upgrade gives up quickly, and set back right after the failed open.
        DbConnection::setBusyTimeout(50);
    }
    const QByteArray before = contentOf(home.path());

    // Queues the OK answer for the single message the failed open is expected to show.
    home.dialogs.answerOk();
    QVERIFY(!home.book.ensureOpen());
    DbConnection::setBusyTimeout(5000);
    QCOMPARE(home.dialogs.shown().size(), 1);
    const QString text = home.dialogs.last().text;
    QVERIFY2(text.startsWith(QStringLiteral("账本 %1 需要更新为本版本的格式,但第 1 步(%2)没有完成,账本没有改动。")
                                 .arg(home.path(), BillStep)),
             qPrintable(text));
    QVERIFY2(text.contains(why), qPrintable(text));
    // After a failed upgrade the connection is left closed and the file byte for byte as it was.
    QVERIFY(!home.book.connection().isOpen());
    QCOMPARE(contentOf(home.path()), before);

    // Once the way is clear, the next action brings it up to date.
    writing.reset();
    if (obstacle == QLatin1String("index"))
        changeBook(home.path(), {QStringLiteral("drop index home_bill_rules")});
    QVERIFY(home.book.ensureOpen());
    QCOMPARE(versionIn(home.path()), BookSchema::currentVersion());
    // The dialog count is still 1: opening after the obstacle is gone shows no new message.
    QCOMPARE(home.dialogs.shown().size(), 1);
}

void TestBookUpgrade::newerBookIsRefusedAndNeverChanged()
{
    Home home;
    const int newer = BookSchema::currentVersion() + 1;
    QVERIFY(BookTemplate::writeTo(home.path()));
    // Without an index the program would add at every opening.
    changeBook(home.path(),
               {QStringLiteral("drop index home_sz_date"), QStringLiteral("PRAGMA user_version = %1").arg(newer)});
    // The recorded bytes let the test check that neither opening, peeking nor the refused header
    // write changes the file.
    const QByteArray before = contentOf(home.path());
    const QString refusal = QStringLiteral("账本 %1 的格式是第 %2 版,是更新版本的本软件写的;本版本只认识到第 %3 版,"
                                           "不能打开它,也没有改动它。请用新版本的本软件打开这个账本。")
                                .arg(home.path())
                                .arg(newer)
                                .arg(BookSchema::currentVersion());

    home.dialogs.answerOk();
    // A version above currentVersion is refused before any step runs, and the connection is left
    // closed.
    QVERIFY(!home.book.readHeader());
    QCOMPARE(home.dialogs.last().text, refusal);
    QVERIFY(!home.book.connection().isOpen());

    // The book list reads its name, but neither renames it nor changes its password.
    BookPeek peek;
    // BookPeek can still read the name of a newer book, but writeBookHeader refuses it and shows
    // the same refusal again.
    QCOMPARE(peek.peekBookHeader(home.path()).name, BookSchema::DefaultBookName);
    QTest::qWait(1); // the same message is told again in the next action
    home.dialogs.answerOk();
    QVERIFY(!peek.writeBookHeader(home.path(), QStringLiteral("新名字"), QString()));
    QCOMPARE(home.dialogs.last().text, refusal);
    QCOMPARE(home.dialogs.shown().size(), 2);
    QCOMPARE(contentOf(home.path()), before);

    // Nor is a backup copy of it offered in place of a damaged book.
    const QString backups = home.app.backupDir();
    QVERIFY(QDir().mkpath(backups));
    QVERIFY(BookTemplate::writeTo(backups + QStringLiteral("2026年12月12日20时.mdb")));
    QVERIFY(QFile::copy(home.path(), backups + QStringLiteral("2026年12月13日9时.mdb")));
    const std::optional<BackupCopy> offered = BookBackups(backups).newestGoodCopyOf(QStringLiteral("home.mdb"),
                                                                                    QString());
    QVERIFY(offered);
    QCOMPARE(offered->label(), QStringLiteral("2026年12月12日20时"));
}

void TestBookUpgrade::readOnlyBookOpensAsItIs()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/cd.mdb");
    writeUnnumberedBook(path, false);
    const QByteArray before = contentOf(path);
    DbConnection book;
    QVERIFY(book.open(path, DbConnection::Access::ReadOnly));
    QVERIFY(book.isReadOnly());
    // Called with the default steps. A read-only connection gives the ReadOnly outcome, which
    // still counts as opening, and nothing is written.
    const BookUpgradeResult result = BookUpgrade::bringUpToDate(book);
    QCOMPARE(result.outcome, BookUpgradeResult::Outcome::ReadOnly);
    QVERIFY(result.opens());
    book.close();
    QCOMPARE(contentOf(path), before);
}

void TestBookUpgrade::restoredOlderCopyGainsTheSteps()
{
    TempHome home;
    TestBook book(home.dataDir());
    const QString copy = home.path() + QStringLiteral("/2026年12月12日20时.mdb");
    writeUnnumberedBook(copy, false);
    // Restoring from a version-0 copy opens the restored current book and brings it up to date, so
    // it gains the bill tables.
    const RestoreResult restored = book.book().restoreFrom(copy, QDate(2026, 12, 13));
    QVERIFY2(restored.ok, qPrintable(restored.text()));
    QVERIFY(book.book().connection().isOpen());
    QCOMPARE(versionIn(book.path()), BookSchema::currentVersion());
    QVERIFY(hasTable(book.path(), QStringLiteral("home_bill_origins")));
    // The copy itself stays as it was made.
    QCOMPARE(versionIn(copy), 0);
}

QTEST_MAIN(TestBookUpgrade)
#include "TestBookUpgrade.moc"
