#include "MainWindowFixture.h"
#include "store/PasswordHash.h"
#include "ui/entry/EntryEditor.h"
#include "ui/main/FilterPanel.h"
#include "ui/main/NavigationPanel.h"
#include "ui/main/OverviewPanel.h"
#include "ui/main/RecordList.h"
#include "ui/notepad/NotepadWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QDateTime May10 = QDateTime(QDate(2012, 5, 10), QTime(9, 30, 0));

QStringList itemTexts(const QMenu *menu)
{
    QStringList texts;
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

void TestMainWindowCommands::menusHoldTheirItemsInOrder()
{
    MainWindowFixture fixture(May10);
    MainWindow &window = fixture.start();
    QCOMPARE(window.systemMenu()->title(), QStringLiteral("快速菜单"));
    QCOMPARE(itemTexts(window.systemMenu()),
             QStringList({"多账本管理", "-", "统计报表", "手机记账", "私密记事本", "-", "软件选项", "-", "使用帮助",
                          "-", "检测升级", "联系我们", "软件主页", "-", "退出软件"}));
    QCOMPARE(window.listMenu()->title(), QStringLiteral("表格菜单"));
    QCOMPARE(
        itemTexts(window.listMenu()),
        QStringList({"修改", "删除", "刷新", "分享到微博", "-", "按指定时间显示", "以网页形式显示", "以文本形式显示"}));

    // "退出软件" ends the program through the exit sequence.
    fixture.action("exitAction")->trigger();
    QVERIFY(window.isShutDown());
}

void TestMainWindowCommands::deleteAsksFirst()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, May10);
    fixture.book().add(EntryKind::Expense, 2, May10.addSecs(60));
    MainWindow &window = fixture.start();
    window.recordList()->selectRow(1);

    fixture.dialogs.answerNo();
    window.deleteButton()->click();
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("是否删除选中的记录?"));
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("询问"));
    QCOMPARE(fixture.dialogs.last().icon, Dialogs::Icon::Question);
    QCOMPARE(fixture.dialogs.last().buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(window.recordList()->recordModel()->entryCount(), 2);

    fixture.dialogs.answerYes();
    window.deleteButton()->click();
    QCOMPARE(window.recordList()->recordModel()->entryCount(), 1);
    QCOMPARE(window.recordList()->model()->index(2, RecordListModel::Expense).data().toString(),
             QStringLiteral("总支出:1"));
    QCOMPARE(fixture.dialogs.unexpected(), 0);
}

void TestMainWindowCommands::deleteWithoutAsking()
{
    MainWindowFixture fixture(May10);
    fixture.settings().write(QStringLiteral("删除记录时不询问"), QStringLiteral("真"));
    const qint64 number = fixture.book().add(EntryKind::Expense, 1, May10, QStringLiteral("早饭"));
    MainWindow &window = fixture.start();
    window.recordList()->selectRow(0);
    fixture.action("deleteAction")->trigger();
    QVERIFY(fixture.dialogs.shown().isEmpty());
    QCOMPARE(window.recordList()->model()->rowCount(), 0);
    QCOMPARE(fixture.database.connection().isOpen(), true);
    SqlStatement left = fixture.database.connection().prepare(
        QStringLiteral("select count(*) from home_sz where 我的编号=?1"));
    left.bind(1, number);
    QVERIFY(left.next());
    QCOMPARE(left.integer(0), 0);
}

void TestMainWindowCommands::deleteIgnoresTheTotalsRow()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, May10);
    MainWindow &window = fixture.start();
    window.recordList()->selectRow(2);
    window.deleteEntry();
    QVERIFY(fixture.dialogs.shown().isEmpty());
    QCOMPARE(window.recordList()->recordModel()->entryCount(), 1);
}

void TestMainWindowCommands::appearanceSwitch()
{
    MainWindowFixture fixture(May10);
    MainWindow &window = fixture.start();
    QVERIFY(window.navigationPanel()->isVisible());
    QVERIFY(!window.overviewPanel()->isVisible());

    window.appearanceButton()->click();
    QVERIFY(window.overviewPanel()->isVisible());
    QVERIFY(!window.navigationPanel()->isVisible());
    QCOMPARE(fixture.settings().read(QStringLiteral("切换外观")), QStringLiteral("真"));

    window.appearanceButton()->click();
    QVERIFY(!window.overviewPanel()->isVisible());
    QVERIFY(window.navigationPanel()->isVisible());
    QCOMPARE(fixture.settings().read(QStringLiteral("切换外观")), QStringLiteral("假"));
}

