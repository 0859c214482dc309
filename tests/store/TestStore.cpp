/*
 * Tests the ledger book store end to end against real SQLite files. Each slot creates its own book
 * in a shared temporary directory and writes through EntryWriter, UsageCounters or a Batch. It
 * then reads columns and counter tables back with plain SQL through TestBook::scalar.
 * ScriptedDialogs records every dialog the store shows: a test calls answerOk before a step that
 * should report an error, then checks shown() and last(). The last two tests open books through
 * LedgerApp and BookDatabase to check how damaged or foreign files are reported.
 */
#include "BookDump.h"
#include "FixedClock.h"
#include "ScriptedDialogs.h"
#include "TestBook.h"
#include "app/AmountRange.h"
#include "db/Transaction.h"
#include "store/BookTemplate.h"
#include "store/EntryWriter.h"
#include "store/UsageCounters.h"
#include "ui/common/BookAccess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixed entry time used by most tests. Its time of day is not midnight, so the checks can tell the
// full timestamp in 我的日期 from 我的时间, which keeps only the day at midnight.
const QDateTime May8 = QDateTime(QDate(2012, 5, 8), QTime(14, 3, 9));

// SHA-256 of a file's whole content, compared before and after opening to show that a damaged book
// was not written to.
QByteArray hashOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Every slot builds its own book under m_dir with a file name no other slot uses, so the cases
// share no data.
class TestStore : public QObject
{
    Q_OBJECT
private slots:
    void templateIsAnEmptyBook();
    void expenseRowAndCounters();
    void incomeAmountsCountAsText();
    void emptyPersonAndNote();
    void notesAreNormalised();
    void quotesPercentAndMarkupStayExact();
    void updateRewritesAndKeepsTheTime();
    void overLongPersonIsRefusedByTheEngine();
    void amountOutOfRangeIsNeverSaved();
    void deletedNumbersAreNotReused();
    void peopleByUse();
    void eventsByUseStopsAtTheLimit();
    void batchCountsAsEntryByEntry();
    void writerJoinsTheCallersTransaction();
    void damagedBookIsReportedAndLeftAlone();
    void foreignDatabaseIsNotABook();

private:
    // Created once for the whole test object and removed with it; the books of all slots live
    // here.
    QTemporaryDir m_dir;
};

