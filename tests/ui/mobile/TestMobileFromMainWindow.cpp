/*
 * Qt Test cases that drive the main window's mobile feature end to end, with a fake mobile service
 * and a main-window fixture behind it. The nav button or the system menu action opens a top-level
 * MobileEntriesWindow. On that window the tests exercise downloading and importing, the book
 * password check, closing on a book switch and the manual link. Helpers find the visible mobile
 * windows among the application's top-level widgets. Each test declares a MobileWindowsGone guard
 * after its fixture, so the guard is destroyed first and any window still open goes before the
 * book it works on.
 */
#include "FakeMobileService.h"
#include "FakeWebView.h"
#include "MainWindowFixture.h"
#include "store/BookTemplate.h"
#include "store/PasswordHash.h"
#include "ui/books/BookListWindow.h"
#include "ui/main/NavigationPanel.h"
#include "ui/main/RecordList.h"
#include "ui/mobile/MobileEntriesWindow.h"
#include "ui/mobile/MobileEntryModel.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Fixed moment every fixture starts at; the entry seeded in the first test is dated one day before
// it.
const QDateTime May12 = QDateTime(QDate(2012, 5, 12), QTime(20, 15, 0));

// Only visible windows count, so a window that is hidden but not yet deleted is not reported;
// callers check the size for 0 or 1.
QList<MobileEntriesWindow *> openMobileWindows()
{
    QList<MobileEntriesWindow *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<MobileEntriesWindow *>(widget); window && window->isVisible())
            found.append(window);
    return found;
}

// Yields null when no action of the main window has that object name.
QAction *systemMenuItem(MainWindow &window, const char *objectName)
{
    return window.findChild<QAction *>(QLatin1String(objectName));
}

// A mobile window works on the book of its main window: any left open goes first.
struct MobileWindowsGone
{
    ~MobileWindowsGone()
    {
        // Collected first: a window takes top-level children of its own (pop-ups) with it.
        QList<QPointer<QWidget>> windows;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<MobileEntriesWindow *>(widget))
                windows.append(widget);
        // A QPointer turns null when deleting an earlier window already took this one with it, and
        // deleting null does nothing, so no window is deleted twice.
        for (const QPointer<QWidget> &window : windows)
            delete window.data();
    }
};

} // namespace

class TestMobileFromMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void newUserImportsAndSeesTheEntriesInTheList();
    void menuAndButtonOpenOneWindowAfterTheAccessCheck();
    void switchingBooksClosesTheWindow();
    void instructionsLeadToTheManualChapter();
};

void TestMobileFromMainWindow::newUserImportsAndSeesTheEntriesInTheList()
{
    FakeMobileService service;
    service.listPage(QStringLiteral("two-entries.html"));
    // Points the program at the fake service for as long as this object lives.
    ServiceAddressOverride address(service.url());
    MainWindowFixture fixture(May12);
    MobileWindowsGone cleanup;
    // One entry before the start, so the list counts 1 here and 3 once the two downloaded entries
    // are imported.
    fixture.book().add(EntryKind::Expense, 3, May12.addDays(-1), QStringLiteral("公交"));
    MainWindow &main = fixture.start();
    QCOMPARE(qobject_cast<RecordListModel *>(main.findChild<QTableView *>(QStringLiteral("recordList"))->model())
                 ->entryCount(),
             1);

    QToolButton *mobileButton = main.findChild<QToolButton *>(QStringLiteral("nav-mobile"));
    QVERIFY(mobileButton->isEnabled());
    mobileButton->click();
    QCOMPARE(openMobileWindows().size(), 1);
    QPointer<MobileEntriesWindow> window = openMobileWindows().first();
    // No parent: the mobile window is top-level rather than a child of the main window.
    QVERIFY(!window->parentWidget());

    window->phoneBox()->setEditText(QStringLiteral("138 0013 8000"));
    window->downloadButton()->click();
    // Polled because the download finishes later; the fake list page yields two rows.
    QTRY_COMPARE(window->entryModel()->rowCount(), 2);
    // Both rows must end up checked for the import to raise the count from 1 to 3.
    window->toggleAllChecks();
    window->importButton()->click();

    // The window is gone and the main list shows the two new entries beside the old one.
    QTRY_VERIFY(window.isNull());
    QCOMPARE(qobject_cast<RecordListModel *>(main.findChild<QTableView *>(QStringLiteral("recordList"))->model())
                 ->entryCount(),
             3);
    // Every dialog shown was one the test scripted.
    QCOMPARE(fixture.dialogs.unexpected(), 0);

    // The next time the phone is offered.
    mobileButton->click();
    QCOMPARE(openMobileWindows().first()->phoneBox()->currentText(), QStringLiteral("13800138000"));
}

