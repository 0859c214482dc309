#include "EditorBook.h"
#include "FileSizeLimit.h"
#include "app/AmountRange.h"
#include "app/LedgerApp.h"
#include "store/UsageCounters.h"

#include <QTest>

#include <sqlite3.h>

#include <memory>

namespace {

const QColor Blue(0, 136, 255);
const QColor Red(255, 0, 0);

QStringList fieldLabels(const EntryEditor &editor)
{
    return {labelText(editor, "amountLabel"), labelText(editor, "dateLabel"), labelText(editor, "noteLabel"),
            labelText(editor, "personLabel")};
}

QColor amountColour(const EntryEditor &editor)
{
    return amountBox(editor)->palette().color(QPalette::Text);
}

void fillIn(EntryEditor &editor, const QString &amount, const QString &note, const QString &person)
{
    amountBox(editor)->setText(amount);
    noteBox(editor)->setPlainText(note);
    personBox(editor)->setEditText(person);
}

struct StoredRow
{
    QString date;
    double expense = 0;
    double income = 0;
    QString note;
    QString person;
};

StoredRow lastRow(TestBook &book)
{
    const qint64 number = book.scalar(QStringLiteral("select max(我的编号) from home_sz")).toLongLong();
    const std::optional<EntryRow> row = book.book().queries().entry(number);
    if (!row)
        return {};
    return {row->dateText, row->expense, row->income, row->note, row->person};
}

} // namespace

class TestEntryEditor : public QObject
{
    Q_OBJECT
private slots:
    void addsAnExpenseAndAnIncome();
    void modifyKeepsTheTimeOfDayAndCountsAgain();
    void emptyAmountIsRefused();
    void amountFormsAreRead_data();
    void amountFormsAreRead();
    void amountsThatAreNoAmountAreRefused_data();
    void amountsThatAreNoAmountAreRefused();
    void notesAreNormalisedAndOtherwiseExact();
    void keepOpenModeRefreshesTheListOnceOnClose();
    void refusedEntryKeepsTheWindowAndCountsNothing();
    void failedSaveStoresNothingAndKeepsTheWindow_data();
    void failedSaveStoresNothingAndKeepsTheWindow();
    void keyboardSavesMovesOnAndCancels();
    void secondOpeningBringsTheOpenEditorForward();
};