void TestStore::templateIsAnEmptyBook()
{
    TestBook book(m_dir.filePath(QStringLiteral("template")));
    QCOMPARE(book.book().name(), QStringLiteral("家庭主要帐目"));
    QCOMPARE(book.book().storedPassword(), QString());
    // A fresh template holds no entries but exactly one row in home_texts.
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_sz")).toInt(), 0);
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_texts")).toInt(), 1);
    // Journal mode delete removes the rollback journal after each transaction, which the -journal
    // check below relies on.
    QCOMPARE(book.scalar(QStringLiteral("select journal_mode from pragma_journal_mode")).toString(),
             QStringLiteral("delete"));
    // A complete SQLite file, no journal left beside it.
    QFile file(book.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first 16 bytes are the SQLite header, whose text begins with "SQLite format 3".
    QVERIFY(file.read(16).startsWith("SQLite format 3"));
    QVERIFY(!QFile::exists(book.path() + QStringLiteral("-journal")));
}

void TestStore::expenseRowAndCounters()
{
    TestBook book(m_dir.filePath(QStringLiteral("expense")));
    // The first entry in an empty book gets number 1.
    const qint64 number = book.add(EntryKind::Expense, 12.5, May8, QStringLiteral("早饭"), QStringLiteral("妈妈"));
    QCOMPARE(number, 1);
    UsageCounters counters(book.book());
    counters.countAmount(EntryKind::Expense, 12.5);
    counters.countEvent(EntryKind::Expense, QStringLiteral("早饭"));
    counters.countPerson(QStringLiteral("妈妈"));
    // Counting the same expense amount a second time raises that row's count to 2 instead of
    // adding a row, as the home_cyjezc checks below show.
    counters.countAmount(EntryKind::Expense, 12.5);

    SqlStatement row = book.book().connection().prepare(QStringLiteral(
        "select 我的日期, 我的支出, 我的收入, 我的备注, 我的操作员, 我的日, 我的月, 我的年, 我的时间 from home_sz"));
    QVERIFY(row.next());
    // 我的日期 keeps the full time with seconds; 我的日, 我的月 and 我的年 are its day, month and year
    // prefixes, and 我的时间 is the same day at midnight in ISO form.
    QCOMPARE(row.text(0), QStringLiteral("2012/05/08 14:03:09"));
    QCOMPARE(row.number(1), 12.5);
    // An expense leaves 我的收入 at 0.
    QCOMPARE(row.number(2), 0.0);
    QCOMPARE(row.text(3), QStringLiteral("早饭"));
    QCOMPARE(row.text(4), QStringLiteral("妈妈"));
    QCOMPARE(row.text(5), QStringLiteral("2012/05/08"));
    QCOMPARE(row.text(6), QStringLiteral("2012/05"));
    QCOMPARE(row.text(7), QStringLiteral("2012"));
    QCOMPARE(row.text(8), QStringLiteral("2012-05-08 00:00:00"));

    QCOMPARE(book.scalar(QStringLiteral("select 金额点击数 from home_cyjezc where 常用金额=12.5")).toInt(), 2);
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_cyjezc")).toInt(), 1);
    QCOMPARE(book.scalar(QStringLiteral("select 支出事件点击数 from home_cyzc where 常用支出事件='早饭'")).toInt(), 1);
    QCOMPARE(book.scalar(QStringLiteral("select 操作员点击数 from home_names where 操作员名字='妈妈'")).toInt(), 1);
}

void TestStore::incomeAmountsCountAsText()
{
    TestBook book(m_dir.filePath(QStringLiteral("income")));
    UsageCounters counters(book.book());
    // 3500 counted twice gives one row with count 2.
    counters.countAmount(EntryKind::Income, 3500);
    counters.countAmount(EntryKind::Income, 3500);
    // Amounts that print the same are the same row.
    counters.countAmount(EntryKind::Income, 0.1 + 0.2);
    counters.countAmount(EntryKind::Income, 0.3);
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet both land in the row for 0.3, whose count
    // becomes 2. So the table ends with two rows.
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_cyjesr")).toInt(), 2);
    const QVariant count = book.scalar(QStringLiteral("select 金额点击数 from home_cyjesr where 常用金额=3500"));
    // Income counts are stored and read back as text, so the test checks for the QString type and
    // the string "2".
    QCOMPARE(count.typeId(), QMetaType::QString);
    QCOMPARE(count.toString(), QStringLiteral("2"));
    QCOMPARE(book.scalar(QStringLiteral("select 金额点击数 from home_cyjesr where 常用金额=0.3")).toString(),
             QStringLiteral("2"));
}

void TestStore::emptyPersonAndNote()
{
    TestBook book(m_dir.filePath(QStringLiteral("unknown")));
    // An entry with empty person and note, written through EntryWriter, which also updates the
    // counters.
    EntryWriter(book.book()).add(TypedEntry{EntryKind::Income, 100, May8, QString(), QString()});
    // An empty person is stored as 未知, the value personOrUnknown gives.
    QCOMPARE(book.scalar(QStringLiteral("select 我的操作员 from home_sz")).toString(), QStringLiteral("未知"));
    QCOMPARE(book.scalar(QStringLiteral("select 我的备注 from home_sz")).toString(), QString());
    // The empty note is stored as an empty string, not as NULL.
    QVERIFY(!book.scalar(QStringLiteral("select 我的备注 from home_sz")).isNull());
    // "未知" is counted; an empty note counts no event.
    QCOMPARE(book.scalar(QStringLiteral("select 操作员点击数 from home_names where 操作员名字='未知'")).toInt(), 1);
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_cysr")).toInt(), 0);
    QCOMPARE(personOrUnknown(QString()), QStringLiteral("未知"));
}

void TestStore::notesAreNormalised()
{
    // A CR LF pair becomes a single space, not two, and each slash becomes a space.
    QCOMPARE(normaliseNote(QStringLiteral("a\r\nb/c")), QStringLiteral("a b c"));
    QCOMPARE(normaliseNote(QStringLiteral("早饭\n牛奶/面包")), QStringLiteral("早饭 牛奶 面包"));
    // A slash inside markup is replaced too, so a closing tag loses its slash.
    QCOMPARE(normaliseNote(QStringLiteral("<b>礼物</b>")), QStringLiteral("<b>礼物< b>"));

    TestBook book(m_dir.filePath(QStringLiteral("normalised")));
    book.add(EntryKind::Expense, 1, May8, QStringLiteral("a\r\nb/c"));
    // TestBook::add stores the note in its normalised form.
    QCOMPARE(book.scalar(QStringLiteral("select 我的备注 from home_sz")).toString(), QStringLiteral("a b c"));
}

void TestStore::quotesPercentAndMarkupStayExact()
{
    TestBook book(m_dir.filePath(QStringLiteral("quotes")));
    // An apostrophe, a percent sign, markup and a text shaped like a SQL condition must all
    // round-trip exactly. The markup note is already in normalised form, so normalising leaves it
    // unchanged.
    const QStringList notes = {QStringLiteral("小明's书包"), QStringLiteral("打折50%"), QStringLiteral("<b>礼物< b>"),
                               QStringLiteral("x' or '1'='1")};
    QList<qint64> numbers;
    for (const QString &note : notes)
        numbers.append(book.add(EntryKind::Expense, 5, May8, note, note.left(10)));

    // Rewrites the fourth entry with double quotes in the note and an apostrophe in the person.
    QVERIFY(EntryWriter(book.book())
                .modify(numbers[3],
                        {EntryKind::Expense, 6, May8, QStringLiteral("it's \"quoted\""), QStringLiteral("O'Brien")}));
    EntryQueries &entries = book.book().queries();
    for (int i = 0; i < 3; ++i) {
        const auto row = entries.entry(numbers[i]);
        QVERIFY(row);
        QCOMPARE(row->note, notes[i]);
        QCOMPARE(row->expense, 5.0);
    }
    QCOMPARE(entries.entry(numbers[3])->note, QStringLiteral("it's \"quoted\""));
    QCOMPARE(entries.entry(numbers[3])->person, QStringLiteral("O'Brien"));

    UsageCounters counters(book.book());
    counters.countPerson(QStringLiteral("O'Brien"));
    counters.countPerson(QStringLiteral("O'Brien"));
    counters.countPerson(QStringLiteral("%"));
    // O'Brien, counted twice, comes before %, counted once.
    QCOMPARE(counters.peopleByUse(), QStringList({QStringLiteral("O'Brien"), QStringLiteral("%")}));
    // Removing O'Brien removes only that row; % stays with its count.
    QVERIFY(counters.removePerson(QStringLiteral("O'Brien")));
    QCOMPARE(counters.peopleByUse(), QStringList({QStringLiteral("%")}));
}

void TestStore::updateRewritesAndKeepsTheTime()
{
    TestBook book(m_dir.filePath(QStringLiteral("update")));
    const qint64 number = book.add(EntryKind::Expense, 30, May8, QStringLiteral("午饭"), QStringLiteral("爸爸"));
    EntryWriter writer(book.book());
    const QDateTime moved(QDate(2012, 6, 1), QTime(14, 3, 9));
    // Rewrites an expense as an income with another day, amount, note and person but the same time
    // of day.
    QVERIFY(writer.modify(number, {EntryKind::Income, 200, moved, QStringLiteral("奖金"), QStringLiteral("妈妈")}));
    const auto row = book.book().queries().entry(number);
    QVERIFY(row);
    QCOMPARE(row->dateText, QStringLiteral("2012/06/01 14:03:09"));
    QCOMPARE(row->income, 200.0);
    // Switching the kind clears the old expense column to 0.
    QCOMPARE(row->expense, 0.0);
    QCOMPARE(row->note, QStringLiteral("奖金"));
    QCOMPARE(row->person, QStringLiteral("妈妈"));
    // 我的月, 我的日, 我的年 and 我的时间 are recomputed from the new time.
    QCOMPARE(
        book.scalar(QStringLiteral("select 我的月 || '|' || 我的日 || '|' || 我的年 || '|' || 我的时间 from home_sz"))
            .toString(),
        QStringLiteral("2012/06|2012/06/01|2012|2012-06-01 00:00:00"));
    // A number with no entry gives a row whose number is 0.
    QCOMPARE(book.book().queries().entry(number + 100)->number, 0);
    // Rewritten entries are counted again.
    QCOMPARE(book.scalar(QStringLiteral("select 收入事件点击数 from home_cysr where 常用收入事件='奖金'")).toInt(), 1);

    // An entry that is gone is not "saved", and nothing of it is counted.
    ScriptedDialogs dialogs;
    dialogs.answerOk();
    // Modifying an entry that is gone returns false and shows one dialog naming the book's path.
    QVERIFY(!writer.modify(number + 100, {EntryKind::Expense, 1, moved, QStringLiteral("幽灵"), QString()}));
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.last().text, QStringLiteral("要修改的记录已不存在: ") + book.path());
    // The failed modify leaves home_cyzc, the expense events, without a row.
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_cyzc")).toInt(), 0);
}