void TestMainWindowCommands::anchoringFollowsTheWindow()
{
    MainWindowFixture fixture(May10);
    MainWindow &window = fixture.start();
    const QRect list = window.recordList()->geometry();
    const QRect deleteButton = window.deleteButton()->geometry();
    const QRect addButton = window.addButton()->geometry();
    const QRect navigation = window.navigationPanel()->geometry();
    const QRect overview = window.overviewPanel()->geometry();

    window.resize(window.width() + 100, window.height() + 100);
    QTRY_COMPARE(window.recordList()->width(), list.width() + 100);
    QCOMPARE(window.recordList()->geometry(), list.adjusted(0, 0, 100, 100));
    QCOMPARE(window.deleteButton()->geometry(), deleteButton.translated(100, 100));
    QCOMPARE(window.addButton()->geometry(), addButton.translated(100, 100));
    QCOMPARE(window.navigationPanel()->geometry(), navigation);
    QCOMPARE(window.overviewPanel()->geometry(), overview.adjusted(0, 0, 0, 100));
}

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
    window.onTrayEvent();
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
}

void TestMainWindowCommands::commandsStopWithoutTheBookPassword()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, May10);
    fixture.book().book().connection().execute(QStringLiteral("update home_zbname set pass=?1"),
                                               {PasswordHash::hash(QStringLiteral("pw"))});
    fixture.dialogs.cancelText();
    MainWindow &window = fixture.start();
    QCOMPARE(window.recordList()->model()->rowCount(), 0);

    fixture.dialogs.answerText(QStringLiteral("wrong"));
    fixture.dialogs.answerOk();
    window.showFilterPanel();
    QVERIFY(!window.filterPanel()->isVisible());
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("授权密码错误"));

    fixture.dialogs.answerText(QStringLiteral("PW"));
    window.refresh();
    QCOMPARE(window.recordList()->recordModel()->entryCount(), 1);
    window.showFilterPanel();
    QVERIFY(window.filterPanel()->isVisible());
    QCOMPARE(fixture.dialogs.unexpected(), 0);
}

void TestMainWindowCommands::notepadOpenAtExitOffersToSave()
{
    MainWindowFixture fixture(May10);
    MainWindow &window = fixture.start();
    fixture.action("notepadAction")->trigger(); // no password
    NotepadWindow *notepad = nullptr;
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
    notepad->textBox()->setPlainText(QStringLiteral("存折密码在抽屉里"));

    fixture.dialogs.answerYes();
    window.close();
    QVERIFY(window.isShutDown());
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("内容已被改变,是否保存?"));
    QVERIFY(!fixture.database.ensureOpen()); // closed for good
    DbConnection book;
    QVERIFY(book.open(fixture.database.path()));
    SqlStatement note = book.prepare(QStringLiteral("select MyTexts from home_texts"));
    QVERIFY(note.next());
    QCOMPARE(note.text(0), QStringLiteral("存折密码在抽屉里"));
}

void TestMainWindowCommands::editorAddsAndModifiesFromTheList()
{
    MainWindowFixture fixture(May10);
    MainWindow &window = fixture.start();
    window.addButton()->click();
    EntryEditor *editor = window.entryEditor();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("添加记录"));
    editor->amountBox()->setText(QStringLiteral("12.5"));
    editor->okButton()->click();
    QVERIFY(!editor->isVisible());
    QCOMPARE(window.recordList()->recordModel()->entryCount(), 1); // refilled after the save
    QVERIFY(window.recordList()->isEnabled());

    // The totals row and the empty row open nothing.
    window.recordList()->selectRow(2);
    window.modifyEntry();
    window.recordList()->selectRow(1);
    fixture.action("modifyAction")->trigger();
    QVERIFY(!editor->isVisible());

    window.recordList()->selectRow(0);
    fixture.action("modifyAction")->trigger();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("修改记录"));
    QCOMPARE(editor->entryNumber(), window.recordList()->recordModel()->entryNumberAt(0));
    QCOMPARE(editor->amountBox()->text(), QStringLiteral("12.5"));
    QCOMPARE(fixture.dialogs.unexpected(), 0);
}

QTEST_MAIN(TestMainWindowCommands)
#include "TestMainWindowCommands.moc"