void TestEntryEditor::addsAnExpenseAndAnIncome()
{
    EditorBook f;
    EntryEditor &editor = f.editor;
    editor.openForAdd();
    QVERIFY(editor.isVisible());
    QCOMPARE(editor.windowTitle(), QStringLiteral("添加记录"));
    QVERIFY(expenseButton(editor)->isChecked());
    QCOMPARE(fieldLabels(editor),
             QStringList({QStringLiteral("支出金额"), QStringLiteral("支出日期"), QStringLiteral("支出说明"),
                          QStringLiteral("支出人员")}));
    QCOMPARE(amountColour(editor), Blue);
    QCOMPARE(datePicker(editor)->dateTime(), EditorBook::Now);
    QCOMPARE(personBox(editor)->currentText(), QStringLiteral("自己"));

    fillIn(editor, QStringLiteral("12.5"), QStringLiteral("早饭"), QStringLiteral("妈妈"));
    okButton(editor)->click();
    QVERIFY(!editor.isVisible());
    QCOMPARE(f.changed.count(), 1);
    StoredRow row = lastRow(f.book);
    QCOMPARE(row.date, QStringLiteral("2012/05/08 14:03:09"));
    QCOMPARE(row.expense, 12.5);
    QCOMPARE(row.income, 0.0);
    QCOMPARE(row.note, QStringLiteral("早饭"));
    QCOMPARE(row.person, QStringLiteral("妈妈"));
    QCOMPARE(f.count(QStringLiteral("select 金额点击数 from home_cyjezc where 常用金额=12.5")), 1);
    QCOMPARE(f.count(QStringLiteral("select 支出事件点击数 from home_cyzc where 常用支出事件='早饭'")), 1);
    QCOMPARE(f.count(QStringLiteral("select 操作员点击数 from home_names where 操作员名字='妈妈'")), 1);

    // The next opening starts afresh, with the person just used first.
    editor.openForAdd();
    QCOMPARE(amountBox(editor)->text(), QString());
    QCOMPARE(noteBox(editor)->toPlainText(), QString());
    QCOMPARE(personBox(editor)->currentText(), QStringLiteral("妈妈"));

    incomeButton(editor)->click();
    QCOMPARE(fieldLabels(editor),
             QStringList({QStringLiteral("收入金额"), QStringLiteral("收入日期"), QStringLiteral("收入说明"),
                          QStringLiteral("收入人员")}));
    QCOMPARE(amountColour(editor), Red);
    QCOMPARE(editor.focusWidget(), amountBox(editor));
    QCOMPARE(amountBox(editor)->accessibleName(), QStringLiteral("收入金额"));
    expenseButton(editor)->click();
    QCOMPARE(labelText(editor, "amountLabel"), QStringLiteral("支出金额"));
    QCOMPARE(amountColour(editor), Blue);
    incomeButton(editor)->click();

    fillIn(editor, QStringLiteral("3500"), QStringLiteral("工资"), QString());
    okButton(editor)->click();
    QCOMPARE(f.changed.count(), 2);
    row = lastRow(f.book);
    QCOMPARE(row.income, 3500.0);
    QCOMPARE(row.expense, 0.0);
    QCOMPARE(row.person, QStringLiteral("未知"));
    QCOMPARE(f.book.scalar(QStringLiteral("select 金额点击数 from home_cyjesr where 常用金额=3500")).toString(),
             QStringLiteral("1"));
    QCOMPARE(f.count(QStringLiteral("select 收入事件点击数 from home_cysr where 常用收入事件='工资'")), 1);
    QCOMPARE(f.count(QStringLiteral("select 操作员点击数 from home_names where 操作员名字='未知'")), 1);
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_cyzc")), 1);
    QCOMPARE(f.dialogs.shown().size(), 0);
}