void TestStore::overLongPersonIsRefusedByTheEngine()
{
    ScriptedDialogs dialogs;
    TestBook book(m_dir.filePath(QStringLiteral("long")));
    // 51 copies of one character; the engine refuses a 我的操作员 longer than 50 with a CHECK
    // constraint.
    const QString name51(51, QChar(u'名'));
    dialogs.answerOk();
    // The refused add returns 0 and shows the engine's message once, with no icon.
    QCOMPARE(book.add(EntryKind::Expense, 1, May8, QStringLiteral("x"), name51), 0);
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.last().icon, Dialogs::Icon::None);
    QVERIFY2(dialogs.last().text.contains(QStringLiteral("CHECK constraint failed")), qPrintable(dialogs.last().text));
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_sz")).toInt(), 0);

    // 50 characters fit, and the people table takes longer names.
    QVERIFY(book.add(EntryKind::Expense, 1, May8, QStringLiteral("x"), name51.left(50)) > 0);
    // The same 51-character name is accepted by home_names and shows no further dialog.
    UsageCounters(book.book()).countPerson(name51);
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_names")).toInt(), 1);
    QCOMPARE(dialogs.shown().size(), 1);
}

void TestStore::amountOutOfRangeIsNeverSaved()
{
    // The last guard behind every way in, for a caller that did not check first.
    ScriptedDialogs dialogs;
    TestBook book(m_dir.filePath(QStringLiteral("range")));
    EntryWriter writer(book.book());
    dialogs.answerOk();
    // A 1e300 expense is refused: add returns 0, and the message starts with AmountRange::refusal
    // for the text "1e+300".
    QCOMPARE(writer.add({EntryKind::Expense, 1e300, May8, QStringLiteral("x"), QStringLiteral("妈妈")}), 0);
    QVERIFY2(dialogs.last().text.startsWith(AmountRange::refusal(QStringLiteral("1e+300"))),
             qPrintable(dialogs.last().text));
    // 999999999999.5 is accepted as an income.
    const qint64 number = writer.add({EntryKind::Income, 999999999999.5, May8, QString(), QString()});
    QVERIFY(number > 0);
    dialogs.answerOk();
    // A modify to -1e12 is refused and leaves the stored row as it was, as the count and the
    // income value show.
    QVERIFY(!writer.modify(number, {EntryKind::Income, -1e12, May8, QString(), QString()}));
    QCOMPARE(dialogs.shown().size(), 2);
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_sz")).toInt(), 1);
    QCOMPARE(book.scalar(QStringLiteral("select 我的收入 from home_sz")).toDouble(), 999999999999.5);
    // The refused expense amount never reached home_cyjezc.
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_cyjezc")).toInt(), 0);
}

