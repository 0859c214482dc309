/*
 * Tests the keyword page of the statistics window: its controls, the keyword lists filled from the
 * usage counters, the report it writes and opens in a print window, and the single dialog shown
 * when the page cannot be written. The fixture adds four entries, counting each note and person,
 * then builds, prepares and shows the window and makes the keyword form the current tab. Web views
 * are replaced by fakes whose URL and text can be read. A print window left visible is deleted
 * when the fixture ends, so tests do not see one another's windows.
 */
#include "FakeWebView.h"
#include "FixedClock.h"
#include "NamedChild.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"
#include "store/UsageCounters.h"
#include "ui/common/SingleWindows.h"
#include "ui/stats/ReportPrintWindow.h"
#include "ui/stats/StatisticsState.h"
#include "ui/stats/StatisticsWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Returns the first visible top-level report print window, or null when no run has opened one.
ReportPrintWindow *printWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<ReportPrintWindow *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// The keyword page of a statistics window on a book of four entries.
struct Fixture
{
    // The book is built from home.dataDir(), which works because home is declared before book and
    // so is constructed first.
    Fixture() : clock(QDateTime(QDate(2012, 5, 9), QTime(10, 0))), book(home.dataDir())
    {
        add(EntryKind::Expense, 12.5, 3, QStringLiteral("早饭<b>"), QStringLiteral("妈妈"));
        add(EntryKind::Income, 100, 4, QStringLiteral("饭钱"), QStringLiteral("爸爸"));
        // Of the expense notes, 早饭<b> and 年夜饭 hold 饭, giving 12.5 + 2500 = 2512.5. 水果 does not
        // hold it, and the income note 饭钱 is left out of expense queries.
        add(EntryKind::Expense, 2500, 5, QStringLiteral("年夜饭"), QStringLiteral("爸爸"));
        add(EntryKind::Expense, 30, 6, QStringLiteral("水果"), QStringLiteral("妈妈"));
        // The window is prepared before it is shown. Only then is the keyword form looked up and
        // made the current tab.
        window = std::make_unique<StatisticsWindow>(book.app(), book.book(), state, windows);
        window->prepare();
        window->show();
        form = namedChild<QWidget>(window.get(), QStringLiteral("keywordForm"));
        window->findChild<QTabWidget *>(QStringLiteral("statisticsTabs"))->setCurrentWidget(form);
    }
    ~Fixture()
    {
        // A run opens the print window as a top-level widget that the fixture does not hold, so it
        // is deleted here.
        if (ReportPrintWindow *window = printWindow())
            delete window;
    }

    void add(EntryKind kind, double amount, int day, const QString &note, const QString &person)
    {
        book.add(kind, amount, QDateTime(QDate(2012, 5, day), QTime(9, 0)), note, person);
        // Counting the note and the person is what puts them in the keyword lists.
        UsageCounters counters(book.book());
        counters.countEvent(kind, note);
        counters.countPerson(person);
    }

    QComboBox *keywordBox() const { return namedChild<QComboBox>(form, QStringLiteral("keywordBox")); }
    QStringList keywords() const
    {
        QStringList items;
        for (int i = 0; i < keywordBox()->count(); ++i)
            items.append(keywordBox()->itemText(i));
        return items;
    }
    // Types the keyword and presses "统计", as the user would.
    void run(const QString &keyword)
    {
        // Sets the editable text directly rather than choosing a list item, as typing would.
        keywordBox()->setEditText(keyword);
        namedChild<QPushButton>(form, QStringLiteral("keywordRun"))->click();
    }

    TempHome home;
    FixedClock clock;
    ScriptedDialogs dialogs;
    FakeWebView::Installed fakeViews;
    TestBook book;
    StatisticsState state;
    SingleWindows windows;
    std::unique_ptr<StatisticsWindow> window;
    QWidget *form = nullptr;
};

} // namespace

class TestKeywordForm : public QObject
{
    Q_OBJECT
private slots:
    void controlsAndKeywordLists();
    void reportInThePrintWindow();
    void pageThatCannotBeWrittenIsToldAndNotShown();
};