void TestMobileFromMainWindow::menuAndButtonOpenOneWindowAfterTheAccessCheck()
{
    MainWindowFixture fixture(May12);
    MobileWindowsGone cleanup;
    // Stores the hash of "pw" as the book's password, so opening the mobile window must pass a
    // password prompt.
    fixture.book().book().connection().execute(QStringLiteral("update home_zbname set pass=?1"),
                                               {PasswordHash::hash(QStringLiteral("pw"))});
    fixture.dialogs.cancelText();
    MainWindow &main = fixture.start();
    QAction *item = systemMenuItem(main, "mobileAction");
    QVERIFY(item && item->isEnabled());

    // A cancelled prompt opens no window.
    fixture.dialogs.cancelText();
    item->trigger();
    QVERIFY(openMobileWindows().isEmpty());
    fixture.dialogs.answerText(QStringLiteral("wrong"));
    fixture.dialogs.answerOk();
    main.findChild<QToolButton *>(QStringLiteral("nav-mobile"))->click();
    QVERIFY(openMobileWindows().isEmpty());
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("授权密码错误"));

    // Accepted, though the stored hash was made from "pw".
    fixture.dialogs.answerText(QStringLiteral("PW"));
    item->trigger();
    QCOMPARE(openMobileWindows().size(), 1);
    // Asking again brings the same window forward.
    main.findChild<QToolButton *>(QStringLiteral("nav-mobile"))->click();
    QCOMPARE(openMobileWindows().size(), 1);
    QCOMPARE(fixture.dialogs.unexpected(), 0);

    // Closing the program closes it too.
    main.close();
    QVERIFY(openMobileWindows().isEmpty());
}

void TestMobileFromMainWindow::switchingBooksClosesTheWindow()
{
    MainWindowFixture fixture(May12);
    MobileWindowsGone cleanup;
    // Called only for its effect, before a second book file is written into the same book
    // directory.
    fixture.book();
    BookTemplate::writeTo(fixture.home.bookDir() + QStringLiteral("旅行.mdb"));
    MainWindow &main = fixture.start();
    systemMenuItem(main, "mobileAction")->trigger();
    QCOMPARE(openMobileWindows().size(), 1);

    QTimer::singleShot(0, [] {
        auto *list = qobject_cast<BookListWindow *>(QApplication::activeModalWidget());
        if (!list) {
            QTest::qFail("no book list was opened", __FILE__, __LINE__);
            return;
        }
        const auto rows = list->findChild<QTreeWidget *>(QStringLiteral("bookList"))
                              ->findItems(QStringLiteral("旅行.mdb"), Qt::MatchExactly, BookListWindow::FileNameColumn);
        list->findChild<QTreeWidget *>(QStringLiteral("bookList"))->setCurrentItem(rows.first());
        list->findChild<QPushButton *>(QStringLiteral("openButton"))->click();
    });
    systemMenuItem(main, "bookListAction")->trigger();
    // By the time the trigger returns, the fixture's database is the new book.
    QCOMPARE(fixture.database.path(), fixture.home.bookDir() + QStringLiteral("旅行.mdb"));
    // Polled, since the window closes after the switch rather than inside it.
    QTRY_VERIFY(openMobileWindows().isEmpty());
}

void TestMobileFromMainWindow::instructionsLeadToTheManualChapter()
{
    // Kept for the whole test, so the manual window has a view whose currentUrl can be read.
    const FakeWebView::Installed fakeViews;
    MainWindowFixture fixture(May12);
    MobileWindowsGone cleanup;
    MainWindow &main = fixture.start();
    systemMenuItem(main, "mobileAction")->trigger();
    QCOMPARE(openMobileWindows().size(), 1);
    MobileEntriesWindow *window = openMobileWindows().first();
    // The action is found by its visible text; triggering it shows the manualLink label checked
    // below.
    for (QAction *action : window->findChild<QToolBar *>(QStringLiteral("mobileToolBar"))->actions()) {
        if (action->text() == QStringLiteral("如何使用手机记账"))
            action->trigger();
    }
    auto *link = window->findChild<QLabel *>(QStringLiteral("manualLink"));
    QVERIFY(link && link->isVisible());

    // Followed from the keyboard: Tab puts the focus on the link, Enter follows it.
    window->activateWindow();
    // Key clicks only reach the link once its window is active.
    QVERIFY(QTest::qWaitForWindowActive(window));
    link->setFocus();
    QTest::keyClick(link, Qt::Key_Tab);
    QTest::keyClick(link, Qt::Key_Return);
    QWidget *manual = nullptr;
    // If several windows are named webInfoWindow, the last visible one is kept.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("webInfoWindow") && widget->isVisible())
            manual = widget;
    }
    QVERIFY(manual);
    QCOMPARE(manual->windowTitle(), QStringLiteral("使用帮助"));
    // Canonical paths are compared so that differing separators or links in the manual directory
    // do not make equal files differ.
    QCOMPARE(QFileInfo(manual->findChild<WebView *>()->currentUrl()).canonicalFilePath(),
             QFileInfo(QStringLiteral(KELVOR_MANUAL_DIR "/phone.html")).canonicalFilePath());
    // Following the link raises no dialog at all.
    QCOMPARE(fixture.dialogs.shown().size(), 0);
}

QTEST_MAIN(TestMobileFromMainWindow)
#include "TestMobileFromMainWindow.moc"
