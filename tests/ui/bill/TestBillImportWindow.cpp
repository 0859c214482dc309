/*
 * Tests for the bill import window opened from the main window's menu. MainWindowFixture supplies
 * a book, scripted dialogs and a fixed clock; writeBill puts a five-line CSV bill in the temporary
 * home, and openedWindow answers the file question with it, triggers the action and waits until
 * reading is over. The tests then work the preview model by column, along with the person box and
 * the import button, and check the book, the rule store and the dialogs that follow.
 */
#include "BillFiles.h"
#include "BookDump.h"
#include "MainWindowFixture.h"
#include "NamedChild.h"
#include "store/BillRuleStore.h"
#include "store/PasswordHash.h"
#include "ui/bill/BillImportWindow.h"
#include "ui/main/RecordListModel.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using BillFiles::Line;

namespace {

const QDateTime Now(QDate(2024, 2, 1), QTime(10, 0));
const QString Done = QStringLiteral("交易成功");

// Column indexes of the preview model used here; column 1 and the columns after 6 are not named,
// and column 9 is read directly for the item text as read from the bill.
enum Column { Check = 0, Kind = 2, Amount = 3, Note = 4, Person = 5, Reason = 6 };

QList<Line> bill()
{
    return {
        {QStringLiteral("2024-01-05 09:03:12"), QStringLiteral("餐饮美食"), QStringLiteral("肯德基"),
         QStringLiteral("<i>汉堡</i>"), QStringLiteral("支出"), QStringLiteral("28.16"), Done, QStringLiteral("2024A")},
        {QStringLiteral("2024-01-06 12:00:00"), QStringLiteral("餐饮美食"), QStringLiteral("面馆"),
         QStringLiteral("牛肉面"), QStringLiteral("支出"), QStringLiteral("20.00"), Done, QStringLiteral("2024B")},
        {QStringLiteral("2024-01-07 08:00:00"), QStringLiteral("投资理财"), QStringLiteral("余额宝"),
         QStringLiteral("转入"), QStringLiteral("不计收支"), QStringLiteral("500.00"), Done, QStringLiteral("2024C")},
        {QStringLiteral("2024-01-08 12:30:00"), QStringLiteral("餐饮美食"), QStringLiteral("面馆"),
         QStringLiteral("牛肉面"), QStringLiteral("支出"), QStringLiteral("22.00"), Done, QStringLiteral("2024D")},
        {QStringLiteral("2024-01-09 12:30:00"), QStringLiteral("餐饮美食"), QStringLiteral("饭店"),
         QStringLiteral("套餐"), QStringLiteral("支出"), QStringLiteral("二十"), Done, QStringLiteral("2024E")},
    };
}

// The preview window the menu item opened, once it has read its file.
BillImportWindow *openedWindow(MainWindowFixture &fixture, const QString &file)
{
    fixture.dialogs.answerFile(file);
    fixture.action("billImportAction")->trigger();
    QPointer<BillImportWindow> window = fixture.window->findChild<BillImportWindow *>();
    // The progress bar goes once the reading is over; a file that gives no bill closes the window.
    const auto readingOver = [&] {
        // A window that has closed makes the QPointer null, and that too counts as reading being
        // over.
        const auto *progress = window ? window->findChild<QProgressBar *>(QStringLiteral("billReadProgress")) : nullptr;
        return !progress || progress->isHidden();
    };
    // qWaitFor keeps the event loop running while it polls, so the reading can finish; a timeout
    // only warns, and the caller's own checks then fail.
    if (!QTest::qWaitFor(readingOver, 10000))
        qWarning("the bill was not read in time");
    return window;
}

QAbstractItemModel *rows(BillImportWindow *window)
{
    return window->findChild<QTableView *>(QStringLiteral("billRowTable"))->model();
}

QString cell(BillImportWindow *window, int row, int column)
{
    return rows(window)->index(row, column).data().toString();
}

bool isChecked(BillImportWindow *window, int row)
{
    return rows(window)->index(row, Check).data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
}

} // namespace

class TestBillImportWindow : public QObject
{
    Q_OBJECT
private slots:
    void previewChooseAndImport();
    void engineErrorKeepsTheWindowAsItWas();
    void unreadableFileIsToldAndNothingShown();
    void accessCheckComesFirst();

private:
    // The CSV goes to a fixed path, so the second import in previewChooseAndImport can open the
    // same file again.
    QString writeBill(const TempHome &home)
    {
        const QString file = home.path() + QStringLiteral("/alipay.csv");
        BillFiles::writeFile(file, BillFiles::alipayCsv(bill()));
        return file;
    }
};

