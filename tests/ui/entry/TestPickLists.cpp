/*
 * Drives an entry editor's pick lists as a user would: the people window that edits the stored
 * names, the tag menu that offers the most-used notes, and the tag picker window that the menu
 * opens. Helpers in the anonymous namespace find windows and widgets by object name and turn
 * trees, menus and combo boxes into string lists, so each check compares plain text. Each test
 * builds its own EditorBook, seeds use counts through UsageCounters or direct inserts, and opens
 * the editor for adding before it touches any button. Because the tag menu blocks while it shows,
 * useTagMenu queues its inspection on a zero timer before the click that opens the menu.
 */
#include "EditorBook.h"
#include "store/UsageCounters.h"
#include "ui/entry/PeopleWindow.h"
#include "ui/entry/TagPickerWindow.h"

#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

PeopleWindow *openPeopleWindow(EntryEditor &editor)
{
    // The window exists only once the button has been clicked, so the lookup must follow the
    // click.
    flatButton(editor, "peopleButton")->click();
    return namedChild<PeopleWindow>(&editor, QStringLiteral("peopleWindow"));
}

// The list's column 0 holds the rank and column 1 holds the name, as rowsOf and findRow read them.
QTreeWidget *peopleList(const PeopleWindow *window)
{
    return namedChild<QTreeWidget>(window, QStringLiteral("peopleList"));
}

QPushButton *button(const PeopleWindow *window, const char *name)
{
    return namedChild<QPushButton>(window, QLatin1String(name));
}

// Clicks the tag button and, while its menu shows, hands the menu to choose, which returns the
// item to pick (with the keyboard) or nullptr to dismiss the menu.
void useTagMenu(EntryEditor &editor, const std::function<QAction *(QMenu *menu)> &choose)
{
    bool shown = false;
    // The zero timer is queued before the click so that it runs while the menu shows, from inside
    // the click; that is the only time the popup can be read and driven.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // A failed QVERIFY2 returns only from this lambda, so shown stays false and the check
        // after the click fails the test as well.
        QVERIFY2(menu && menu->objectName() == QStringLiteral("tagMenu"), "no tag menu shows");
        shown = true;
        if (QAction *chosen = choose(menu)) {
            // Making the action current and then pressing Return triggers it as a keyboard choice
            // would.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    flatButton(editor, "tagButton")->click();
    // This fails when no menu was ever seen, which also covers the case where the lambda gave up
    // early.
    QVERIFY(shown);
}

// The items of a menu as they read, "-" for a separator.
QStringList itemTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QTimer *pickerTimer(const EntryEditor &editor)
{
    return namedChild<QTimer>(&editor, QStringLiteral("tagPickerTimer"));
}

TagPickerWindow *tagPicker(const EntryEditor &editor)
{
    return editor.findChild<TagPickerWindow *>(QStringLiteral("tagPickerWindow"));
}

QStringList rowsOf(const QTreeWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.append(list->topLevelItem(i)->text(0) + u' ' + list->topLevelItem(i)->text(1));
    return rows;
}

QStringList topLevelTexts(const QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts.append(tree->topLevelItem(i)->text(0));
    return texts;
}

QTreeWidgetItem *findRow(QTreeWidget *list, const QString &name)
{
    // Matching exactly on the name column keeps "O'Brien" from also finding "O'Brien's".
    const QList<QTreeWidgetItem *> found = list->findItems(name, Qt::MatchExactly, 1);
    return found.isEmpty() ? nullptr : found.first();
}

QStringList personChoices(const QComboBox *box)
{
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names.append(box->itemText(i));
    return names;
}

void storeEvent(TestBook &book, const QString &note, int uses)
{
    // The note and its click count go straight into the book, without the editor, so the test
    // decides the order of use.
    book.scalar(QStringLiteral("insert into home_cysr (常用收入事件, 收入事件点击数) values (?, ?)"), {note, uses});
}

// Each top-level item of a tree as one line: "heading: tag tag ...", or the text alone.
QStringList treeLines(const QTreeWidget *tree)
{
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree->topLevelItem(i);
        QStringList children;
        for (int c = 0; c < item->childCount(); ++c)
            children.append(item->child(c)->text(0));
        // For example, a heading "饮食" with the children "早饭" and "午饭" reads "饮食: 早饭 午饭".
        lines.append(children.isEmpty() ? item->text(0) : item->text(0) + QStringLiteral(": ") + children.join(u' '));
    }
    return lines;
}

} // namespace

