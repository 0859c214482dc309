/*
 * Tests the share pages, which split a period's expense and income by person or by note. It covers
 * the ranking of sums, the ten-line legend with its 其它 line, the grid height, and what each
 * SharePanel shows. The fixture writes entries to a test book. page builds a breakdown for one
 * field and adds 所有年 and two years, both to the page and to the shared known years. It then
 * selects the first period, computes when shown and shows the page. shownBy reads a panel back
 * through its named children, so tests compare plain strings.
 */
#include "FixedClock.h"
#include "NamedChild.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"
#include "ui/stats/ShareBreakdown.h"
#include "ui/stats/SharePanel.h"
#include "ui/stats/ShareRanking.h"
#include "ui/stats/StatisticsState.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

using Sums = QList<std::pair<QString, double>>;

QStringList namesOf(const QList<LegendEntry> &legend)
{
    QStringList names;
    for (const LegendEntry &entry : legend)
        names.append(entry.name);
    return names;
}

// What a panel shows: its legend lines "name|bar width|percent", the total and the grid.
struct Shown
{
    QStringList legend;
    QString total;
    QStringList grid;
    int gridHeight = 0;
};

// One side of a share page.
const SharePanel *panelOf(const ShareBreakdown &page, ShareBreakdown::Side side)
{
    return namedChild<SharePanel>(
        &page, side == ShareBreakdown::Expense ? QStringLiteral("expenseShares") : QStringLiteral("incomeShares"));
}

// The part of a panel's legend line with the index: "shareName", "shareBar" or "sharePercent".
template <typename T>
T *legendPart(const SharePanel *panel, const char *part, int index)
{
    return namedChild<T>(panel, QLatin1String(part) + QString::number(index));
}

const QTableWidget *gridOf(const SharePanel *panel)
{
    return namedChild<QTableWidget>(panel, QStringLiteral("shareGrid"));
}

Shown shownBy(const SharePanel *panel)
{
    Shown shown;
    // The legend has a fixed number of slots. A slot whose name is hidden within the panel is
    // unused and skipped, and a line whose bar or percent is hidden is marked incomplete.
    for (int i = 0; i < SharePanel::Legends; ++i) {
        const QLabel *name = legendPart<QLabel>(panel, "shareName", i);
        const QFrame *bar = legendPart<QFrame>(panel, "shareBar", i);
        const QLabel *percent = legendPart<QLabel>(panel, "sharePercent", i);
        if (!name->isVisibleTo(panel))
            continue;
        const bool complete = bar->isVisibleTo(panel) && percent->isVisibleTo(panel);
        shown.legend.append(name->text() + u'|' + QString::number(bar->width()) + u'|' + percent->text()
                            + (complete ? QString() : QStringLiteral("|incomplete")));
    }
    shown.total = namedChild<QLabel>(panel, QStringLiteral("shareTotal"))->text();
    const QTableWidget *grid = gridOf(panel);
    for (int row = 0; row < grid->rowCount(); ++row)
        shown.grid.append(grid->item(row, 0)->text() + u'|' + grid->item(row, 1)->text() + u'|'
                          + grid->item(row, 2)->text());
    shown.gridHeight = grid->height();
    return shown;
}

struct Fixture
{
    Fixture() : clock(QDateTime(QDate(2012, 5, 9), QTime(10, 0))), book(home.dataDir()) { }

    void entry(EntryKind kind, double amount, const QDate &day, const QString &note, const QString &person)
    {
        book.add(kind, amount, QDateTime(day, QTime(9, 0)), note, person);
    }

    // A page as the window's opening prepares it: every year, "所有年" chosen.
    std::unique_ptr<ShareBreakdown> page(ShareBreakdown::Field field)
    {
        // Periods go into both the page and state.knownYears, with 所有年 first, so the first period
        // selected is 所有年.
        auto shares = std::make_unique<ShareBreakdown>(field, book.book(), state);
        state.knownYears.add(ShareBreakdown::AllYears);
        shares->addPeriod(ShareBreakdown::AllYears);
        for (const QString &year : {QStringLiteral("2011"), QStringLiteral("2012")}) {
            shares->addPeriod(year);
            state.knownYears.add(year);
        }
        shares->selectFirstPeriod();
        shares->computeWhenShown();
        shares->show();
        return shares;
    }

    TempHome home;
    FixedClock clock;
    ScriptedDialogs dialogs;
    TestBook book;
    StatisticsState state;
};

QString captionOf(const SharePanel *panel)
{
    return namedChild<QLabel>(panel, QStringLiteral("shareCaption"))->text();
}

