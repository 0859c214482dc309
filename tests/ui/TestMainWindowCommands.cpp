/*
 * Qt Test cases that drive a MainWindow built by MainWindowFixture at a fixed clock time, covering
 * its menus, delete commands, appearance switch, resize anchoring, tray restore, book password
 * gate, notepad exit prompt and entry editor. Each test builds its own fixture, seeds book entries
 * and settings before calling start(), and queues dialog answers on fixture.dialogs before the
 * action that raises the dialog. It then inspects widgets found by object name. The helpers below
 * find the record list, its model and named controls, and flatten a menu so that a whole menu
 * compares in one QCOMPARE.
 */
#include "MainWindowFixture.h"
#include "NamedChild.h"
#include "store/PasswordHash.h"
#include "ui/entry/EntryEditor.h"
#include "ui/main/RecordListModel.h"
#include "ui/notepad/NotepadWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// The fixture's "now": entries dated May10 fall in the current month of 2012/05.
const QDateTime May10 = QDateTime(QDate(2012, 5, 10), QTime(9, 30, 0));

QTableView *recordList(const MainWindow &window)
{
    return namedChild<QTableView>(&window, QStringLiteral("recordList"));
}

int entryCount(const MainWindow &window)
{
    // entryCount counts real entries only. A non-empty list also has a blank row and a totals row,
    // so one entry gives rows 0 entry, 1 blank and 2 totals. The cast assumes the table's model is
    // a RecordListModel.
    return qobject_cast<const RecordListModel *>(recordList(window)->model())->entryCount();
}

QPushButton *button(const MainWindow &window, const char *name)
{
    return namedChild<QPushButton>(&window, QLatin1String(name));
}

QWidget *widget(const MainWindow &window, const char *name)
{
    return namedChild<QWidget>(&window, QLatin1String(name));
}

QStringList itemTexts(const QMenu *menu)
{
    QStringList texts;
    // Separators become "-" so the expected lists can show where each group ends.
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class TestMainWindowCommands : public QObject
{
    Q_OBJECT
private slots:
    void menusHoldTheirItemsInOrder();
    void deleteAsksFirst();
    void deleteWithoutAsking();
    void deleteIgnoresTheTotalsRow();
    void appearanceSwitch();
    void anchoringFollowsTheWindow();
    void minimisingWithoutATrayKeepsTheWindow();
    void commandsStopWithoutTheBookPassword();
    void notepadOpenAtExitOffersToSave();
    void editorAddsAndModifiesFromTheList();
};

// Checks the exact titles and item order of both menus, then that the exit item hides the window
// and closes the database.
void TestMainWindowCommands::menusHoldTheirItemsInOrder()
{
    MainWindowFixture fixture(May10);
    MainWindow &window = fixture.start();
    const QMenu *systemMenu = namedChild<QMenu>(&window, QStringLiteral("systemMenu"));
    const QMenu *listMenu = namedChild<QMenu>(&window, QStringLiteral("listMenu"));
    QCOMPARE(systemMenu->title(), QStringLiteral("快速菜单"));
    QCOMPARE(itemTexts(systemMenu),
             QStringList({"多账本管理", "-", "统计报表", "手机记账", "导入支付宝/微信账单", "私密记事本", "-",
                          "软件选项", "-", "使用帮助", "-", "检测升级", "联系我们", "软件主页", "-", "退出软件"}));
    QCOMPARE(listMenu->title(), QStringLiteral("表格菜单"));
    QCOMPARE(
        itemTexts(listMenu),
        QStringList({"修改", "删除", "刷新", "分享到微博", "-", "按指定时间显示", "以网页形式显示", "以文本形式显示"}));

    // "退出软件" ends the program through the exit sequence.
    fixture.action("exitAction")->trigger();
    QVERIFY(window.isHidden());
    // ensureOpen failing after exit shows the database cannot be reopened by later code.
    QVERIFY(!fixture.database.ensureOpen()); // closed for good
}

// Two entries sort by time, so row 1 is the amount-2 entry at May10 plus one minute. The No answer
// must keep both entries; the Yes answer removes the selected one.
void TestMainWindowCommands::deleteAsksFirst()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, May10);
    fixture.book().add(EntryKind::Expense, 2, May10.addSecs(60));
    MainWindow &window = fixture.start();
    recordList(window)->selectRow(1);

    // The answer is queued before the click because the dialog consumes it while the click is
    // being handled.
    fixture.dialogs.answerNo();
    button(window, "deleteButton")->click();
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("是否删除选中的记录?"));
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("询问"));
    QCOMPARE(fixture.dialogs.last().icon, Dialogs::Icon::Question);
    QCOMPARE(fixture.dialogs.last().buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(entryCount(window), 2);

    fixture.dialogs.answerYes();
    button(window, "deleteButton")->click();
    QCOMPARE(entryCount(window), 1);
    // Rows are now 0 entry, 1 blank and 2 totals; the expense total of 1 shows that the amount-2
    // entry went.
    QCOMPARE(recordList(window)->model()->index(2, RecordListModel::Expense).data().toString(),
             QStringLiteral("总支出:1"));
    QCOMPARE(fixture.dialogs.unexpected(), 0);
}