class TestPickLists : public QObject
{
    Q_OBJECT
private slots:
    void peopleWindowShowsThePlaceholder();
    void addingANameCountsItAndRefillsTheEditorAfterwards();
    void deleteRemovesExactlyTheSelectedName();
    void tagMenuWithoutNotesOffersOnlyMoreTags();
    void tagMenuOffersTheSeventeenMostUsedNotes();
    void moreTagsOpensThePickerAfterTheMenu();
    void pickerTreesHoldTheCatalogues();
};

void TestPickLists::peopleWindowShowsThePlaceholder()
{
    EditorBook f;
    f.editor.openForAdd();
    // A new entry starts with the person 自己.
    QCOMPARE(personBox(f.editor)->currentText(), QStringLiteral("自己"));
    PeopleWindow *window = openPeopleWindow(f.editor);
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("编辑常用名字"));
    QTreeWidget *list = peopleList(window);
    QPushButton *deleteButton = button(window, "deletePersonButton");
    // With no stored names, the list holds only the placeholder 自己 at rank 1, with an icon.
    QCOMPARE(rowsOf(list), QStringList({QStringLiteral("1 自己")}));
    QVERIFY(!list->topLevelItem(0)->icon(0).isNull());
    // Delete stays disabled until a row is selected.
    QVERIFY(!deleteButton->isEnabled());

    list->topLevelItem(0)->setSelected(true);
    QVERIFY(deleteButton->isEnabled());
    deleteButton->click();
    // The placeholder is not stored, so it stays.
    QCOMPARE(rowsOf(list), QStringList({QStringLiteral("1 自己")}));
    QVERIFY(!deleteButton->isEnabled());
    QCOMPARE(f.dialogs.shown().size(), 0);
}

void TestPickLists::addingANameCountsItAndRefillsTheEditorAfterwards()
{
    EditorBook f;
    UsageCounters counters(f.book.book());
    // 妈妈 is counted twice and 爸爸 once, so 妈妈 ranks first.
    counters.countPerson(QStringLiteral("妈妈"));
    counters.countPerson(QStringLiteral("妈妈"));
    counters.countPerson(QStringLiteral("爸爸"));
    f.editor.openForAdd();
    QPointer<PeopleWindow> window = openPeopleWindow(f.editor);
    QVERIFY(window);
    QTreeWidget *list = peopleList(window);
    QPushButton *addButton = button(window, "addPersonButton");

    f.dialogs.answerText(QStringLiteral("爸爸"));
    // Adding 爸爸 counts it once more; both names now have two uses, and 妈妈 stays first.
    addButton->click();
    QCOMPARE(f.dialogs.last().kind, ScriptedDialogs::Shown::Kind::Question);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("请输入名字"));
    // The prompt starts empty and does not mask what is typed.
    QCOMPARE(f.dialogs.last().text, QString());
    QVERIFY(!f.dialogs.last().masked);
    QCOMPARE(rowsOf(list), QStringList({QStringLiteral("1 妈妈"), QStringLiteral("2 爸爸")}));

    f.dialogs.answerText(QStringLiteral("爸爸"));
    addButton->click();
    // A second add gives 爸爸 three uses against two for 妈妈, so the ranks swap.
    QCOMPARE(rowsOf(list), QStringList({QStringLiteral("1 爸爸"), QStringLiteral("2 妈妈")}));

    f.dialogs.answerText(QStringLiteral("小明"));
    addButton->click();
    // 小明 comes in third with one use, and the cancelled prompt that follows adds nothing.
    f.dialogs.cancelText();
    addButton->click();
    QCOMPARE(rowsOf(list), QStringList({QStringLiteral("1 爸爸"), QStringLiteral("2 妈妈"), QStringLiteral("3 小明")}));
    QCOMPARE(f.dialogs.unexpected(), 0);

    // The editor reads the names again only once the window has gone.
    personBox(f.editor)->setEditText(QStringLiteral("正在输入"));
    button(window, "exitPeopleButton")->click();
    // Right after the exit click, the combo box still holds the old order.
    QCOMPARE(personChoices(personBox(f.editor)), QStringList({QStringLiteral("妈妈"), QStringLiteral("爸爸")}));
    // The QPointer turns null once the window has actually been deleted.
    QTRY_VERIFY(!window);
    QTRY_COMPARE(personChoices(personBox(f.editor)),
                 QStringList({QStringLiteral("爸爸"), QStringLiteral("妈妈"), QStringLiteral("小明")}));
    // The refill replaces the text typed earlier with the top-ranked name.
    QCOMPARE(personBox(f.editor)->currentText(), QStringLiteral("爸爸"));
}

