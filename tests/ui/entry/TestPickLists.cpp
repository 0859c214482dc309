#include "EditorBook.h"
#include "store/UsageCounters.h"
#include "ui/entry/PeopleWindow.h"
#include "ui/entry/TagMenu.h"
#include "ui/entry/TagPickerWindow.h"

#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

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
    QCOMPARE(f.editor.personBox()->currentText(), QStringLiteral("自己"));
    f.editor.openPeopleWindow();
    PeopleWindow *window = f.editor.peopleWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("编辑常用名字"));
    QCOMPARE(rowsOf(window->list()), QStringList({QStringLiteral("1 自己")}));
    QVERIFY(!window->list()->topLevelItem(0)->icon(0).isNull());
    QVERIFY(!window->deleteButton()->isEnabled());

    window->list()->topLevelItem(0)->setSelected(true);
    QVERIFY(window->deleteButton()->isEnabled());
    window->deleteButton()->click();
    // The placeholder is not stored, so it stays.
    QCOMPARE(rowsOf(window->list()), QStringList({QStringLiteral("1 自己")}));
    QVERIFY(!window->deleteButton()->isEnabled());
    QCOMPARE(f.dialogs.shown().size(), 0);
}

void TestPickLists::addingANameCountsItAndRefillsTheEditorAfterwards()
{
    EditorBook f;
    UsageCounters counters(f.book.book());
    counters.countPerson(QStringLiteral("妈妈"));
    counters.countPerson(QStringLiteral("妈妈"));
    counters.countPerson(QStringLiteral("爸爸"));
    f.editor.openForAdd();
    f.editor.openPeopleWindow();
    QPointer<PeopleWindow> window = f.editor.peopleWindow();

    f.dialogs.answerText(QStringLiteral("爸爸"));
    window->addButton()->click();
    QCOMPARE(f.dialogs.last().kind, ScriptedDialogs::Shown::Kind::Question);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("请输入名字"));
    QCOMPARE(f.dialogs.last().text, QString());
    QVERIFY(!f.dialogs.last().masked);
    QCOMPARE(rowsOf(window->list()), QStringList({QStringLiteral("1 妈妈"), QStringLiteral("2 爸爸")}));

    f.dialogs.answerText(QStringLiteral("爸爸"));
    window->addButton()->click();
    QCOMPARE(rowsOf(window->list()), QStringList({QStringLiteral("1 爸爸"), QStringLiteral("2 妈妈")}));

    f.dialogs.answerText(QStringLiteral("小明"));
    window->addButton()->click();
    f.dialogs.cancelText();
    window->addButton()->click();
    QCOMPARE(rowsOf(window->list()),
             QStringList({QStringLiteral("1 爸爸"), QStringLiteral("2 妈妈"), QStringLiteral("3 小明")}));
    QCOMPARE(f.dialogs.unexpected(), 0);

    // The editor reads the names again only once the window has gone.
    f.editor.personBox()->setEditText(QStringLiteral("正在输入"));
    window->exitButton()->click();
    QCOMPARE(personChoices(f.editor.personBox()), QStringList({QStringLiteral("妈妈"), QStringLiteral("爸爸")}));
    QTRY_VERIFY(!window);
    QTRY_COMPARE(personChoices(f.editor.personBox()),
                 QStringList({QStringLiteral("爸爸"), QStringLiteral("妈妈"), QStringLiteral("小明")}));
    QCOMPARE(f.editor.personBox()->currentText(), QStringLiteral("爸爸"));
}

void TestPickLists::deleteRemovesExactlyTheSelectedName()
{
    EditorBook f;
    UsageCounters counters(f.book.book());
    const QStringList names = {QStringLiteral("O'Brien"), QStringLiteral("O'Brien's"), QStringLiteral("%"),
                               QStringLiteral("x' or '1'='1")};
    for (const QString &name : names)
        counters.countPerson(name);
    f.editor.openForAdd();
    f.editor.openPeopleWindow();
    PeopleWindow *window = f.editor.peopleWindow();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    for (const QString &name : {names[0], names[3]}) {
        QTreeWidgetItem *row = findRow(window->list(), name);
        QVERIFY(row);
        window->list()->setCurrentItem(row);
        QVERIFY(window->deleteButton()->isEnabled());
        QTest::keyClick(window->windowHandle(), Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(!findRow(window->list(), name));
    }
    QCOMPARE(rowsOf(window->list()), QStringList({QStringLiteral("1 O'Brien's"), QStringLiteral("2 %")}));
    QCOMPARE(counters.peopleByUse(), QStringList({names[1], names[2]}));
}

void TestPickLists::tagMenuWithoutNotesOffersOnlyMoreTags()
{
    EditorBook f;
    storeEvent(f.book, QStringLiteral("工资"), 3);
    const std::unique_ptr<QMenu> menu = f.editor.tagMenu()->build(EntryKind::Expense);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("更多标签..."));
    QVERIFY(!menu->actions().first()->isSeparator());
}