void TestStore::deletedNumbersAreNotReused()
{
    TestBook book(m_dir.filePath(QStringLiteral("numbers")));
    // Numbers go 1, 2. After removing 2 the next number is 3, not 2.
    QCOMPARE(book.add(EntryKind::Expense, 1, May8), 1);
    QCOMPARE(book.add(EntryKind::Expense, 2, May8), 2);
    EntryWriter writer(book.book());
    QVERIFY(writer.remove(2));
    QCOMPARE(book.add(EntryKind::Expense, 3, May8), 3);
    QVERIFY(writer.remove(3));
    // With every row removed the next number is still 4, so a number once used is not given again.
    QVERIFY(writer.remove(1));
    QCOMPARE(book.add(EntryKind::Expense, 4, May8), 4);
}

void TestStore::peopleByUse()
{
    TestBook book(m_dir.filePath(QStringLiteral("people")));
    UsageCounters counters(book.book());
    // With no counted people the list is the single default 自己, and no row is written for it.
    QCOMPARE(counters.peopleByUse(), QStringList({QStringLiteral("自己")}));
    QCOMPARE(book.scalar(QStringLiteral("select count(*) from home_names")).toInt(), 0);

    counters.countPerson(QStringLiteral("爸爸"));
    counters.countPerson(QStringLiteral("妈妈"));
    counters.countPerson(QStringLiteral("未知"));
    counters.countPerson(QStringLiteral("妈妈"));
    // Names match without regard to letter case.
    counters.countPerson(QStringLiteral("Mom"));
    counters.countPerson(QStringLiteral("mom"));
    counters.countPerson(QStringLiteral("MOM"));
    // Mom, mom and MOM share one row counted three times; removing it by moM takes the whole row.
    // That leaves 妈妈 at 2 and 爸爸 and 未知 at 1.
    QVERIFY(counters.removePerson(QStringLiteral("moM")));
    // Most used first; equal counts in the order of first use.
    QCOMPARE(counters.peopleByUse(),
             QStringList({QStringLiteral("妈妈"), QStringLiteral("爸爸"), QStringLiteral("未知")}));
}

