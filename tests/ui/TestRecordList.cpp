/*
 * Qt Test cases for the main window's RecordList and its RecordListModel. The list lists entries
 * oldest first, then a blank row and a totals row. Its standing views are last 100, this month and
 * all, stored as 0, 1 and 2 under one setting; month and date-range fills come from the filter
 * panel and leave that state alone. The tests cover row contents, colours and icons per view,
 * fall-back when a view is empty, delete enabling by selection, accessibility toggles, and the
 * messages for a book with a missing column or a damaged file. Each test seeds entries and
 * settings through MainWindowFixture before start().
 */
#include "FileContents.h"
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"
#include "NamedChild.h"
#include "ui/main/RecordList.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// The fixture's "now"; at() builds other 2012 times, at noon unless an hour is given.
const QDateTime May10 = QDateTime(QDate(2012, 5, 10), QTime(9, 30, 0));

QDateTime at(int month, int day, int hour = 12)
{
    return QDateTime(QDate(2012, month, day), QTime(hour, 0, 0));
}

RecordList *recordList(const MainWindow &window)
{
    return namedChild<RecordList>(&window, QStringLiteral("recordList"));
}

const RecordListModel *modelOf(const QTableView *list)
{
    return qobject_cast<const RecordListModel *>(list->model());
}

QRadioButton *viewButton(const MainWindow &window, const char *name)
{
    return namedChild<QRadioButton>(&window, QLatin1String(name));
}

QString cell(const QTableView *list, int row, int column, int role = Qt::DisplayRole)
{
    return list->model()->index(row, column).data(role).toString();
}

QVariant cellData(const QTableView *list, int row, int column, int role)
{
    return list->model()->index(row, column).data(role);
}

QString days(const QTableView *list)
{
    QStringList result;
    // Only entry rows are read, so the blank and totals rows never appear in the joined string.
    for (int row = 0; row < modelOf(list)->entryCount(); ++row)
        result.append(cell(list, row, RecordListModel::Day));
    return result.join(u',');
}

} // namespace

class TestRecordList : public QObject
{
    Q_OBJECT
private slots:
    void lastHundredIncludesTiesAtTheHundredth();
    void rowsCellsAndTotals();
    void coloursByView();
    void thisMonthMarkerOnlyInStandingViews();
    void emptyViewFallsBackToLastHundred();
    void viewButtonsWriteTheSetting();
    void monthViewLeavesStandingStateAlone();
    void dateRange();
    void selectionEnablesDelete();
    void unwritableSettingsStillFallBack();
    void viewChosenThroughAccessibilityIsShown();
    void bookWithoutAColumnShowsNoBlankRows();
    void damagedBookIsReportedAtEveryAction();
};

// The 97 February entries are the latest. The six ties on January 20 take places 98 to 103, and
// the last-100 view keeps all six rather than cutting at 100, giving 103 entries plus the blank
// and totals rows: 105 rows.
void TestRecordList::lastHundredIncludesTiesAtTheHundredth()
{
    MainWindowFixture fixture(May10);
    // 97 entries on their own moments, then six sharing the moment that comes 98th to 103rd
    // from the latest, then ten older ones.
    for (int i = 0; i < 10; ++i)
        fixture.book().add(EntryKind::Expense, 1, at(1, 1 + i));
    for (int i = 0; i < 6; ++i)
        fixture.book().add(EntryKind::Expense, 2, at(1, 20));
    for (int i = 0; i < 97; ++i)
        fixture.book().add(EntryKind::Expense, 3, QDateTime(QDate(2012, 2, 1), QTime(0, 0)).addSecs(3600 * (i + 1)));
    MainWindow &window = fixture.start();
    const RecordList *list = recordList(window);
    QCOMPARE(modelOf(list)->entryCount(), 103);
    QCOMPARE(list->model()->rowCount(), 105);
    QCOMPARE(cell(list, 0, RecordListModel::Day), QStringLiteral("2012/01/20"));
    QCOMPARE(cell(list, 5, RecordListModel::Day), QStringLiteral("2012/01/20"));
    QCOMPARE(cell(list, 6, RecordListModel::Day), QStringLiteral("2012/02/01"));
    // The total covers only the shown entries: 6 × 2 + 97 × 3 = 303; the ten oldest entries are
    // left out.
    QCOMPARE(cell(list, 104, RecordListModel::Expense), QStringLiteral("总支出:303"));
}