// With the skip-confirmation setting true, delete shows no dialog, and the book table itself is
// queried by the number that add returned.
void TestMainWindowCommands::deleteWithoutAsking()
{
    MainWindowFixture fixture(May10);
    fixture.settings().write(QStringLiteral("删除记录时不询问"), QStringLiteral("真"));
    const qint64 number = fixture.book().add(EntryKind::Expense, 1, May10, QStringLiteral("早饭"));
    MainWindow &window = fixture.start();
    recordList(window)->selectRow(0);
    fixture.action("deleteAction")->trigger();
    QVERIFY(fixture.dialogs.shown().isEmpty());
    // With no entries left, the model drops the blank and totals rows as well, so zero rows
    // remain.
    QCOMPARE(recordList(window)->model()->rowCount(), 0);
    QCOMPARE(fixture.database.connection().isOpen(), true);
    SqlStatement left = fixture.database.connection().prepare(
        QStringLiteral("select count(*) from home_sz where 我的编号=?1"));
    left.bind(1, number);
    QVERIFY(left.next());
    QCOMPARE(left.integer(0), 0);
}

// One entry gives rows 0 entry, 1 blank and 2 totals; deleting while the totals row is selected
// must show nothing and remove nothing.
void TestMainWindowCommands::deleteIgnoresTheTotalsRow()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, May10);
    MainWindow &window = fixture.start();
    recordList(window)->selectRow(2);
    fixture.action("deleteAction")->trigger();
    QVERIFY(fixture.dialogs.shown().isEmpty());
    QCOMPARE(entryCount(window), 1);
}

// The appearance button swaps the navigation and overview panels and stores the state under the
// setting key as 真 or 假 on each click.
void TestMainWindowCommands::appearanceSwitch()
{
    MainWindowFixture fixture(May10);
    MainWindow &window = fixture.start();
    QVERIFY(widget(window, "navigationPanel")->isVisible());
    QVERIFY(!widget(window, "overviewPanel")->isVisible());

    namedChild<QToolButton>(&window, QStringLiteral("appearanceButton"))->click();
    QVERIFY(widget(window, "overviewPanel")->isVisible());
    QVERIFY(!widget(window, "navigationPanel")->isVisible());
    QCOMPARE(fixture.settings().read(QStringLiteral("切换外观")), QStringLiteral("真"));

    namedChild<QToolButton>(&window, QStringLiteral("appearanceButton"))->click();
    QVERIFY(!widget(window, "overviewPanel")->isVisible());
    QVERIFY(widget(window, "navigationPanel")->isVisible());
    QCOMPARE(fixture.settings().read(QStringLiteral("切换外观")), QStringLiteral("假"));
}

// After growing the window by 100 in each direction, the list stretches both ways, the two buttons
// move by 100 both ways, the navigation panel stays put and the overview panel only grows taller.
void TestMainWindowCommands::anchoringFollowsTheWindow()
{
    MainWindowFixture fixture(May10);
    MainWindow &window = fixture.start();
    const QRect list = recordList(window)->geometry();
    const QRect deleteButton = button(window, "deleteButton")->geometry();
    const QRect addButton = button(window, "addButton")->geometry();
    const QRect navigation = widget(window, "navigationPanel")->geometry();
    const QRect overview = widget(window, "overviewPanel")->geometry();

    window.resize(window.width() + 100, window.height() + 100);
    // QTRY_COMPARE retries until the new geometry has been applied, since the layout change can
    // arrive after resize() returns.
    QTRY_COMPARE(recordList(window)->width(), list.width() + 100);
    QCOMPARE(recordList(window)->geometry(), list.adjusted(0, 0, 100, 100));
    QCOMPARE(button(window, "deleteButton")->geometry(), deleteButton.translated(100, 100));
    QCOMPARE(button(window, "addButton")->geometry(), addButton.translated(100, 100));
    QCOMPARE(widget(window, "navigationPanel")->geometry(), navigation);
    QCOMPARE(widget(window, "overviewPanel")->geometry(), overview.adjusted(0, 0, 0, 100));
}

// The hide-to-tray setting is on, but without a tray the minimised window must stay minimised and
// not hidden, or it could not be reached again.
void TestMainWindowCommands::minimisingWithoutATrayKeepsTheWindow()
{
    MainWindowFixture fixture(May10);
    fixture.settings().write(QStringLiteral("最小化时隐藏到托盘图标"), QStringLiteral("真"));
    MainWindow &window = fixture.start();
    window.showMinimized();
    QCoreApplication::processEvents();
    QVERIFY(window.isMinimized());
    QVERIFY(!window.isHidden());

    // The tray's click brings the window back in the state saved at the last exit, never
    // minimised again.
    fixture.settings().write(QStringLiteral("位置"), QStringLiteral("2"));
    // A headless screen has no tray: its click is what the icon would call.
    QVERIFY(QMetaObject::invokeMethod(&window, "onTrayEvent"));
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
}

