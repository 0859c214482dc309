/*
 * Qt Test cases for the overview panel, which shows five labelled blocks: indexes 0 to 2 for
 * months, 3 for the clock's year and 4 for the year before, each with a title and expense, income
 * and total lines. Month blocks carry rich-text tips with daily averages and a projection, and the
 * summary button shows the same figures as plain text in a message box. Each test fixes the clock
 * through the fixture, adds entries, starts the window and reads labels by object name. The
 * data-driven wholeYuan cases check the truncation that all shown sums go through.
 */
#include "MainWindowFixture.h"
#include "NamedChild.h"
#include "ui/main/OverviewSummary.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// A fixed 10:00 on the given day.
QDateTime day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(10, 0, 0));
}

const QWidget *overviewPanel(const MainWindow &window)
{
    return namedChild<QWidget>(&window, QStringLiteral("overviewPanel"));
}

QString labelText(const QWidget *panel, const QString &name)
{
    // A missing label yields an empty string, so a wrong name shows up as a QCOMPARE mismatch
    // instead of a null dereference.
    const QLabel *label = namedChild<QLabel>(panel, name);
    return label ? label->text() : QString();
}

QString blockTitle(const QWidget *panel, int index)
{
    return labelText(panel, QStringLiteral("blockTitle%1").arg(index));
}

// The title, then the expense, income and total lines.
QStringList block(const QWidget *panel, int index)
{
    QStringList texts = {blockTitle(panel, index)};
    for (int line = 0; line < 3; ++line)
        texts.append(labelText(panel, QStringLiteral("blockValue%1_%2").arg(index).arg(line)));
    return texts;
}

// The balloon tip of a month block as it reads, with its "<br>" breaks and "<hr>" rule. It is
// shown as rich text in which blanks are kept as "&nbsp;", so that the figures line up.
QString monthTip(const QWidget *panel, int index)
{
    const QWidget *marker = namedChild<QWidget>(panel, QStringLiteral("tipMarker%1").arg(index));
    QString tip = marker ? marker->toolTip() : QString();
    // Anything not wrapped in <qt>…</qt>, or still holding a plain blank, is returned with a
    // marker prefix so the comparison fails and prints the raw tip.
    if (!tip.startsWith(QStringLiteral("<qt>")) || !tip.endsWith(QStringLiteral("</qt>")) || tip.contains(u' '))
        return QStringLiteral("not a rich text tip: ") + tip;
    // mid(4, size - 9) drops "<qt>" (4 chars) and "</qt>" (5 chars); for "<qt>ab</qt>", size 11
    // gives mid(4, 2) = "ab".
    return tip.mid(4, tip.size() - 9).replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
}

int monthCount(const MainWindow &window)
{
    // The month box lists months that hold entries: 0 for an empty book and 1 when only March has
    // entries.
    return namedChild<QComboBox>(&window, QStringLiteral("monthBox"))->count();
}

} // namespace

class TestOverview : public QObject
{
    Q_OBJECT
private slots:
    void emptyBook();
    void onlyMarchEntries();
    void sumsAreCutToWholeYuan();
    void currentMonthProjection();
    void futureMonthComesFirst();
    void summaryMessage();
    void wholeYuan_data();
    void wholeYuan();
};

// With no entries, the blocks start at the clock's month (May 2012) and every figure is 0.
void TestOverview::emptyBook()
{
    MainWindowFixture fixture(day(2012, 5, 6));
    MainWindow &window = fixture.start();
    const QWidget *panel = overviewPanel(window);
    QCOMPARE(block(panel, 0), QStringList({"2012年05月的收支信息", "0", "0", "0"}));
    QCOMPARE(block(panel, 1), QStringList({"2012年04月的收支信息", "0", "0", "0"}));
    QCOMPARE(block(panel, 2), QStringList({"2012年03月的收支信息", "0", "0", "0"}));
    QCOMPARE(block(panel, 3), QStringList({"2012年的总体收支信息", "0", "0", "0"}));
    QCOMPARE(block(panel, 4), QStringList({"2011年的总体收支信息", "0", "0", "0"}));
    QCOMPARE(monthCount(window), 0);
}

// Block 0 is March, the latest month with entries, even though the clock is in May; the total is
// income minus expense, 620 - 310 = 310.
void TestOverview::onlyMarchEntries()
{
    MainWindowFixture fixture(day(2012, 5, 6));
    fixture.book().add(EntryKind::Expense, 310, day(2012, 3, 3));
    fixture.book().add(EntryKind::Income, 620, day(2012, 3, 20));
    MainWindow &window = fixture.start();
    const QWidget *panel = overviewPanel(window);
    QCOMPARE(block(panel, 0), QStringList({"2012年03月的收支信息", "310", "620", "310"}));
    QCOMPARE(blockTitle(panel, 1), QStringLiteral("2012年02月的收支信息"));
    QCOMPARE(blockTitle(panel, 2), QStringLiteral("2012年01月的收支信息"));
    QCOMPARE(block(panel, 3), QStringList({"2012年的总体收支信息", "310", "620", "310"}));
    QCOMPARE(blockTitle(panel, 4), QStringLiteral("2011年的总体收支信息"));
    // A past month averages over all its 31 days.
    QCOMPARE(monthTip(panel, 0),
             QStringLiteral("2012年03收支信息<br><hr><br>总支出:310   平均每日支出:10 (31Days) 预计全月支出:310"
                            "<br>总收入:620   平均每日收入:20 (31Days)"));
    // The tip keeps the blanks that line the figures up.
    QVERIFY(namedChild<QWidget>(panel, QStringLiteral("tipMarker0"))
                ->toolTip()
                .contains(QStringLiteral("总支出:310&nbsp;&nbsp;&nbsp;平均每日支出")));
    // February 2012 has 29 days (leap year). Each amount is padded to six characters: "310" takes
    // 3 blanks and "0" takes 5.
    QCOMPARE(monthTip(panel, 1),
             QStringLiteral("2012年02收支信息<br><hr><br>总支出:0     平均每日支出:0 (29Days)"
                            "<br>总收入:0     平均每日收入:0 (29Days)"));
    QCOMPARE(monthCount(window), 1);
}