void TestKeywordForm::controlsAndKeywordLists()
{
    Fixture f;
    QVERIFY(namedChild<QRadioButton>(f.form, QStringLiteral("keywordExpense"))->isChecked());
    auto *display = namedChild<QComboBox>(f.form, QStringLiteral("keywordDisplay"));
    QCOMPARE(display->count(), 4);
    QCOMPARE(display->currentText(), QStringLiteral("按单条显示"));
    auto *region = namedChild<QComboBox>(f.form, QStringLiteral("keywordRegion"));
    QCOMPARE(region->currentText(), QStringLiteral("备注"));
    QVERIFY(f.keywordBox()->isEditable());
    // The expense notes, then the income notes, then the people.
    QCOMPARE(f.keywords().size(), 3);
    QCOMPARE(f.keywordBox()->currentIndex(), 0);
    namedChild<QRadioButton>(f.form, QStringLiteral("keywordIncome"))->click();
    // An income query lists only the one income note.
    QCOMPARE(f.keywords(), QStringList{QStringLiteral("饭钱")});
    // Index 1 of the region switches the list to people. The list is sorted because only its
    // contents are checked, not its order.
    region->setCurrentIndex(1);
    QStringList people = f.keywords();
    people.sort();
    QCOMPARE(people, QStringList({QStringLiteral("妈妈"), QStringLiteral("爸爸")}));
}

void TestKeywordForm::reportInThePrintWindow()
{
    Fixture f;
    // Every keyword report is written as tongji5.htm in the report directory.
    const QString page = f.book.app().reportDir() + QStringLiteral("tongji5.htm");
    f.run(QStringLiteral("饭"));
    // The title holds the region, the keyword, and the expense total 12.5 + 2500.
    QCOMPARE(f.state.reportTitle, QStringLiteral("指定关键词统计 （备注：饭） 支出总计:2512.5"));
    QCOMPARE(f.state.printPagePath, page);
    ReportPrintWindow *window = printWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), f.state.reportTitle);
    // The fixture installs fake web views, so the view is cast to read back its URL and text.
    const auto *view = static_cast<FakeWebView *>(namedChild<WebView>(window, QStringLiteral("reportView")));
    QCOMPARE(view->currentUrl(), page);
    QVERIFY(view->pageText().contains(QStringLiteral("年夜饭")));

    // The keyword typed with spaces of both widths and an apostrophe: shown as typed, the
    // apostrophe left out of the window's caption only; the income of people by month.
    namedChild<QRadioButton>(f.form, QStringLiteral("keywordIncome"))->click();
    namedChild<QComboBox>(f.form, QStringLiteral("keywordRegion"))->setCurrentIndex(1);
    namedChild<QComboBox>(f.form, QStringLiteral("keywordDisplay"))->setCurrentIndex(2);
    f.run(QStringLiteral("爸 爸\u3000'"));
    QCOMPARE(f.state.reportTitle, QStringLiteral("指定关键词统计 （经手人：爸 爸\u3000'） 收入总计:0"));
    QCOMPARE(printWindow()->windowTitle(), QStringLiteral("指定关键词统计 （经手人：爸 爸\u3000） 收入总计:0"));
    f.run(QStringLiteral("爸 爸"));
    // With only the space left, 爸爸's income of 100 is found. So the zero above comes from the
    // apostrophe, which is kept in the search.
    QCOMPARE(f.state.reportTitle, QStringLiteral("指定关键词统计 （经手人：爸 爸） 收入总计:100"));
    QCOMPARE(f.dialogs.shown().size(), 0);
}

void TestKeywordForm::pageThatCannotBeWrittenIsToldAndNotShown()
{
    Fixture f;
    // The report directory is removed, and a file is put at its path without the trailing slash,
    // so the page cannot be written.
    QVERIFY(QDir(f.book.app().reportDir()).removeRecursively());
    QFile blocker(f.book.app().reportDir().chopped(1));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The title before the failed run, which must stay unchanged.
    const QString title = f.state.reportTitle;
    f.dialogs.answerOk();
    f.run(QStringLiteral("饭"));
    QCOMPARE(f.dialogs.shown().size(), 1);
    QVERIFY(f.dialogs.last().text.startsWith(QStringLiteral("报表页面无法写入: ")));
    QCOMPARE(f.state.reportTitle, title);
    // No print window opens for a page that was not written.
    QVERIFY(!printWindow());
}

QTEST_MAIN(TestKeywordForm)
#include "TestKeywordForm.moc"