void TestStore::eventsByUseStopsAtTheLimit()
{
    TestBook book(m_dir.filePath(QStringLiteral("events")));
    UsageCounters counters(book.book());
    // With nothing counted yet, the list is empty.
    QVERIFY(counters.eventsByUse(EntryKind::Expense, 17).isEmpty());
    // Event i is counted i times, so 事件25 leads and the counts fall by one per event.
    for (int i = 1; i <= 25; ++i) {
        for (int uses = 0; uses < i; ++uses)
            counters.countEvent(EntryKind::Income, QStringLiteral("事件%1").arg(i));
    }
    // With limit 17 the list runs from 事件25 down to 事件9, since 25 - 17 + 1 = 9.
    const QStringList top = counters.eventsByUse(EntryKind::Income, 17);
    QCOMPARE(top.size(), 17);
    QCOMPARE(top.first(), QStringLiteral("事件25"));
    QCOMPARE(top.last(), QStringLiteral("事件9"));
    // Without a limit, 20 of the 25 events come back.
    QCOMPARE(counters.eventsByUse(EntryKind::Income).size(), 20);
    // Expense events are a separate list and stay empty.
    QVERIFY(counters.eventsByUse(EntryKind::Expense).isEmpty());
}

void TestStore::batchCountsAsEntryByEntry()
{
    // Values that the counters take as one: letter case of notes and people, amounts printed
    // alike; and an empty note and person.
    const QDateTime when(QDate(2012, 5, 8), QTime(21, 3, 7));
    const QList<TypedEntry> entries = {
        {EntryKind::Expense, 12.5, when, QStringLiteral("Taxi"), QStringLiteral("Mum")},
        {EntryKind::Expense, 0.1 + 0.2, when, QStringLiteral("taxi"), QStringLiteral("mum")},
        {EntryKind::Expense, 0.3, when, QString(), QString()},
        {EntryKind::Income, 12.5, when, QStringLiteral("工资"), QStringLiteral("MUM")},
        {EntryKind::Income, 3500, when, QStringLiteral("工资"), QStringLiteral("爸爸")},
        {EntryKind::Expense, 12.5, when, QStringLiteral("早饭/午饭"), QStringLiteral("爸爸")},
    };
    TestBook oneByOne(m_dir.filePath(QStringLiteral("one-by-one")));
    EntryWriter writer(oneByOne.book());
    for (const TypedEntry &entry : entries)
        QVERIFY(writer.add(entry) > 0);

    TestBook batched(m_dir.filePath(QStringLiteral("batched")));
    EntryWriter batchWriter(batched.book());
    // The batch adds through batchWriter, and nothing is final until commit.
    EntryWriter::Batch batch(batchWriter);
    for (const TypedEntry &entry : entries)
        QVERIFY(batch.add(entry) > 0);
    QVERIFY(batch.commit());

    // The committed batch must leave exactly the same tables as the same entries added one by one.
    QCOMPARE(bookDump(batched.path()), bookDump(oneByOne.path()));
    // Mum, mum and MUM count as one person, found under the spelling Mum with count 3.
    QCOMPARE(batched.scalar(QStringLiteral("select 操作员点击数 from home_names where 操作员名字='Mum'")).toInt(), 3);
}