void TestPickLists::deleteRemovesExactlyTheSelectedName()
{
    EditorBook f;
    UsageCounters counters(f.book.book());
    // The quotes and the percent sign check that deletion matches the exact text: removing
    // "O'Brien" must leave "O'Brien's", and "%" matches only itself.
    const QStringList names = {QStringLiteral("O'Brien"), QStringLiteral("O'Brien's"), QStringLiteral("%"),
                               QStringLiteral("x' or '1'='1")};
    for (const QString &name : names)
        counters.countPerson(name);
    f.editor.openForAdd();
    PeopleWindow *window = openPeopleWindow(f.editor);
    QVERIFY(window);
    // The Alt+D shortcut reaches the window only once it is active.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTreeWidget *list = peopleList(window);

    for (const QString &name : {names[0], names[3]}) {
        QTreeWidgetItem *row = findRow(list, name);
        QVERIFY(row);
        list->setCurrentItem(row);
        QVERIFY(button(window, "deletePersonButton")->isEnabled());
        // Alt+D presses the delete button through its shortcut; the removal is awaited with QTRY.
        QTest::keyClick(window->windowHandle(), Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(!findRow(list, name));
    }
    QCOMPARE(rowsOf(list), QStringList({QStringLiteral("1 O'Brien's"), QStringLiteral("2 %")}));
    // peopleByUse confirms that the names left the stored counts and not only the list.
    QCOMPARE(counters.peopleByUse(), QStringList({names[1], names[2]}));
}

void TestPickLists::tagMenuWithoutNotesOffersOnlyMoreTags()
{
    EditorBook f;
    // Only an income note is stored, and the editor is not switched to income, so the menu has no
    // notes to offer.
    storeEvent(f.book, QStringLiteral("工资"), 3);
    f.editor.openForAdd();
    QStringList items;
    useTagMenu(f.editor, [&items](QMenu *menu) -> QAction * {
        items = itemTexts(menu);
        return nullptr;
    });
    QCOMPARE(items, QStringList{QStringLiteral("更多标签...")});
}

void TestPickLists::tagMenuOffersTheSeventeenMostUsedNotes()
{
    EditorBook f;
    QStringList byUse;
    for (int i = 0; i < 25; ++i) {
        // Index 3 carries an "&" to check the escaping; with 100 - i uses, insertion order equals
        // order of use, from 收入0 at 100 down to 收入24 at 76.
        const QString note = i == 3 ? QStringLiteral("房租&押金") : QStringLiteral("收入%1").arg(i);
        storeEvent(f.book, note, 100 - i);
        byUse.append(note);
    }
    f.editor.openForAdd();
    // Switching to income makes the stored income notes the ones offered.
    incomeButton(f.editor)->click();
    // The picked note must replace this old text, not add to it.
    noteBox(f.editor)->setPlainText(QStringLiteral("旧的说明"));

    // The menu is read while it shows, then the sixth item is picked.
    QStringList items;
    QStringList offered;
    useTagMenu(f.editor, [&](QMenu *menu) -> QAction * {
        items = itemTexts(menu);
        const QList<QAction *> actions = menu->actions();
        // Items 0 and 1 are "更多标签..." and the separator, so the notes start at index 2, each
        // holding its raw text in data().
        for (int i = 2; i < actions.size(); ++i)
            offered.append(actions[i]->data().toString());
        // Index 5 is the fourth note, byUse[3], which is "房租&押金".
        return actions.value(5);
    });
    // Of the 25 stored notes only 17 are offered, after the first item and the separator.
    QCOMPARE(items.size(), 1 + 1 + 17);
    QCOMPARE(items[0], QStringLiteral("更多标签..."));
    QCOMPARE(items[1], QStringLiteral("-"));
    QCOMPARE(offered, byUse.mid(0, 17));
    // "&" shows as itself rather than marking a shortcut letter.
    QCOMPARE(items[5], QStringLiteral("房租&&押金"));
    QCOMPARE(noteBox(f.editor)->toPlainText(), QStringLiteral("房租&押金"));

    // Dismissed, the menu changes nothing.
    useTagMenu(f.editor, [](QMenu *) -> QAction * { return nullptr; });
    QCOMPARE(noteBox(f.editor)->toPlainText(), QStringLiteral("房租&押金"));
    // Only "更多标签..." starts the picker timer, so a dismissed menu leaves it idle.
    QVERIFY(!pickerTimer(f.editor)->isActive());
}

void TestPickLists::moreTagsOpensThePickerAfterTheMenu()
{
    EditorBook f;
    // The known position lets the picker's placement beside the editor's frame be checked.
    f.editor.move(100, 50);
    f.editor.openForAdd();
    noteBox(f.editor)->setPlainText(QStringLiteral("旧的说明"));
    // The first action is "更多标签...".
    useTagMenu(f.editor, [](QMenu *menu) { return menu->actions().first(); });

    QTimer *timer = pickerTimer(f.editor);
    // The picker is opened by a single-shot timer of 100 ms, so none exists yet just after the
    // menu closes.
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 100);
    QVERIFY(timer->isSingleShot());
    QVERIFY(!tagPicker(f.editor));
    QTRY_VERIFY(tagPicker(f.editor));
    QPointer<TagPickerWindow> picker = tagPicker(f.editor);
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->windowTitle(), QStringLiteral("选择标签"));
    QCOMPARE(picker->windowModality(), Qt::ApplicationModal);
    QCOMPARE(picker->parentWidget(), &f.editor);
    // The picker's x is the frame's left plus its width plus 10; for example, a frame at 100 that
    // is 400 wide puts the picker at 510.
    QCOMPARE(picker->pos().x(), f.editor.frameGeometry().left() + f.editor.frameGeometry().width() + 10);
    // An editor opened for adding shows the expense tags.
    QVERIFY(namedChild<QFrame>(picker, QStringLiteral("expenseTagPanel"))->isVisible());
    QVERIFY(!namedChild<QFrame>(picker, QStringLiteral("incomeTagPanel"))->isVisible());

    QTreeWidget *tree = namedChild<QTreeWidget>(picker, QStringLiteral("expenseTagPanelTree"));
    QTreeWidgetItem *food = tree->topLevelItem(0);
    QCOMPARE(food->text(0), QStringLiteral("饮食"));
    // A double click as the system delivers it: a click, then the double click.
    const QPoint onFood = tree->visualItemRect(food).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onFood);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, onFood);
    QCOMPARE(noteBox(f.editor)->toPlainText(), QStringLiteral("饮食"));
    // Picking a tag closes the picker, while the editor stays shown.
    QTRY_VERIFY(!picker);
    QVERIFY(f.editor.isVisible());
}

