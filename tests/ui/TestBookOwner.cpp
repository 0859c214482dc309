/*
 * Checks which open windows follow the current book when the main window's session switches books.
 * Each test builds a MainWindowFixture at a fixed time with fake web views, adds one expense and
 * starts the window. It opens windows by their action or button object name and finds them among
 * the visible top-level widgets by object name. A successful switch must close the windows tied to
 * the old book and keep the others. A switch to a damaged file with no backup must keep the old
 * book, its connection, the caption and every window.
 */
#include "FakeWebView.h"
#include "MainWindowFixture.h"
#include "store/BookTemplate.h"
#include "ui/common/BookRecovery.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

// The fixture's fixed clock time; the entry added in each test uses it as well.
const QDateTime May10(QDate(2012, 5, 10), QTime(9, 30, 0));

QWidget *openWindow(const QString &objectName)
{
    // Only visible windows count, so a closed window reads as null even before it is deleted.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Opens a window as the user does: a menu item, or a button of the main window.
void openFromMainWindow(MainWindowFixture &fixture, const QString &control)
{
    // An action of that name is tried first. Otherwise a button must have it, or the test fails
    // naming the control.
    if (auto *item = fixture.window->findChild<QAction *>(control)) {
        item->trigger();
        return;
    }
    auto *button = fixture.window->findChild<QAbstractButton *>(control);
    QVERIFY2(button, qPrintable(control));
    button->click();
}

} // namespace

// The current book has one owner; the windows that show or hold its entries follow it.
class TestBookOwner : public QObject
{
    Q_OBJECT
private slots:
    void switchClosesTheWindowsOfTheOldBook_data();
    void switchClosesTheWindowsOfTheOldBook();
    void failedSwitchLeavesTheBookAndEveryWindow();
};

void TestBookOwner::switchClosesTheWindowsOfTheOldBook_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("window");
    // True where the window holds the old book's entries and must close on a switch; false where
    // it does not depend on the book.
    QTest::addColumn<bool>("closes");
    QTest::newRow("entry editor") << "addButton"
                                  << "entryEditor" << true;
    QTest::newRow("notepad") << "notepadAction"
                             << "notepadWindow" << true;
    QTest::newRow("mobile entries") << "mobileAction"
                                    << "mobileEntriesWindow" << true;
    QTest::newRow("statistics") << "statisticsAction"
                                << "statisticsWindow" << true;
    QTest::newRow("options") << "optionsAction"
                             << "optionsWindow" << false;
    QTest::newRow("contact") << "contactAction"
                             << "contactWindow" << false;
}

void TestBookOwner::switchClosesTheWindowsOfTheOldBook()
{
    QFETCH(QString, control);
    QFETCH(QString, window);
    QFETCH(bool, closes);
    // Kept for the whole test, so that every window opened here gets the fake views.
    const FakeWebView::Installed fakeViews;
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 12.5, May10, QStringLiteral("早饭"));
    const QString other = fixture.home.bookDir() + QStringLiteral("旅行.mdb");
    MainWindow &main = fixture.start();
    QVERIFY(BookTemplate::writeTo(other));
    openFromMainWindow(fixture, control);
    QTRY_VERIFY(openWindow(window));

    // The empty callback means no recovery is offered; the other book is good and opens directly.
    QVERIFY(fixture.database.switchTo(other, QStringLiteral("旅行"), QString(), {}));
    // Closed windows are removed through deferred deletion. Flushing it makes the check see the
    // state after the switch.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(openWindow(window) == nullptr, closes);
    // The caption holds the path of the current book, which shows the switch took effect.
    QVERIFY(main.windowTitle().contains(other));
    // A switch to a good book raises no dialog at all.
    QCOMPARE(fixture.dialogs.shown().size(), 0);
}

void TestBookOwner::failedSwitchLeavesTheBookAndEveryWindow()
{
    const FakeWebView::Installed fakeViews;
    MainWindowFixture fixture(May10);
    fixture.book().add(EntryKind::Expense, 12.5, May10, QStringLiteral("早饭"));
    const QString home = fixture.book().path();
    MainWindow &main = fixture.start();
    const QString caption = main.windowTitle();
    // The window names pair with the controls below, but only the set of names is checked.
    const QStringList windows = {"entryEditor", "notepadWindow", "mobileEntriesWindow", "statisticsWindow"};
    for (const char *control : {"addButton", "notepadAction", "mobileAction", "statisticsAction"})
        openFromMainWindow(fixture, QLatin1String(control));
    for (const QString &window : windows)
        QTRY_VERIFY2(openWindow(window), qPrintable(window));

    const QString damaged = fixture.home.bookDir() + QStringLiteral("坏.mdb");
    {
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Text repeated 100 times makes a file long enough to be read as a damaged book rather
        // than an empty one.
        file.write(QByteArray("not a book at all").repeated(100));
    }
    fixture.dialogs.answerOk(); // the engine's word on the file
    // As the book list switches: a damaged book is offered its backup, and it has none.
    QVERIFY(!fixture.database.switchTo(damaged, QStringLiteral("坏"), QString(),
                                       [&] { return BookRecovery::settle(&main, fixture.database); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Only the one scripted message was shown. An offer to restore would make a second dialog, and
    // it would be unexpected.
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    // The database still points at the old file, and the next checks show its connection is still
    // open on it.
    QCOMPARE(fixture.database.path(), home);
    QVERIFY(fixture.database.connection().isOpen());
    QCOMPARE(fixture.database.connection().filePath(), home);
    QCOMPARE(main.windowTitle(), caption);
    for (const QString &window : windows)
        QVERIFY2(openWindow(window), qPrintable(window));
    // A failed switch records no book file name in the settings.
    QVERIFY(fixture.settings().read(QStringLiteral("数据库文件名")).isEmpty());
}

QTEST_MAIN(TestBookOwner)
#include "TestBookOwner.moc"