// The book's password is the hash of "pw". The first text prompt, at start, is cancelled, so
// nothing is listed.
void TestMainWindowCommands::commandsStopWithoutTheBookPassword()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, May10);
    fixture.book().book().connection().execute(QStringLiteral("update home_zbname set pass=?1"),
                                               {PasswordHash::hash(QStringLiteral("pw"))});
    fixture.dialogs.cancelText();
    MainWindow &window = fixture.start();
    QCOMPARE(recordList(window)->model()->rowCount(), 0);

    // A wrong password, followed by OK on the error box, must leave the filter panel closed.
    fixture.dialogs.answerText(QStringLiteral("wrong"));
    fixture.dialogs.answerOk();
    fixture.action("filterAction")->trigger();
    QVERIFY(!widget(window, "filterPanel")->isVisible());
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("授权密码错误"));

    // "PW" is accepted although the hash was made from "pw", so the check ignores case. Only this
    // one answer is queued: the later filter command opens with no further prompt and unexpected()
    // stays zero.
    fixture.dialogs.answerText(QStringLiteral("PW"));
    fixture.action("refreshAction")->trigger();
    QCOMPARE(entryCount(window), 1);
    fixture.action("filterAction")->trigger();
    QVERIFY(widget(window, "filterPanel")->isVisible());
    QCOMPARE(fixture.dialogs.unexpected(), 0);
}

// Opens the notepad, checks that a second request reuses the window, types a note and closes the
// main window with Yes queued for the save prompt.
void TestMainWindowCommands::notepadOpenAtExitOffersToSave()
{
    MainWindowFixture fixture(May10);
    MainWindow &window = fixture.start();
    fixture.action("notepadAction")->trigger(); // no password
    NotepadWindow *notepad = nullptr;
    // Top-level widgets are scanned because the notepad is its own window, not a child of the main
    // window.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<NotepadWindow *>(widget); found && found->isVisible())
            notepad = found;
    }
    QVERIFY(notepad);
    // Asking again brings the same window forward rather than opening a second one.
    fixture.action("notepadAction")->trigger();
    int open = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        open += qobject_cast<NotepadWindow *>(widget) && widget->isVisible() ? 1 : 0;
    QCOMPARE(open, 1);
    namedChild<QPlainTextEdit>(notepad, QStringLiteral("noteText"))->setPlainText(QStringLiteral("存折密码在抽屉里"));

    fixture.dialogs.answerYes();
    window.close();
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("内容已被改变,是否保存?"));
    QVERIFY(!fixture.database.ensureOpen()); // closed for good
    // A fresh connection is used because the fixture's database stays closed after exit; reading
    // the note back proves the save happened before the close.
    DbConnection book;
    QVERIFY(book.open(fixture.database.path()));
    SqlStatement note = book.prepare(QStringLiteral("select MyTexts from home_texts"));
    QVERIFY(note.next());
    QCOMPARE(note.text(0), QStringLiteral("存折密码在抽屉里"));
}

// Adds an entry through the editor opened by the add button, then reopens the editor from the list
// to modify that same entry.
void TestMainWindowCommands::editorAddsAndModifiesFromTheList()
{
    MainWindowFixture fixture(May10);
    MainWindow &window = fixture.start();
    button(window, "addButton")->click();
    // QPointer reads as null if the editor is deleted, so the later isVisible checks cannot touch
    // a freed window.
    const QPointer<EntryEditor> editor = namedWindow<EntryEditor>(QStringLiteral("entryEditor"));
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("添加记录"));
    QLineEdit *amount = namedChild<QLineEdit>(editor, QStringLiteral("amountBox"));
    QPushButton *ok = namedChild<QPushButton>(editor, QStringLiteral("okButton"));
    amount->setText(QStringLiteral("12.5"));
    ok->click();
    QVERIFY(!editor->isVisible());
    QCOMPARE(entryCount(window), 1); // refilled after the save
    // The list is enabled again once it holds an entry; an empty list is disabled.
    QVERIFY(recordList(window)->isEnabled());

    // The totals row and the empty row open nothing.
    recordList(window)->selectRow(2);
    // With one entry, row 2 is the totals row and row 1 the blank row; neither may open the
    // editor.
    fixture.action("modifyAction")->trigger();
    recordList(window)->selectRow(1);
    fixture.action("modifyAction")->trigger();
    QVERIFY(!editor->isVisible());

    recordList(window)->selectRow(0);
    fixture.action("modifyAction")->trigger();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("修改记录"));
    QCOMPARE(amount->text(), QStringLiteral("12.5"));
    // The change goes to the entry of the row, not into a new one.
    amount->setText(QStringLiteral("30"));
    ok->click();
    QVERIFY(!editor->isVisible());
    // The count staying at 1 and the row showing 30 show that the edit replaced the entry rather
    // than adding one.
    QCOMPARE(entryCount(window), 1);
    QCOMPARE(recordList(window)->model()->index(0, RecordListModel::Expense).data().toString(), QStringLiteral("30"));
    QCOMPARE(fixture.dialogs.unexpected(), 0);
}

// QTEST_MAIN creates the application and runs the private slots in declaration order; the moc
// include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestMainWindowCommands)
#include "TestMainWindowCommands.moc"