void TestEntryEditor::modifyKeepsTheTimeOfDayAndCountsAgain()
{
    EditorBook f;
    const qint64 number = f.book.add(EntryKind::Income, 3500, EditorBook::Now, QStringLiteral("工资"),
                                     QStringLiteral("爸爸"));
    UsageCounters(f.book.book()).countPerson(QStringLiteral("妈妈"));
    EntryEditor &editor = f.editor;

    editor.openForModify(number);
    QCOMPARE(editor.windowTitle(), QStringLiteral("修改记录"));
    QVERIFY(incomeButton(editor)->isChecked());
    QCOMPARE(labelText(editor, "amountLabel"), QStringLiteral("收入金额"));
    QCOMPARE(labelText(editor, "personLabel"), QStringLiteral("收入人员"));
    QCOMPARE(amountColour(editor), Red);
    QCOMPARE(amountBox(editor)->text(), QStringLiteral("3500"));
    QCOMPARE(noteBox(editor)->toPlainText(), QStringLiteral("工资"));
    QCOMPARE(personBox(editor)->currentText(), QStringLiteral("爸爸"));
    QCOMPARE(datePicker(editor)->dateTime(), EditorBook::Now);

    okButton(editor)->click();
    QVERIFY(!editor.isVisible());
    QCOMPARE(f.changed.count(), 1);
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_sz")), 1);
    StoredRow row = lastRow(f.book);
    QCOMPARE(row.date, QStringLiteral("2012/05/08 14:03:09"));
    QCOMPARE(row.income, 3500.0);
    QCOMPARE(row.note, QStringLiteral("工资"));
    QCOMPARE(row.person, QStringLiteral("爸爸"));
    QCOMPARE(f.book.scalar(QStringLiteral("select 金额点击数 from home_cyjesr where 常用金额=3500")).toString(),
             QStringLiteral("1"));
    QCOMPARE(f.count(QStringLiteral("select 收入事件点击数 from home_cysr where 常用收入事件='工资'")), 1);
    QCOMPARE(f.count(QStringLiteral("select 操作员点击数 from home_names where 操作员名字='爸爸'")), 1);

    // A new day keeps the hidden time of day; the second save counts the values once more.
    editor.openForModify(number);
    datePicker(editor)->setDate(QDate(2012, 6, 1));
    okButton(editor)->click();
    row = lastRow(f.book);
    QCOMPARE(row.date, QStringLiteral("2012/06/01 14:03:09"));
    QCOMPARE(f.book.scalar(QStringLiteral("select 我的月 || ' ' || 我的时间 from home_sz")).toString(),
             QStringLiteral("2012/06 2012-06-01 00:00:00"));
    QCOMPARE(f.book.scalar(QStringLiteral("select 金额点击数 from home_cyjesr where 常用金额=3500")).toString(),
             QStringLiteral("2"));
    QCOMPARE(f.count(QStringLiteral("select 操作员点击数 from home_names where 操作员名字='爸爸'")), 2);

    // An expense reopens as an expense, its amount printed the short way.
    const qint64 expense = f.book.add(EntryKind::Expense, 0.1 + 0.2, EditorBook::Now);
    editor.openForModify(expense);
    QVERIFY(expenseButton(editor)->isChecked());
    QCOMPARE(labelText(editor, "amountLabel"), QStringLiteral("支出金额"));
    QCOMPARE(amountColour(editor), Blue);
    QCOMPARE(amountBox(editor)->text(), QStringLiteral("0.3"));
}

void TestEntryEditor::emptyAmountIsRefused()
{
    EditorBook f;
    f.editor.openForAdd();
    noteBox(f.editor)->setPlainText(QStringLiteral("早饭"));
    noteBox(f.editor)->setFocus();
    f.dialogs.answerOk();
    okButton(f.editor)->click();

    QCOMPARE(f.dialogs.shown().size(), 1);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("提示"));
    QCOMPARE(f.dialogs.last().text, QStringLiteral("金额不能为空"));
    QCOMPARE(f.dialogs.last().icon, Dialogs::Icon::Information);
    QCOMPARE(f.dialogs.last().buttons, Dialogs::Buttons::Ok);
    QVERIFY(f.editor.isVisible());
    QCOMPARE(f.editor.focusWidget(), amountBox(f.editor));
    QCOMPARE(noteBox(f.editor)->toPlainText(), QStringLiteral("早饭"));
    QCOMPARE(f.changed.count(), 0);
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_sz")), 0);
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_names")), 0);
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_cyzc")), 0);
}

void TestEntryEditor::amountFormsAreRead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::newRow("thousands") << QStringLiteral("1,280") << 1280.0;
    QTest::newRow("Chinese comma, yen") << QStringLiteral("￥1，280.5") << 1280.5;
    QTest::newRow("full width") << QStringLiteral("１２．５") << 12.5;
    QTest::newRow("negative") << QStringLiteral("-30") << -30.0;
    QTest::newRow("exponent") << QStringLiteral("1e3") << 1000.0;
    QTest::newRow("largest amount") << QStringLiteral("999999999999.9") << 999999999999.9;
}

void TestEntryEditor::amountFormsAreRead()
{
    QFETCH(QString, typed);
    QFETCH(double, stored);
    EditorBook f;
    f.editor.openForAdd();
    amountBox(f.editor)->setText(typed);
    okButton(f.editor)->click();
    QCOMPARE(f.dialogs.shown().size(), 0);
    QCOMPARE(lastRow(f.book).expense, stored);
    QCOMPARE(f.count(QStringLiteral("select 金额点击数 from home_cyjezc where 常用金额=?"), {stored}), 1);
}