QComboBox *periodsOf(const ShareBreakdown *page)
{
    return namedChild<QComboBox>(page, QStringLiteral("sharePeriod"));
}

} // namespace

class TestShareBreakdown : public QObject
{
    Q_OBJECT
private slots:
    void ranking_data();
    void ranking();
    void legendOfTenAndMore();
    void threePeopleShareTheExpense();
    void thresholdsOfPeopleAndNotes();
    void granularityChoosesTheLatestPeriod();
    void emptyPeriodAndTextsFromTheBook();
};

void TestShareBreakdown::ranking_data()
{
    QTest::addColumn<Sums>("sums");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QList<qint64>>("amounts");
    // Sums arrive in the query's order, and rank sorts them by amount, largest first, keeping
    // whole amounts. In the next row, y's 10.7 ranks above x's 10.2 before both are cut to 10.
    QTest::newRow("largest first") << Sums{{"a", 200}, {"b", 500}, {"c", 300}} << QStringList{"b", "c", "a"}
                                   << QList<qint64>{500, 300, 200};
    QTest::newRow("10.7 above 10.2, both shown as 10")
        << Sums{{"x", 10.2}, {"y", 10.7}} << QStringList{"y", "x"} << QList<qint64>{10, 10};
    QTest::newRow("equal sums keep the query's order")
        << Sums{{"p", 7}, {"q", 9}, {"r", 7}} << QStringList{"q", "p", "r"} << QList<qint64>{9, 7, 7};
    // Both are 16777216 as single-precision numbers; compared as doubles, n would come first.
    QTest::newRow("equal as single-precision numbers")
        << Sums{{"m", 16777216.2}, {"n", 16777216.9}} << QStringList{"m", "n"} << QList<qint64>{16777216, 16777216};
    // A sum at or below the threshold is dropped, and so is a negative one.
    QTest::newRow("nothing above 0.0000001 is kept")
        << Sums{{"z", 0.00000001}, {"w", -5}, {"v", 3}} << QStringList{"v"} << QList<qint64>{3};
}

void TestShareBreakdown::ranking()
{
    QFETCH(Sums, sums);
    QFETCH(QStringList, order);
    QFETCH(QList<qint64>, amounts);
    QStringList names;
    QList<qint64> whole;
    for (const ShareItem &item : ShareRanking::rank(sums)) {
        names.append(item.name);
        whole.append(item.amount);
    }
    QCOMPARE(names, order);
    QCOMPARE(whole, amounts);
}

void TestShareBreakdown::legendOfTenAndMore()
{
    QList<ShareItem> twelve;
    // Twelve items, from 120 down to 10, totalling 780.
    for (int i = 0; i < 12; ++i)
        twelve.append({QStringLiteral("n%1").arg(i + 1), 120 - i * 10});
    // Past ten items, the legend keeps nine names and folds the rest into 其它: n10 to n12 give 30 +
    // 20 + 10 = 60.
    const QList<LegendEntry> legend = ShareRanking::legend(twelve);
    QCOMPARE(legend.size(), 10);
    QCOMPARE(legend[8].name, QStringLiteral("n9"));
    QCOMPARE(legend[9].name, QStringLiteral("其它"));
    QCOMPARE(legend[9].amount, qint64(30 + 20 + 10));
    // 60 of a total of 780.
    QCOMPARE(legend[9].percent, QStringLiteral("7.69%"));
    // 16 is 60/780 of 216, the width a 100% line shows later, with the fraction dropped.
    QCOMPARE(legend[9].barWidth, 16);

    // Exactly ten: nine names and "其它" holding the tenth.
    const QList<LegendEntry> ten = ShareRanking::legend(twelve.mid(0, 10));
    // With exactly ten items, the tenth is shown as 其它 and keeps its own amount of 30.
    QCOMPARE(namesOf(ten).last(), QStringLiteral("其它"));
    QCOMPARE(ten.last().amount, qint64(30));
    QCOMPARE(ShareRanking::legend(twelve.mid(0, 9)).size(), 9);
    QCOMPARE(namesOf(ShareRanking::legend(twelve.mid(0, 9))).last(), QStringLiteral("n9"));

    // The height is 20 per line plus 10, as 1 gives 30 and 8 gives 170, but 9 gives 187 rather
    // than 190. The three-person grid below is 4 * 20 + 10 high.
    QCOMPARE(ShareRanking::gridHeight(1), 30);
    QCOMPARE(ShareRanking::gridHeight(8), 170);
    QCOMPARE(ShareRanking::gridHeight(9), 187);
}