void TestRecordList::rowsCellsAndTotals()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 10, at(5, 2), QStringLiteral("<b>礼物< b>"), QStringLiteral("妈妈"));
    fixture.book().add(EntryKind::Income, 3500, at(5, 5), QString(), QStringLiteral("爸爸"));
    fixture.book().add(EntryKind::Expense, 0.5, at(4, 30), QStringLiteral("打折50%"), QStringLiteral("自己"));
    MainWindow &window = fixture.start();
    const RecordList *list = recordList(window);
    QCOMPARE(list->model()->rowCount(), 5);
    QCOMPARE(days(list), QStringLiteral("2012/04/30,2012/05/02,2012/05/05"));

    // Expected cells of row 0 in column order; the row number counts from 1 and the empty income
    // cell stays empty.
    const QStringList first = {QStringLiteral("1"),    QStringLiteral("2012/04/30"), QStringLiteral("0.5"), QString(),
                               QStringLiteral("自己"), QStringLiteral("打折50%"),    QStringLiteral("3")};
    for (int column = 0; column < RecordListModel::ColumnCount; ++column)
        QCOMPARE(cell(list, 0, column), first.at(column));
    QCOMPARE(cell(list, 1, RecordListModel::Note), QStringLiteral("<b>礼物< b>")); // shown as typed
    // An income entry added with an empty note shows 无 and has no expense text.
    QCOMPARE(cell(list, 2, RecordListModel::Note), QStringLiteral("无"));
    QCOMPARE(cell(list, 2, RecordListModel::Expense), QString());
    QCOMPARE(cell(list, 2, RecordListModel::Income), QStringLiteral("3500"));

    // An empty row, then the totals.
    for (int column = 0; column < RecordListModel::ColumnCount; ++column)
        QCOMPARE(cell(list, 3, column), QString());
    QCOMPARE(cell(list, 4, RecordListModel::Day), QStringLiteral("统计信息"));
    // The totals row sums all shown entries: 10 + 0.5 = 10.5 expense and 3500 income.
    QCOMPARE(cell(list, 4, RecordListModel::Expense), QStringLiteral("总支出:10.5"));
    QCOMPARE(cell(list, 4, RecordListModel::Income), QStringLiteral("总收入:3500"));
    QVERIFY(!cellData(list, 4, RecordListModel::RowNumber, Qt::DecorationRole).isNull());
    // entryNumberAt gives 0 for the totals row, so a command taking the selected number gets no
    // entry from it.
    QCOMPARE(modelOf(list)->entryNumberAt(4), 0);
    QVERIFY(list->isColumnHidden(RecordListModel::EntryNumber));
    QVERIFY(list->isEnabled());
}

// The standing view colours only the income cell. Month view colours the expense, income and note
// cells, blue or red by kind and black otherwise.
void TestRecordList::coloursByView()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 10, at(5, 2), QStringLiteral("早饭"));
    fixture.book().add(EntryKind::Income, 20, at(5, 3), QStringLiteral("工资"));
    fixture.book().add(EntryKind::Income, 0, at(5, 4), QStringLiteral("零"));
    MainWindow &window = fixture.start();
    const RecordList *list = recordList(window);
    const QColor red = RecordListModel::IncomeRed;
    const QColor blue = RecordListModel::ExpenseBlue;
    const QColor black(Qt::black);
    auto colour = [list](int row, int column) { return cellData(list, row, column, Qt::ForegroundRole); };

    // Standing views colour only the income cell: black for an expense, red otherwise.
    QCOMPARE(colour(0, RecordListModel::Income).value<QColor>(), black);
    QCOMPARE(colour(1, RecordListModel::Income).value<QColor>(), red);
    // An entry of kind income with amount 0 is still red, so the colour follows the entry's kind
    // rather than its amount.
    QCOMPARE(colour(2, RecordListModel::Income).value<QColor>(), red); // both amounts zero
    QVERIFY(colour(0, RecordListModel::Expense).isNull());
    QVERIFY(colour(1, RecordListModel::Note).isNull());
    // Alternating rows, except where a cell has its own colour.
    QVERIFY(cellData(list, 0, RecordListModel::Day, Qt::BackgroundRole).isNull());
    // Odd rows get a light background; a cell with its own foreground colour has none.
    QCOMPARE(cellData(list, 1, RecordListModel::Day, Qt::BackgroundRole).value<QColor>(), QColor(252, 252, 254));
    QVERIFY(cellData(list, 1, RecordListModel::Income, Qt::BackgroundRole).isNull());

    recordList(window)->fillMonth(QStringLiteral("2012/05"));
    QCOMPARE(colour(0, RecordListModel::Expense).value<QColor>(), blue);
    QCOMPARE(colour(0, RecordListModel::Income).value<QColor>(), black);
    QCOMPARE(colour(0, RecordListModel::Note).value<QColor>(), black);
    QCOMPARE(colour(1, RecordListModel::Income).value<QColor>(), red);
    QCOMPARE(colour(1, RecordListModel::Note).value<QColor>(), red);
    QVERIFY(colour(1, RecordListModel::Expense).isNull());
}