void TestBillImportWindow::previewChooseAndImport()
{
    MainWindowFixture fixture(Now);
    fixture.book().add(EntryKind::Expense, 3, Now.addDays(-1), QStringLiteral("公交"), QStringLiteral("爸爸"));
    // Click counts of 5 and 1 make 爸爸 the first person by use, which the preview then offers as
    // each row's person.
    QVERIFY(fixture.book().book().connection().execute(
        QStringLiteral("insert into home_names (操作员名字, 操作员点击数) values ('自己', 1), ('爸爸', 5)")));
    MainWindow &main = fixture.start();
    QPointer<BillImportWindow> window = openedWindow(fixture, writeBill(fixture.home));
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("导入支付宝/微信账单"));
    QCOMPARE(fixture.dialogs.shown().first().kind, ScriptedDialogs::Shown::Kind::File);

    QAbstractItemModel *model = rows(window);
    QCOMPARE(model->rowCount(), 5);
    QCOMPARE(cell(window, 0, Amount), QStringLiteral("28.16"));
    QCOMPARE(cell(window, 0, Note), QStringLiteral("餐饮"));
    QCOMPARE(cell(window, 0, Person), QStringLiteral("爸爸")); // the first person by use
    // Column 9 holds the item text just as it was read, markup included.
    QCOMPARE(model->index(0, 9).data().toString(), QStringLiteral("<i>汉堡</i>"));
    // Expense rows with a readable amount start checked; the row that counts neither way and the
    // row with an unreadable amount start unchecked, each with its reason.
    QVERIFY(isChecked(window, 0) && isChecked(window, 1) && isChecked(window, 3));
    QVERIFY(!isChecked(window, 2) && !isChecked(window, 4));
    QCOMPARE(cell(window, 2, Reason), QStringLiteral("不计收支"));
    QCOMPARE(cell(window, 4, Reason), QStringLiteral("金额无法识别：“二十”"));
    // A row whose amount does not read cannot be checked.
    QVERIFY(!(model->flags(model->index(4, Check)) & Qt::ItemIsUserCheckable));
    QVERIFY(!model->setData(model->index(4, Check), Qt::Checked, Qt::CheckStateRole));

    auto *person = window->findChild<QComboBox *>(QStringLiteral("billPersonBox"));
    // Editing the person box sets that person on all five rows, checked or not.
    person->setEditText(QStringLiteral("妈妈"));
    for (int row = 0; row < 5; ++row)
        QCOMPARE(cell(window, row, Person), QStringLiteral("妈妈"));

    // A note set by hand is offered as a rule; the other row of the same counterparty follows.
    fixture.dialogs.answerYes();
    // The rule question is answered yes in advance; the rule then fills in row 3, which shares row
    // 1's counterparty, and QTRY waits for that, while row 0 keeps its note and exactly one rule
    // is stored.
    QVERIFY(model->setData(model->index(1, Note), QStringLiteral("午饭")));
    QTRY_COMPARE(cell(window, 3, Note), QStringLiteral("午饭"));
    QCOMPARE(fixture.dialogs.last().text,
             QStringLiteral("以后同类账单都记为“午饭”?\n（交易对方或商品含“面馆”的账单）"));
    QCOMPARE(cell(window, 0, Note), QStringLiteral("餐饮"));
    QCOMPARE(BillRuleStore(fixture.database).all().size(), 1);

    // Unchecked from the keyboard as with the mouse: the model follows the check state.
    QVERIFY(model->setData(model->index(0, Check), Qt::Unchecked, Qt::CheckStateRole));
    auto *summary = window->findChild<QLabel *>(QStringLiteral("billSummaryLabel"));
    // With row 0 unchecked, rows 1 and 3 are left: 2 rows of 5 to import, and 20.00 + 22.00 =
    // 42.00 in expenses.
    QVERIFY2(summary->text().startsWith(QStringLiteral("共 5 行：导入 2 行")), qPrintable(summary->text()));
    QVERIFY(summary->text().contains(QStringLiteral("支出合计 42.00 元")));

    fixture.dialogs.answerOk();
    window->findChild<QPushButton *>(QStringLiteral("billImportButton"))->click();
    // The two imported records plus the one already in the book make the list's count of 3; the
    // window closes itself after the OK.
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("已导入 2 条记录"));
    QTRY_VERIFY(window.isNull());
    QCOMPARE(qobject_cast<RecordListModel *>(namedChild<QTableView>(&main, QStringLiteral("recordList"))->model())
                 ->entryCount(),
             3);
    QCOMPARE(fixture.dialogs.unexpected(), 0);

    // The same file again: what is in the book is shown as such and stays out.
    window = openedWindow(fixture, fixture.home.path() + QStringLiteral("/alipay.csv"));
    QCOMPARE(cell(window, 1, Reason), QStringLiteral("已导入"));
    QCOMPARE(cell(window, 3, Note), QStringLiteral("午饭"));
    QVERIFY(!isChecked(window, 1) && !isChecked(window, 3) && isChecked(window, 0));
    window->close();
}