void TestEntryEditor::amountsThatAreNoAmountAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("number, then letters") << QStringLiteral("12abc") << QStringLiteral("金额“12abc”无法识别");
    QTest::newRow("letters") << QStringLiteral("abc") << QStringLiteral("金额“abc”无法识别");
    QTest::newRow("unit") << QStringLiteral("12.5元") << QStringLiteral("金额“12.5元”无法识别");
    QTest::newRow("two points") << QStringLiteral("1..5") << QStringLiteral("金额“1..5”无法识别");
    QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("金额不能为空");
    QTest::newRow("too large for a double") << QStringLiteral("1e309") << AmountRange::refusal(QStringLiteral("1e309"));
    QTest::newRow("the limit") << QStringLiteral("1,000,000,000,000")
                               << AmountRange::refusal(QStringLiteral("1,000,000,000,000"));
    QTest::newRow("negative") << QStringLiteral("-1e300") << AmountRange::refusal(QStringLiteral("-1e300"));
}

void TestEntryEditor::amountsThatAreNoAmountAreRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    EditorBook f;
    f.editor.openForAdd();
    fillIn(f.editor, typed, QStringLiteral("早饭"), QStringLiteral("妈妈"));
    f.dialogs.answerOk();
    okButton(f.editor)->click();

    QCOMPARE(f.dialogs.shown().size(), 1);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("提示"));
    QCOMPARE(f.dialogs.last().text, message);
    QVERIFY(f.editor.isVisible());
    QCOMPARE(amountBox(f.editor)->text(), typed);
    QCOMPARE(noteBox(f.editor)->toPlainText(), QStringLiteral("早饭"));
    QCOMPARE(f.editor.focusWidget(), amountBox(f.editor));
    QCOMPARE(f.changed.count(), 0);
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_sz")), 0);
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_cyjezc")), 0);
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_names")), 0);
}

void TestEntryEditor::notesAreNormalisedAndOtherwiseExact()
{
    EditorBook f;
    const QList<QPair<QString, QString>> notes = {
        {QStringLiteral("早饭\n牛奶/面包"), QStringLiteral("早饭 牛奶 面包")},
        {QStringLiteral("小明's <b>\"礼物\"</b> 打折50%"), QStringLiteral("小明's <b>\"礼物\"< b> 打折50%")},
        {QStringLiteral("x' or '1'='1"), QStringLiteral("x' or '1'='1")},
    };
    for (const auto &[typed, stored] : notes) {
        f.editor.openForAdd();
        amountBox(f.editor)->setText(QStringLiteral("1"));
        noteBox(f.editor)->setPlainText(typed);
        okButton(f.editor)->click();
        QCOMPARE(noteBox(f.editor)->toPlainText(), stored);
        QCOMPARE(lastRow(f.book).note, stored);
        QCOMPARE(f.count(QStringLiteral("select 支出事件点击数 from home_cyzc where 常用支出事件=?"), {stored}), 1);
    }
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_sz")), 3);
}