// Shown sums are truncated, not rounded: 99.9 shows as 99 and the total as 0 - 99 = -99. Block 1
// is December 2011, the next earlier month with entries, not April.
void TestOverview::sumsAreCutToWholeYuan()
{
    MainWindowFixture fixture(day(2012, 5, 6));
    fixture.book().add(EntryKind::Expense, 99.9, day(2012, 5, 1));
    fixture.book().add(EntryKind::Expense, 0.1, day(2011, 12, 1));
    fixture.book().add(EntryKind::Expense, 0.2, day(2011, 12, 2));
    fixture.book().add(EntryKind::Expense, 0.7, day(2011, 12, 3));
    MainWindow &window = fixture.start();
    const QWidget *panel = overviewPanel(window);
    QCOMPARE(block(panel, 0), QStringList({"2012年05月的收支信息", "99", "0", "-99"}));
    // 0.1 + 0.2 + 0.7 is one yuan, not 0.999...
    QCOMPARE(block(panel, 1), QStringList({"2011年12月的收支信息", "1", "0", "-1"}));
    QCOMPARE(block(panel, 4), QStringList({"2011年的总体收支信息", "1", "0", "-1"}));
}

// The clock's month averages expense over the 10 days so far: 300 / 10 = 30 per day, projected as
// 30 × 31 = 930. Income is averaged over all 31 days: 3100 / 31 = 100.
void TestOverview::currentMonthProjection()
{
    MainWindowFixture fixture(day(2012, 5, 10));
    fixture.book().add(EntryKind::Expense, 300, day(2012, 5, 2));
    fixture.book().add(EntryKind::Income, 3100, day(2012, 5, 5));
    fixture.book().add(EntryKind::Expense, 50, day(2012, 4, 2));
    MainWindow &window = fixture.start();
    const QWidget *panel = overviewPanel(window);
    QCOMPARE(monthTip(panel, 0),
             QStringLiteral("2012年05收支信息<br><hr><br>总支出:300   平均每日支出:30 (10Days) 预计全月支出:930"
                            "<br>总收入:3100  平均每日收入:100 (31Days)"));
    // Later blocks project nothing.
    QCOMPARE(monthTip(panel, 1),
             QStringLiteral("2012年04收支信息<br><hr><br>总支出:50    平均每日支出:1 (30Days)"
                            "<br>总收入:0     平均每日收入:0 (30Days)"));
}

// A July entry after the clock's May date puts July first, with a short tip of totals only. The
// next blocks are May, the latest earlier month with entries, then April.
void TestOverview::futureMonthComesFirst()
{
    MainWindowFixture fixture(day(2012, 5, 10));
    fixture.book().add(EntryKind::Expense, 80, day(2012, 7, 1));
    fixture.book().add(EntryKind::Income, 5, day(2012, 7, 2));
    fixture.book().add(EntryKind::Expense, 10, day(2012, 5, 1));
    MainWindow &window = fixture.start();
    const QWidget *panel = overviewPanel(window);
    QCOMPARE(blockTitle(panel, 0), QStringLiteral("2012年07月的收支信息"));
    QCOMPARE(monthTip(panel, 0), QStringLiteral("2012年07信息<br><hr><br>总支出:80 总收入:5"));
    QCOMPARE(blockTitle(panel, 1), QStringLiteral("2012年05月的收支信息"));
    QCOMPARE(blockTitle(panel, 2), QStringLiteral("2012年04月的收支信息"));
}

// The summary needs the overview panel visible, so the appearance is switched first. Its text is
// the plain form of the tips: CRLF breaks, a blank line between months and no markup.
void TestOverview::summaryMessage()
{
    MainWindowFixture fixture(day(2012, 5, 10));
    MainWindow &window = fixture.start();
    namedChild<QToolButton>(&window, QStringLiteral("appearanceButton"))->click();
    QVERIFY(overviewPanel(window)->isVisible());
    fixture.dialogs.answerOk();
    namedChild<QToolButton>(overviewPanel(window), QStringLiteral("summaryButton"))->click();
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("统计概况"));
    QCOMPARE(fixture.dialogs.last().icon, Dialogs::Icon::Information);
    const QString text = fixture.dialogs.last().text;
    QVERIFY(
        text.startsWith(QStringLiteral("2012年05收支信息\r\n总支出:0     平均每日支出:0 (10Days) 预计全月支出:0\r\n")));
    QVERIFY(text.contains(QStringLiteral("\r\n\r\n2012年04收支信息\r\n")));
    QVERIFY(!text.contains(u'<'));
}

void TestOverview::wholeYuan_data()
{
    QTest::addColumn<double>("sum");
    QTest::addColumn<qint64>("shown");
    QTest::newRow("cut") << 99.9 << qint64(99);
    QTest::newRow("noise below a whole") << 0.1 + 0.2 + 0.7 << qint64(1);
    // Truncation goes toward zero, so -350.5 becomes -350, not -351.
    QTest::newRow("negative") << -350.5 << qint64(-350);
    QTest::newRow("zero") << 0.0 << qint64(0);
}

void TestOverview::wholeYuan()
{
    QFETCH(double, sum);
    QFETCH(qint64, shown);
    QCOMPARE(OverviewSummary::wholeYuan(sum), shown);
}

QTEST_MAIN(TestOverview)
#include "TestOverview.moc"