void TestStore::writerJoinsTheCallersTransaction()
{
    ScriptedDialogs dialogs;
    TestBook book(m_dir.filePath(QStringLiteral("joined")));
    DbConnection &connection = book.book().connection();
    // Too long for 我的操作员, so the second add inside the transaction is refused.
    const QString name51(51, QChar(u'名'));
    {
        // The test owns this transaction, and EntryWriter works inside it.
        Transaction outer(connection);
        EntryWriter writer(book.book());
        QVERIFY(writer.add({EntryKind::Expense, 1, May8, QStringLiteral("早饭"), QStringLiteral("妈妈")}) > 0);
        // A refused entry is taken back alone, with its counters; the caller's transaction goes on.
        dialogs.answerOk();
        QCOMPARE(writer.add({EntryKind::Expense, 2, May8, QStringLiteral("午饭"), name51}), 0);
        // The refusal did not end the caller's transaction.
        QVERIFY(connection.inTransaction());
        QVERIFY(outer.commit());
    }
    {
        // Leaving this scope without commit rolls back the entry and its counters.
        Transaction outer(connection);
        QVERIFY(EntryWriter(book.book()).add({EntryKind::Expense, 3, May8, QStringLiteral("晚饭"), QString()}) > 0);
        // Not committed: nothing of it is kept.
    }
    QVERIFY(!connection.inTransaction());
    // Only 早饭 remains: the refused 午饭 and the uncommitted 晚饭 left no entry, event or person
    // behind.
    QCOMPARE(book.scalar(QStringLiteral("select group_concat(我的备注) from home_sz")).toString(),
             QStringLiteral("早饭"));
    QCOMPARE(book.scalar(QStringLiteral("select group_concat(常用支出事件) from home_cyzc")).toString(),
             QStringLiteral("早饭"));
    QCOMPARE(book.scalar(QStringLiteral("select group_concat(操作员名字) from home_names")).toString(),
             QStringLiteral("妈妈"));
}

void TestStore::damagedBookIsReportedAndLeftAlone()
{
    ScriptedDialogs dialogs;
    // Where the program keeps its books: <data directory>/Data/.
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("Data"))));
    const QString path = m_dir.filePath(QStringLiteral("Data/damaged.mdb"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Plain text repeated many times, so the file is not a SQLite database.
        file.write(QByteArray("this is not a book at all, just some text").repeated(200));
    }
    const QByteArray before = hashOf(path);

    LedgerApp app;
    app.dataDir = QFileInfo(path).absolutePath() + QStringLiteral("/..");
    BookDatabase book(app);
    book.setFile(QFileInfo(path).fileName());
    dialogs.answerOk();
    // Reading the header, the access check and opening all fail on the same file.
    QVERIFY(!book.readHeader());
    QVERIFY(!BookAccess::check(nullptr, book));
    QVERIFY(!book.ensureOpen());
    // Reported once, with the engine's text; the file is untouched.
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY2(dialogs.last().text.contains(QStringLiteral("not a database")), qPrintable(dialogs.last().text));
    QCOMPARE(hashOf(path), before);
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
}

void TestStore::foreignDatabaseIsNotABook()
{
    ScriptedDialogs dialogs;
    // Where the program keeps its books: <data directory>/Data/.
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("Data"))));
    const QString path = m_dir.filePath(QStringLiteral("Data/contacts.mdb"));
    {
        // The connection lives only in this block, so it is gone before the book opens the file.
        DbConnection create;
        QVERIFY(BookTemplate::writeTo(path));
        QVERIFY(create.open(path));
        // Dropping home_zbname from an otherwise valid template leaves a database that is not a
        // book.
        QVERIFY(create.execute(QStringLiteral("drop table home_zbname")));
    }
    LedgerApp app;
    app.dataDir = QFileInfo(path).absolutePath() + QStringLiteral("/..");
    BookDatabase book(app);
    book.setFile(QFileInfo(path).fileName());
    dialogs.answerOk();
    // BookAccess::check refuses it with one dialog that names the missing table.
    QVERIFY(!BookAccess::check(nullptr, book));
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY(dialogs.last().text.contains(QStringLiteral("home_zbname")));
}

// Generates main() to run every slot of TestStore.
QTEST_MAIN(TestStore)
#include "TestStore.moc"