void TestBillImportWindow::engineErrorKeepsTheWindowAsItWas()
{
    MainWindowFixture fixture(Now);
    fixture.start();
    QPointer<BillImportWindow> window = openedWindow(fixture, writeBill(fixture.home));
    // The trigger aborts any insert with an expense of 22, which is row 3's amount, so the import
    // fails on that row; comparing the book dump with the one taken before shows that no row of
    // the failed import stayed in the book.
    QVERIFY(fixture.database.connection().execute(
        QStringLiteral("create trigger refuse before insert on home_sz when new.我的支出 = 22 begin select "
                       "raise(abort, 'refused'); end")));
    QAbstractItemModel *model = rows(window);
    // Changing the note raises the rule question; answering no leaves the rules as they were, and
    // waiting until no answers are pending makes sure the question was asked and answered before
    // the book is dumped.
    model->setData(model->index(0, Note), QStringLiteral("汉堡"));
    fixture.dialogs.answerNo(); // no rule
    QTRY_COMPARE(fixture.dialogs.pendingAnswers(), 0);
    const QStringList before = bookDump(fixture.database.path());

    fixture.dialogs.answerOk();
    window->findChild<QPushButton *>(QStringLiteral("billImportButton"))->click();
    // The failure message names the book file's path.
    QVERIFY2(fixture.dialogs.last().text.contains(fixture.database.path()), qPrintable(fixture.dialogs.last().text));
    QVERIFY(window && window->isVisible());
    QCOMPARE(cell(window, 0, Note), QStringLiteral("汉堡"));
    // After the failure the window stays open with its notes and check states unchanged, so the
    // import can be tried again.
    QVERIFY(isChecked(window, 0) && isChecked(window, 1) && isChecked(window, 3));
    QCOMPARE(bookDump(fixture.database.path()), before);

    QVERIFY(fixture.database.connection().execute(QStringLiteral("drop trigger refuse")));
    fixture.dialogs.answerOk();
    window->findChild<QPushButton *>(QStringLiteral("billImportButton"))->click();
    // With the trigger dropped, the same three checked rows, 0, 1 and 3, are imported.
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("已导入 3 条记录"));
}

void TestBillImportWindow::unreadableFileIsToldAndNothingShown()
{
    MainWindowFixture fixture(Now);
    fixture.start();
    const QString file = fixture.home.path() + QStringLiteral("/bank.csv");
    // A CSV whose columns are not those of a known bill, so reading yields no bill: the window
    // closes itself and a warning naming the file is shown.
    QVERIFY(BillFiles::writeFile(file, QByteArrayLiteral("date,amount\n2024-01-05,3\n")));
    fixture.dialogs.answerOk();
    QPointer<BillImportWindow> window = openedWindow(fixture, file);
    QTRY_VERIFY(window.isNull());
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("导入支付宝/微信账单"));
    QCOMPARE(fixture.dialogs.last().icon, Dialogs::Icon::Warning);
    QVERIFY(fixture.dialogs.last().text.contains(file));
}

void TestBillImportWindow::accessCheckComesFirst()
{
    MainWindowFixture fixture(Now);
    fixture.book().book().connection().execute(QStringLiteral("update home_zbname set pass=?1"),
                                               {PasswordHash::hash(QStringLiteral("pw"))});
    // The first cancel answers the password question at start; after clear(), only what the menu
    // action shows is counted, and cancelling its password question ends the action before any
    // file is asked for.
    fixture.dialogs.cancelText();
    fixture.start();
    fixture.dialogs.clear();
    fixture.dialogs.cancelText();
    fixture.action("billImportAction")->trigger();
    // Only the password was asked for; no file was chosen.
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    QCOMPARE(fixture.dialogs.last().kind, ScriptedDialogs::Shown::Kind::Question);
    QVERIFY(!fixture.window->findChild<BillImportWindow *>());
}

QTEST_MAIN(TestBillImportWindow)
#include "TestBillImportWindow.moc"