// In the standing view, this month's rows get a different row-number icon from older rows. Month
// and date-range views give every row the neutral icon, compared here by cacheKey.
void TestRecordList::thisMonthMarkerOnlyInStandingViews()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, at(4, 30));
    fixture.book().add(EntryKind::Expense, 1, at(5, 1));
    MainWindow &window = fixture.start();
    const RecordList *list = recordList(window);
    auto icon = [list](int row) {
        return cellData(list, row, RecordListModel::RowNumber, Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    const qint64 neutral = icon(0);
    const qint64 thisMonth = icon(1);
    QVERIFY(neutral != thisMonth);

    recordList(window)->fillMonth(QStringLiteral("2012/05"));
    QCOMPARE(icon(0), neutral);
    recordList(window)->fillDateRange(QDate(2012, 4, 1), QDate(2012, 5, 31));
    QCOMPARE(icon(1), neutral);
}

// The all view (2) on an empty book falls back to last 100, rewrites the setting to 0, disables
// the list and shows no dialog.
void TestRecordList::emptyViewFallsBackToLastHundred()
{
    MainWindowFixture fixture(May10);
    fixture.settings().write(QStringLiteral("显示记录"), QStringLiteral("2"));
    MainWindow &window = fixture.start();
    QVERIFY(viewButton(window, "last100Button")->isChecked());
    QCOMPARE(fixture.settings().read(QStringLiteral("显示记录")), QStringLiteral("0"));
    QCOMPARE(recordList(window)->model()->rowCount(), 0);
    QVERIFY(!recordList(window)->isEnabled());
    QVERIFY(fixture.dialogs.shown().isEmpty());
}

// Each view button writes its number to the setting and refills at once.
void TestRecordList::viewButtonsWriteTheSetting()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, at(4, 30));
    fixture.book().add(EntryKind::Expense, 2, at(5, 1));
    MainWindow &window = fixture.start();
    viewButton(window, "thisMonthButton")->click();
    QCOMPARE(fixture.settings().read(QStringLiteral("显示记录")), QStringLiteral("1"));
    QCOMPARE(days(recordList(window)), QStringLiteral("2012/05/01"));
    viewButton(window, "allButton")->click();
    QCOMPARE(fixture.settings().read(QStringLiteral("显示记录")), QStringLiteral("2"));
    QCOMPARE(days(recordList(window)), QStringLiteral("2012/04/30,2012/05/01"));

    // A value other than 0, 1 and 2 leaves the checked button in force.
    fixture.settings().write(QStringLiteral("显示记录"), QStringLiteral("7"));
    recordList(window)->fill();
    QVERIFY(viewButton(window, "allButton")->isChecked());
    QCOMPARE(modelOf(recordList(window))->entryCount(), 2);
}