void TestShareBreakdown::threePeopleShareTheExpense()
{
    Fixture f;
    f.entry(EntryKind::Expense, 500, QDate(2012, 5, 1), QStringLiteral("房租"), QStringLiteral("妈妈"));
    f.entry(EntryKind::Expense, 300, QDate(2011, 5, 1), QStringLiteral("电费"), QStringLiteral("爸爸"));
    // 200.9 is kept as 200, so the total reads 1000 and the shares are exactly 50, 30 and 20
    // percent.
    f.entry(EntryKind::Expense, 200.9, QDate(2012, 5, 2), QStringLiteral("话费"), QStringLiteral("自己"));
    f.entry(EntryKind::Income, 3000, QDate(2012, 5, 3), QStringLiteral("工资"), QStringLiteral("爸爸"));
    const auto page = f.page(ShareBreakdown::Field::Person);

    const Shown expense = shownBy(panelOf(*page, ShareBreakdown::Expense));
    QCOMPARE(captionOf(panelOf(*page, ShareBreakdown::Expense)), QStringLiteral("人员支出百分比"));
    // The bar widths are shares of 216 with fractions dropped: 108, 64.8 cut to 64, and 43.2 cut
    // to 43.
    QCOMPARE(
        expense.legend,
        QStringList({QStringLiteral("妈妈|108|50%"), QStringLiteral("爸爸|64|30%"), QStringLiteral("自己|43|20%")}));
    QCOMPARE(expense.total, QStringLiteral("总金额:1000"));
    QCOMPARE(expense.grid,
             QStringList(
                 {QStringLiteral("妈妈|500|50 %"), QStringLiteral("爸爸|300|30 %"), QStringLiteral("自己|200|20 %")}));
    QCOMPARE(expense.gridHeight, 4 * 20 + 10);
    // The percentage follows its bar.
    const SharePanel *panel = panelOf(*page, ShareBreakdown::Expense);
    // The percent label sits 5 past the end of its 108-wide bar.
    QCOMPARE(legendPart<QLabel>(panel, "sharePercent", 0)->x(),
             legendPart<QFrame>(panel, "shareBar", 0)->x() + 108 + 5);
    // Grid rows alternate between two background colours.
    QCOMPARE(gridOf(panel)->item(0, 0)->background().color(), QColor(253, 255, 232));
    QCOMPARE(gridOf(panel)->item(1, 0)->background().color(), QColor(244, 252, 255));

    const Shown income = shownBy(panelOf(*page, ShareBreakdown::Income));
    QCOMPARE(captionOf(panelOf(*page, ShareBreakdown::Income)), QStringLiteral("人员收入百分比"));
    // The only income, 3000 by 爸爸, fills the whole bar.
    QCOMPARE(income.legend, QStringList{QStringLiteral("爸爸|216|100%")});

    // Another period from the selector: both panels follow.
    QCOMPARE(periodsOf(page.get())->currentIndex(), 0);
    // Key down moves the selector from 所有年 to the next year, and both panels recompute with no
    // further call.
    QTest::keyClick(periodsOf(page.get()), Qt::Key_Down);
    QCOMPARE(periodsOf(page.get())->currentText(), QStringLiteral("2011"));
    QCOMPARE(shownBy(panelOf(*page, ShareBreakdown::Expense)).legend, QStringList{QStringLiteral("爸爸|216|100%")});
    QCOMPARE(shownBy(panelOf(*page, ShareBreakdown::Income)).total, QStringLiteral("总金额:0"));
}

void TestShareBreakdown::thresholdsOfPeopleAndNotes()
{
    Fixture f;
    f.entry(EntryKind::Expense, 10, QDate(2012, 5, 1), QStringLiteral("正好十元"), QStringLiteral("一元的人"));
    f.entry(EntryKind::Expense, 10.5, QDate(2012, 5, 1), QStringLiteral("十元半"), QStringLiteral("自己"));
    f.entry(EntryKind::Expense, 1, QDate(2012, 5, 2), QStringLiteral("零钱"), QStringLiteral("一元整"));
    f.entry(EntryKind::Expense, 0.99, QDate(2012, 5, 2), QStringLiteral("零钱"), QStringLiteral("不到一元"));

    const auto notes = f.page(ShareBreakdown::Field::Note);
    QCOMPARE(captionOf(panelOf(*notes, ShareBreakdown::Expense)), QStringLiteral("各项支出百分比"));
    // For notes, 十元半 at 10.5 is kept, while 正好十元 at exactly 10 and 零钱 at 1 + 0.99 are not.
    QCOMPARE(shownBy(panelOf(*notes, ShareBreakdown::Expense)).grid, QStringList{QStringLiteral("十元半|10|100 %")});
    QCOMPARE(captionOf(panelOf(*notes, ShareBreakdown::Income)), QStringLiteral("各项收入百分比"));

    const auto people = f.page(ShareBreakdown::Field::Person);
    // For people, exactly 1 is kept and 0.99 is not. 自己's 10.5 ranks above the other 10 before
    // both show as 10. The percentages use the whole amounts: 10/21 = 47.62%.
    QCOMPARE(shownBy(panelOf(*people, ShareBreakdown::Expense)).grid,
             QStringList({QStringLiteral("自己|10|47.62 %"), QStringLiteral("一元的人|10|47.62 %"),
                          QStringLiteral("一元整|1|4.76 %")}));
}