void TestEntryEditor::keepOpenModeRefreshesTheListOnceOnClose()
{
    EditorBook f;
    f.book.app().settings().writeFlag(Keys::KeepEditorOpen, true);
    EntryEditor &editor = f.editor;
    editor.openForAdd();
    incomeButton(editor)->click();
    datePicker(editor)->setDate(QDate(2012, 5, 1));

    for (const QString &amount : {QStringLiteral("100"), QStringLiteral("200")}) {
        fillIn(editor, amount, QStringLiteral("奖金"), QStringLiteral("妈妈"));
        okButton(editor)->click();
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.windowTitle(), QStringLiteral("添加成功!"));
        QCOMPARE(amountBox(editor)->text(), QString());
        QCOMPARE(noteBox(editor)->toPlainText(), QString());
        QVERIFY(incomeButton(editor)->isChecked());
        QCOMPARE(datePicker(editor)->dateTime(), QDateTime(QDate(2012, 5, 1), EditorBook::Now.time()));
        QCOMPARE(personBox(editor)->currentText(), QStringLiteral("妈妈"));
    }
    QCOMPARE(f.changed.count(), 0);
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_sz where 我的收入 > 0 and 我的日='2012/05/01'")), 2);

    cancelButton(editor)->click();
    QVERIFY(!editor.isVisible());
    QCOMPARE(f.changed.count(), 1);

    // A new opening starts without additions: closing it again refreshes nothing.
    editor.openForAdd();
    QCOMPARE(editor.windowTitle(), QStringLiteral("添加记录"));
    editor.close();
    QCOMPARE(f.changed.count(), 1);

    // Modify mode closes after its save even when additions keep the window open.
    const qint64 number = f.book.scalar(QStringLiteral("select min(我的编号) from home_sz")).toLongLong();
    editor.openForModify(number);
    okButton(editor)->click();
    QVERIFY(!editor.isVisible());
    QCOMPARE(f.changed.count(), 2);
}

void TestEntryEditor::refusedEntryKeepsTheWindowAndCountsNothing()
{
    EditorBook f;
    f.editor.openForAdd();
    const QString longName(51, QChar(u'名'));
    fillIn(f.editor, QStringLiteral("12.5"), QStringLiteral("早饭"), longName);
    f.dialogs.answerOk();
    okButton(f.editor)->click();

    QCOMPARE(f.dialogs.shown().size(), 1);
    QCOMPARE(f.dialogs.last().title, LedgerApp::Title);
    QCOMPARE(f.dialogs.last().icon, Dialogs::Icon::None);
    QVERIFY(f.editor.isVisible());
    QCOMPARE(f.editor.windowTitle(), QStringLiteral("添加记录"));
    QCOMPARE(amountBox(f.editor)->text(), QStringLiteral("12.5"));
    QCOMPARE(personBox(f.editor)->currentText(), longName);
    QCOMPARE(f.changed.count(), 0);
    for (const QString &table : {QStringLiteral("home_sz"), QStringLiteral("home_cyjezc"), QStringLiteral("home_cyzc"),
                                 QStringLiteral("home_names")})
        QCOMPARE(f.count(QStringLiteral("select count(*) from ") + table), 0);

    // Put right, the same window saves.
    personBox(f.editor)->setEditText(longName.left(50));
    okButton(f.editor)->click();
    QVERIFY(!f.editor.isVisible());
    QCOMPARE(f.changed.count(), 1);
    QCOMPARE(lastRow(f.book).person, longName.left(50));
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_names")), 1);
}

namespace {

enum class Fault { CounterRefused, BookHeldByAnotherProgram, DiskFull };

// Another program's connection to the book that holds its write lock while it lives.
struct OtherProgram
{
    explicit OtherProgram(const QString &path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~OtherProgram() { sqlite3_close_v2(db); }
    sqlite3 *db = nullptr;
};

} // namespace

void TestEntryEditor::failedSaveStoresNothingAndKeepsTheWindow_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("a counter refused") << Fault::CounterRefused
                                       << QStringLiteral("内容不符合账本的要求(例如文字过长),没有保存: ");
    QTest::newRow("book held by another program")
        << Fault::BookHeldByAnotherProgram << QStringLiteral("账本正被其他程序使用,请稍后再试: ");
    QTest::newRow("disk full") << Fault::DiskFull << QStringLiteral("记录没有保存: ");
}