// The month box holds months with entries, newest first; spinDown steps to older months and stops
// at the oldest, spinUp steps back.
void TestRecordList::monthViewLeavesStandingStateAlone()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, at(3, 3));
    fixture.book().add(EntryKind::Expense, 1, at(5, 1));
    MainWindow &window = fixture.start();
    QWidget *filter = namedChild<QWidget>(&window, QStringLiteral("filterPanel"));
    QComboBox *months = namedChild<QComboBox>(filter, QStringLiteral("monthBox"));
    QToolButton *older = namedChild<QToolButton>(filter, QStringLiteral("spinDown"));
    QCOMPARE(months->count(), 2);
    QCOMPARE(months->currentText(), QStringLiteral("2012/05"));
    older->click();
    QCOMPARE(months->currentText(), QStringLiteral("2012/03"));
    older->click(); // already at the oldest
    QCOMPARE(months->currentText(), QStringLiteral("2012/03"));
    namedChild<QToolButton>(filter, QStringLiteral("spinUp"))->click();
    QCOMPARE(months->currentText(), QStringLiteral("2012/05"));
    older->click();

    fixture.action("filterAction")->trigger();
    QVERIFY(filter->isVisible());
    // Showing a month closes the filter and lists only March, yet last 100 stays checked and no
    // setting is written.
    namedChild<QPushButton>(filter, QStringLiteral("monthButton"))->click();
    QVERIFY(!filter->isVisible());
    QCOMPARE(days(recordList(window)), QStringLiteral("2012/03/03"));
    QVERIFY(viewButton(window, "last100Button")->isChecked());
    QCOMPARE(fixture.settings().read(QStringLiteral("显示记录")), QString());

    // An empty month leaves the list as it was and does not fall back.
    recordList(window)->fillMonth(QStringLiteral("2011/01"));
    QCOMPARE(recordList(window)->model()->rowCount(), 0);
    QVERIFY(recordList(window)->isEnabled());
}

void TestRecordList::dateRange()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, at(5, 1, 0));
    fixture.book().add(EntryKind::Expense, 2, at(5, 2, 23));
    fixture.book().add(EntryKind::Expense, 4, QDateTime(QDate(2012, 5, 3), QTime(0, 0, 0)));
    MainWindow &window = fixture.start();
    QWidget *filter = namedChild<QWidget>(&window, QStringLiteral("filterPanel"));
    QDateEdit *start = namedChild<QDateEdit>(filter, QStringLiteral("startPicker"));
    QDateEdit *end = namedChild<QDateEdit>(filter, QStringLiteral("endPicker"));
    QPushButton *show = namedChild<QPushButton>(filter, QStringLiteral("rangeButton"));
    // The pickers start at the first of the clock's month and at the clock's day.
    QCOMPARE(start->date(), QDate(2012, 5, 1));
    QCOMPARE(end->date(), QDate(2012, 5, 10));

    fixture.action("filterAction")->trigger();
    // A start after the end gives one information box, keeps the filter open and leaves the three
    // entries listed.
    start->setDate(QDate(2012, 5, 2));
    end->setDate(QDate(2012, 5, 1));
    fixture.dialogs.answerOk();
    show->click();
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("提示"));
    QCOMPARE(fixture.dialogs.last().icon, Dialogs::Icon::Information);
    QVERIFY(filter->isVisible());
    QCOMPARE(modelOf(recordList(window))->entryCount(), 3);

    // One day, late in the evening included.
    end->setDate(QDate(2012, 5, 2));
    show->click();
    QVERIFY(!filter->isVisible());
    QCOMPARE(days(recordList(window)), QStringLiteral("2012/05/02"));
    QCOMPARE(cell(recordList(window), 2, RecordListModel::Expense), QStringLiteral("总支出:2"));

    // Widening the end to 2012/05/03 takes in the midnight entry, while 2012/05/01 00:00 stays
    // outside the start.
    recordList(window)->fillDateRange(QDate(2012, 5, 2), QDate(2012, 5, 3));
    QCOMPARE(days(recordList(window)), QStringLiteral("2012/05/02,2012/05/03"));
}

// Delete follows the selection: disabled with none, enabled on an entry row, disabled again on the
// totals and blank rows. The selected row's EntryNumber cell holds the number that add returned.
void TestRecordList::selectionEnablesDelete()
{
    MainWindowFixture fixture(May10);
    const qint64 number = fixture.book().add(EntryKind::Expense, 1, at(5, 1));
    MainWindow &window = fixture.start();
    RecordList *list = recordList(window);
    const QPushButton *deleteButton = namedChild<QPushButton>(&window, QStringLiteral("deleteButton"));
    QVERIFY(!deleteButton->isEnabled());
    list->selectRow(0);
    QVERIFY(deleteButton->isEnabled());
    QCOMPARE(list->selectionModel()->selectedRows(RecordListModel::EntryNumber).first().data().toLongLong(), number);
    list->selectRow(2); // the totals row
    QVERIFY(!deleteButton->isEnabled());
    list->selectRow(1); // the empty row
    QVERIFY(!deleteButton->isEnabled());
}