void TestShareBreakdown::granularityChoosesTheLatestPeriod()
{
    Fixture f;
    f.entry(EntryKind::Expense, 50, QDate(2011, 12, 31), QStringLiteral("年货"), QStringLiteral("妈妈"));
    f.entry(EntryKind::Expense, 80, QDate(2012, 4, 2), QStringLiteral("书"), QStringLiteral("爸爸"));
    f.entry(EntryKind::Expense, 20, QDate(2012, 5, 3), QStringLiteral("菜"), QStringLiteral("自己"));
    f.entry(EntryKind::Expense, 30, QDate(2012, 5, 4), QStringLiteral("菜"), QStringLiteral("妈妈"));
    const auto page = f.page(ShareBreakdown::Field::Person);
    // Months and days go into the shared state after the page is built; clicking a granularity
    // reads them then.
    for (const QString &month : {QStringLiteral("2011/12"), QStringLiteral("2012/04"), QStringLiteral("2012/05")})
        f.state.knownMonths.add(month);
    for (const QString &day : {QStringLiteral("2012/05/03"), QStringLiteral("2012/05/04")})
        f.state.knownDays.add(day);

    namedChild<QRadioButton>(page.get(), QStringLiteral("shareByMonth"))->click();
    QCOMPARE(periodsOf(page.get())->count(), 3);
    // By month, the latest month is chosen, not the first one listed.
    QCOMPARE(periodsOf(page.get())->currentText(), QStringLiteral("2012/05"));
    QCOMPARE(shownBy(panelOf(*page, ShareBreakdown::Expense)).grid,
             QStringList({QStringLiteral("妈妈|30|60 %"), QStringLiteral("自己|20|40 %")}));

    namedChild<QRadioButton>(page.get(), QStringLiteral("shareByDay"))->click();
    QCOMPARE(periodsOf(page.get())->currentText(), QStringLiteral("2012/05/04"));
    QCOMPARE(shownBy(panelOf(*page, ShareBreakdown::Expense)).grid, QStringList{QStringLiteral("妈妈|30|100 %")});

    // Back to years: the latest year, not "所有年".
    namedChild<QRadioButton>(page.get(), QStringLiteral("shareByYear"))->click();
    // 所有年 stays at index 0, yet the latest year is chosen, with a total of 80 + 20 + 30 = 130.
    QCOMPARE(periodsOf(page.get())->itemText(0), ShareBreakdown::AllYears);
    QCOMPARE(periodsOf(page.get())->currentText(), QStringLiteral("2012"));
    QCOMPARE(shownBy(panelOf(*page, ShareBreakdown::Expense)).total, QStringLiteral("总金额:130"));
}

void TestShareBreakdown::emptyPeriodAndTextsFromTheBook()
{
    Fixture f;
    f.entry(EntryKind::Income, 60, QDate(2012, 5, 1), QStringLiteral("<b>奖金</b>"), QStringLiteral("<i>妈妈</i>"));
    const auto page = f.page(ShareBreakdown::Field::Person);
    const SharePanel *income = panelOf(*page, ShareBreakdown::Income);
    const QLabel *first = legendPart<QLabel>(income, "shareName", 0);
    QCOMPARE(first->text(), QStringLiteral("<i>妈妈</i>"));
    // Names from the book are shown as plain text, so the markup appears literally.
    QCOMPARE(first->textFormat(), Qt::PlainText);

    const Shown empty = shownBy(panelOf(*page, ShareBreakdown::Expense));
    QCOMPARE(empty.legend, QStringList());
    QCOMPARE(empty.total, QStringLiteral("总金额:0"));
    QCOMPARE(empty.grid, QStringList());
    // An empty grid is 30 high, the same as gridHeight(1).
    QCOMPARE(empty.gridHeight, 30);
}

QTEST_MAIN(TestShareBreakdown)
#include "TestShareBreakdown.moc"