void TestEntryEditor::failedSaveStoresNothingAndKeepsTheWindow()
{
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    DbConnection::setBusyTimeout(100);
    EditorBook f;
    f.editor.openForAdd();
    fillIn(f.editor, QStringLiteral("12.5"), QStringLiteral("早饭"), QStringLiteral("妈妈"));
    {
        std::unique_ptr<OtherProgram> other;
        std::unique_ptr<FileSizeLimit> limit;
        if (fault == Fault::CounterRefused) {
            // The entry row is written before the counters: refusing the note's counter shows
            // whether the entry goes back out with it.
            QVERIFY(f.book.book().connection().execute(QStringLiteral(
                "create trigger refuse before insert on home_cyzc begin select raise(abort, 'refused'); end")));
        } else if (fault == Fault::BookHeldByAnotherProgram) {
            other = std::make_unique<OtherProgram>(f.book.path());
        } else {
            limit = std::make_unique<FileSizeLimit>(1024);
        }
        f.dialogs.answerOk();
        okButton(f.editor)->click();
    }
    DbConnection::setBusyTimeout(5000);

    QCOMPARE(f.dialogs.shown().size(), 1);
    QVERIFY2(f.dialogs.last().text.contains(message + f.book.path()), qPrintable(f.dialogs.last().text));
    QVERIFY(f.editor.isVisible());
    QCOMPARE(amountBox(f.editor)->text(), QStringLiteral("12.5"));
    QCOMPARE(noteBox(f.editor)->toPlainText(), QStringLiteral("早饭"));
    QCOMPARE(f.changed.count(), 0);
    for (const QString &table : {QStringLiteral("home_sz"), QStringLiteral("home_cyjezc"), QStringLiteral("home_cyzc"),
                                 QStringLiteral("home_names")})
        QCOMPARE(f.count(QStringLiteral("select count(*) from ") + table), 0);

    // Once the cause is gone, the same window saves what was typed.
    f.book.book().connection().execute(QStringLiteral("drop trigger if exists refuse"));
    QCoreApplication::processEvents();
    okButton(f.editor)->click();
    QVERIFY(!f.editor.isVisible());
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_sz")), 1);
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_cyzc")), 1);
}

void TestEntryEditor::keyboardSavesMovesOnAndCancels()
{
    EditorBook f;
    EntryEditor &editor = f.editor;
    editor.openForAdd();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QCOMPARE(QApplication::focusWidget(), amountBox(editor));

    QTest::keyClicks(amountBox(editor), QStringLiteral("25"));
    QTest::keyClick(amountBox(editor), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), noteBox(editor));
    // A mnemonic clicks its button after the button's short press animation.
    QTest::keyClick(editor.windowHandle(), Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(!editor.isVisible());
    QCOMPARE(lastRow(f.book).expense, 25.0);
    QCOMPARE(f.changed.count(), 1);

    editor.openForAdd();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTest::keyClicks(amountBox(editor), QStringLiteral("7"));
    QTest::keyClick(editor.windowHandle(), Qt::Key_Escape);
    QVERIFY(!editor.isVisible());

    editor.openForAdd();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTest::keyClicks(amountBox(editor), QStringLiteral("8"));
    QTest::keyClick(editor.windowHandle(), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(!editor.isVisible());

    QCOMPARE(f.count(QStringLiteral("select count(*) from home_sz")), 1);
    QCOMPARE(f.changed.count(), 1);
}

void TestEntryEditor::secondOpeningBringsTheOpenEditorForward()
{
    EditorBook f;
    const qint64 number = f.book.add(EntryKind::Expense, 30, EditorBook::Now, QStringLiteral("午饭"));
    f.editor.openForAdd();
    amountBox(f.editor)->setText(QStringLiteral("99"));

    f.editor.openForModify(number);
    QCOMPARE(f.editor.windowTitle(), QStringLiteral("添加记录"));
    QCOMPARE(amountBox(f.editor)->text(), QStringLiteral("99"));

    // Still adding: the save is a second entry, and the first stays as it was.
    okButton(f.editor)->click();
    QCOMPARE(f.count(QStringLiteral("select count(*) from home_sz")), 2);
    QCOMPARE(f.book.book().queries().entry(number)->expense, 30.0);
}

QTEST_MAIN(TestEntryEditor)
#include "TestEntryEditor.moc"