void TestPickLists::pickerTreesHoldTheCatalogues()
{
    // The picker is never shown here, so its panels are checked with isVisibleTo rather than
    // isVisible.
    TagPickerWindow incomePicker(EntryKind::Income, nullptr);
    QVERIFY(namedChild<QFrame>(&incomePicker, QStringLiteral("incomeTagPanel"))->isVisibleTo(&incomePicker));
    QVERIFY(!namedChild<QFrame>(&incomePicker, QStringLiteral("expenseTagPanel"))->isVisibleTo(&incomePicker));

    // The catalogues exactly as given, in order.
    const QTreeWidget *income = namedChild<QTreeWidget>(&incomePicker, QStringLiteral("incomeTagPanelTree"));
    QCOMPARE(treeLines(income),
             QStringList({"工资",     "奖金",     "外快",     "礼金",     "中奖",     "兼职收入", "补助津贴",
                          "稿费版税", "租金收益", "借款利息", "分红利息", "保险赔付", "保费领取", "卖出物品",
                          "公务借款", "公务报销", "偶然所得", "房屋出租", "汽车出租", "其他收入"}));
    // The income picker also fills the expense tree, which stays hidden.
    QCOMPARE(treeLines(namedChild<QTreeWidget>(&incomePicker, QStringLiteral("expenseTagPanelTree"))),
             QStringList({"饮食: 早饭 午饭 晚饭 聚餐 聚会 生日 食品 饮料 酒类 餐费 保健品 香烟 吃面",
                          "交通: 公交车费 出租车费 汽车加油 汽车保险 汽车年检 停车费 高速收费 国道收费",
                          "通讯: 手机费 固定电话费 小灵通话费 上网费 宽带交费", "衣服: 商店购物 网上购物 淘宝",
                          "美容健身: 美容 健身 美发 理发 染发", "住房: 物业费 水费 电费 燃气费 取暖费 有线电视费 房租",
                          "医疗: 门诊费 住院费 药品费", "教育: 学费 培训费 报刊杂志 图书音像",
                          "旅游度假: 飞机票 火车票 船票 门票 住宿费 旅游团费 旅游报名费",
                          "税务: 个人所得税 利息税 分红税 房产税 交易税 其他税", "其他费用"}));

    // Tags before the first heading stay at the top level; blank lines are skipped.
    QTreeWidget tree;
    // A leading "+" makes a heading: "早" comes before any heading and stays at the top level, the
    // blank line is dropped, "乙" goes under "甲", and "+丙+" gives the heading "丙".
    TagPickerWindow::fillTree(&tree, QStringLiteral("早\r\n\r\n+甲\r\n乙\r\n+丙+\r\n"));
    QCOMPARE(topLevelTexts(&tree), QStringList({QStringLiteral("早"), QStringLiteral("甲"), QStringLiteral("丙")}));
    // Only "乙" falls under "甲".
    QCOMPARE(tree.topLevelItem(1)->childCount(), 1);
}

QTEST_MAIN(TestPickLists)
#include "TestPickLists.moc"