void TestPickLists::tagMenuOffersTheSeventeenMostUsedNotes()
{
    EditorBook f;
    QStringList byUse;
    for (int i = 0; i < 25; ++i) {
        const QString note = i == 3 ? QStringLiteral("房租&押金") : QStringLiteral("收入%1").arg(i);
        storeEvent(f.book, note, 100 - i);
        byUse.append(note);
    }
    f.editor.openForAdd();
    f.editor.incomeButton()->click();
    f.editor.noteBox()->setPlainText(QStringLiteral("旧的说明"));

    const std::unique_ptr<QMenu> menu = f.editor.tagMenu()->build(EntryKind::Income);
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 1 + 1 + 17);
    QCOMPARE(actions[0]->text(), QStringLiteral("更多标签..."));
    QVERIFY(actions[1]->isSeparator());
    QStringList offered;
    for (int i = 2; i < actions.size(); ++i)
        offered.append(actions[i]->data().toString());
    QCOMPARE(offered, byUse.mid(0, 17));
    // "&" shows as itself rather than marking a shortcut letter.
    QCOMPARE(actions[5]->text(), QStringLiteral("房租&&押金"));

    f.editor.tagMenu()->onChosen(actions[5]);
    QCOMPARE(f.editor.noteBox()->toPlainText(), QStringLiteral("房租&押金"));
    f.editor.tagMenu()->onChosen(nullptr);
    QCOMPARE(f.editor.noteBox()->toPlainText(), QStringLiteral("房租&押金"));
    QVERIFY(!f.editor.pickerTimer()->isActive());
}

void TestPickLists::moreTagsOpensThePickerAfterTheMenu()
{
    EditorBook f;
    f.editor.move(100, 50);
    f.editor.openForAdd();
    f.editor.noteBox()->setPlainText(QStringLiteral("旧的说明"));
    const std::unique_ptr<QMenu> menu = f.editor.tagMenu()->build(EntryKind::Expense);
    f.editor.tagMenu()->onChosen(menu->actions().first());

    QVERIFY(f.editor.pickerTimer()->isActive());
    QCOMPARE(f.editor.pickerTimer()->interval(), 100);
    QVERIFY(f.editor.pickerTimer()->isSingleShot());
    QVERIFY(!f.editor.tagPicker());
    QTRY_VERIFY(f.editor.tagPicker());
    QPointer<TagPickerWindow> picker = f.editor.tagPicker();
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->windowTitle(), QStringLiteral("选择标签"));
    QCOMPARE(picker->windowModality(), Qt::ApplicationModal);
    QCOMPARE(picker->parentWidget(), &f.editor);
    QCOMPARE(picker->pos().x(), f.editor.frameGeometry().left() + f.editor.frameGeometry().width() + 10);
    QVERIFY(picker->expensePanel()->isVisible());
    QVERIFY(!picker->incomePanel()->isVisible());

    QTreeWidget *tree = picker->expenseTree();
    QTreeWidgetItem *food = tree->topLevelItem(0);
    QCOMPARE(food->text(0), QStringLiteral("饮食"));
    // A double click as the system delivers it: a click, then the double click.
    const QPoint onFood = tree->visualItemRect(food).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onFood);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, onFood);
    QCOMPARE(f.editor.noteBox()->toPlainText(), QStringLiteral("饮食"));
    QTRY_VERIFY(!picker);
    QVERIFY(f.editor.isVisible());
}

void TestPickLists::pickerTreesHoldTheCatalogues()
{
    TagPickerWindow incomePicker(EntryKind::Income, nullptr);
    QVERIFY(incomePicker.incomePanel()->isVisibleTo(&incomePicker));
    QVERIFY(!incomePicker.expensePanel()->isVisibleTo(&incomePicker));

    // The catalogues exactly as given, in order.
    const QTreeWidget *income = incomePicker.incomeTree();
    QCOMPARE(treeLines(income),
             QStringList({"工资",     "奖金",     "外快",     "礼金",     "中奖",     "兼职收入", "补助津贴",
                          "稿费版税", "租金收益", "借款利息", "分红利息", "保险赔付", "保费领取", "卖出物品",
                          "公务借款", "公务报销", "偶然所得", "房屋出租", "汽车出租", "其他收入"}));
    QCOMPARE(treeLines(incomePicker.expenseTree()),
             QStringList({"饮食: 早饭 午饭 晚饭 聚餐 聚会 生日 食品 饮料 酒类 餐费 保健品 香烟 吃面",
                          "交通: 公交车费 出租车费 汽车加油 汽车保险 汽车年检 停车费 高速收费 国道收费",
                          "通讯: 手机费 固定电话费 小灵通话费 上网费 宽带交费", "衣服: 商店购物 网上购物 淘宝",
                          "美容健身: 美容 健身 美发 理发 染发", "住房: 物业费 水费 电费 燃气费 取暖费 有线电视费 房租",
                          "医疗: 门诊费 住院费 药品费", "教育: 学费 培训费 报刊杂志 图书音像",
                          "旅游度假: 飞机票 火车票 船票 门票 住宿费 旅游团费 旅游报名费",
                          "税务: 个人所得税 利息税 分红税 房产税 交易税 其他税", "其他费用"}));

    // Tags before the first heading stay at the top level; blank lines are skipped.
    QTreeWidget tree;
    TagPickerWindow::fillTree(&tree, QStringLiteral("早\r\n\r\n+甲\r\n乙\r\n+丙+\r\n"));
    QCOMPARE(topLevelTexts(&tree), QStringList({QStringLiteral("早"), QStringLiteral("甲"), QStringLiteral("丙")}));
    QCOMPARE(tree.topLevelItem(1)->childCount(), 1);
}

QTEST_MAIN(TestPickLists)
#include "TestPickLists.moc"