// The this-month view (1) is empty because the only entry is in April, so fill() must fall back to
// last 100.
void TestRecordList::unwritableSettingsStillFallBack()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, at(4, 30));
    MainWindow &window = fixture.start();
    fixture.settings().write(QStringLiteral("显示记录"), QStringLiteral("1"));
    {
        // Nothing can be written: the fall-back to the last 100 must not wait for the setting.
        FileSizeLimit nothingWritable(0);
        fixture.dialogs.answerOk();
        recordList(window)->fill();
    }
    QVERIFY(viewButton(window, "last100Button")->isChecked());
    QCOMPARE(days(recordList(window)), QStringLiteral("2012/04/30"));
    // The fall-back happened, yet the stored value is still 1 and a single dialog reports that the
    // setting was not saved.
    QCOMPARE(fixture.settings().read(QStringLiteral("显示记录")), QStringLiteral("1"));
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    QVERIFY(fixture.dialogs.last().text.contains(QStringLiteral("设置没有保存")));
}

void TestRecordList::viewChosenThroughAccessibilityIsShown()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, at(4, 30));
    fixture.book().add(EntryKind::Expense, 2, at(5, 1));
    MainWindow &window = fixture.start();
    QCOMPARE(modelOf(recordList(window))->entryCount(), 2);

    // A screen reader toggles the button; no click is involved.
    QRadioButton *thisMonth = viewButton(window, "thisMonthButton");
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(thisMonth);
    QVERIFY(accessible && accessible->actionInterface());
    // The toggle action checks the button without a click, so the view must follow the toggled
    // state, not only the clicked signal.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(thisMonth->isChecked());
    QCOMPARE(days(recordList(window)), QStringLiteral("2012/05/01"));
    QCOMPARE(fixture.settings().read(QStringLiteral("显示记录")), QStringLiteral("1"));
}

// A book whose entry table lacks the note column gives one dialog at start that names the column
// and the book file, and lists nothing.
void TestRecordList::bookWithoutAColumnShowsNoBlankRows()
{
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 1, at(5, 1));
    DbConnection &book = fixture.book().book().connection();
    // Rebuilt without the note column, as a book damaged by another tool might be.
    for (const char *statement : {"alter table home_sz rename to home_sz_old",
                                  "create table home_sz as select 我的编号, 我的日期, 我的支出, 我的收入, 我的操作员,"
                                  " 我的日, 我的月, 我的年, 我的时间 from home_sz_old",
                                  "drop table home_sz_old"})
        QVERIFY(book.execute(QString::fromUtf8(statement)));
    fixture.dialogs.answerOk();
    MainWindow &window = fixture.start();
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    QVERIFY(fixture.dialogs.last().text.contains(QStringLiteral("我的备注")));
    QVERIFY(fixture.dialogs.last().text.contains(fixture.home.bookDir() + QStringLiteral("home.mdb")));
    QCOMPARE(recordList(window)->model()->rowCount(), 0);
}

void TestRecordList::damagedBookIsReportedAtEveryAction()
{
    MainWindowFixture fixture(May10);
    // book() creates the book file so there is a file to overwrite; the junk is "damaged " 600
    // times, 4800 bytes.
    fixture.book();
    const QString path = fixture.home.bookDir() + QStringLiteral("home.mdb");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray junk = QByteArray("damaged ").repeated(600);
    file.write(junk);
    file.close();

    fixture.dialogs.answerOk();
    MainWindow &window = fixture.start();
    // The window still opens, with a single message for the whole start.
    QVERIFY(window.isVisible());
    // Said once for the whole start, in words a user can act on, naming the file.
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    QVERIFY(fixture.dialogs.last().text.startsWith(QStringLiteral("账本文件已损坏或不是本软件的账本: ") + path));

    // Every later action says it again instead of doing nothing.
    for (int action = 0; action < 2; ++action) {
        // Pending events are run before each refresh so that nothing queued earlier adds a dialog
        // to the count.
        QCoreApplication::processEvents();
        fixture.dialogs.answerOk();
        fixture.action("refreshAction")->trigger();
        QCOMPARE(fixture.dialogs.shown().size(), 2 + action);
    }
    // The file is byte-for-byte the same afterwards, so no start or refresh wrote to it.
    QCOMPARE(contentOf(path), junk);
    QCOMPARE(fixture.dialogs.unexpected(), 0);
}

QTEST_MAIN(TestRecordList)
#include "TestRecordList.moc"
