/*
 * Tests WebInfoWindow through its static show entry point while a FakeWebView::Installed guard is
 * alive, so the window's view casts to FakeWebView and can report the URLs navigated, the current
 * URL and the print count. Windows are found by object name through namedChild, or among the
 * visible top-level widgets. cleanup closes every WebInfoWindow and ContactWindow and flushes
 * deferred deletes, so no window carries over into the next test. Sharing one SingleWindows shows
 * that a second show call reuses the open window and replaces its caption and home page. The last
 * tests reach the help, home page and contact actions through MainWindowFixture, with
 * RecordingShell capturing the URLs handed to the external browser.
 */
#include "FakeWebView.h"
#include "MainWindowFixture.h"
#include "NamedChild.h"
#include "RecordingShell.h"
#include "ScopedVariable.h"
#include "platform/GbkCodec.h"
#include "store/PasswordHash.h"
#include "ui/common/SingleWindows.h"
#include "ui/online/ContactWindow.h"
#include "ui/online/WebInfoWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {

// The moment handed to each MainWindowFixture, so both main-window tests start from the same time.
const QDateTime May10(QDate(2012, 5, 10), QTime(9, 30, 0));

// Writes the page GBK-encoded through GbkCodec, so link resolution is exercised with non-ASCII
// names and content; a file that won't open, or a write of zero bytes, returns false.
bool writePage(const QString &path, const QString &html)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(GbkCodec::encode(html)) > 0;
}

// Separators become "|", so one list comparison checks both the button order and where the
// separators sit.
QStringList toolBarTexts(const QToolBar *toolBar)
{
    QStringList texts;
    for (const QAction *action : toolBar->actions())
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

// Looks the action up by its visible text; the first match wins, and nullptr comes back when no
// action matches.
QAction *toolButton(const WebInfoWindow *window, const QString &text)
{
    for (QAction *action : namedChild<QToolBar>(window, QStringLiteral("browseToolBar"))->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// qobject_cast gives nullptr when the named view is not a FakeWebView.
FakeWebView *fakeView(const WebInfoWindow *window)
{
    return qobject_cast<FakeWebView *>(namedChild<WebView>(window, QStringLiteral("webInfoView")));
}

// Hidden windows are skipped, so a window that is hidden but still alive does not count as open.
template <typename Window>
QList<Window *> openWindows()
{
    QList<Window *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            found.append(window);
    }
    return found;
}

} // namespace

class TestWebInfoWindow : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void captionToolbarAndPage();
    void browsingAndHomeAgain();
    void showingAnotherPageReplacesTheHome();
    void helpHomePageAndContactNeedNoBookAccess();
    void helpOpensTheManualWithoutAMakerSite_data();
    void helpOpensTheManualWithoutAMakerSite();
};

// Pending deleteLater calls run here, so windows closed by this loop, or by the test itself, are
// destroyed before the next test starts.
void TestWebInfoWindow::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<WebInfoWindow *>(widget) || qobject_cast<ContactWindow *>(widget))
            widget->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestWebInfoWindow::captionToolbarAndPage()
{
    const FakeWebView::Installed fakeViews;
    SingleWindows windows;
    // An empty caption gives the default title checked on the next line.
    WebInfoWindow *window = WebInfoWindow::show(windows, QString(), QStringLiteral("https://www.example.org/"));
    QCOMPARE(window->windowTitle(), QStringLiteral("网页信息"));
    QVERIFY(window->isVisible());
    QVERIFY(window->isMaximized());
    QVERIFY(!window->parentWidget());
    QCOMPARE(fakeView(window)->navigations(), QStringList{"https://www.example.org/"});
    QCOMPARE(toolBarTexts(namedChild<QToolBar>(window, QStringLiteral("browseToolBar"))),
             QStringList({"|", "返回首页", "|", "后退", "|", "前进", "|", "打印本页", "|", "关闭", "|"}));

    // The view fills the window below the toolbar, whatever its size.
    window->showNormal();
    window->resize(800, 700);
    // QTRY_COMPARE polls, because the layout applies the new size through events; the height check
    // allows a 4-pixel margin.
    QTRY_COMPARE(fakeView(window)->width(), window->centralWidget()->width());
    QVERIFY(fakeView(window)->height() >= window->centralWidget()->height() - 4);

    // A second show on the same SingleWindows returns the open window with the new caption, so the
    // count of visible windows stays 1.
    QCOMPARE(WebInfoWindow::show(windows, QStringLiteral("分享到微博"), QStringLiteral("https://www.example.org/a"))
                 ->windowTitle(),
             QStringLiteral("分享到微博"));
    QCOMPARE(openWindows<WebInfoWindow>().size(), 1);
}

void TestWebInfoWindow::browsingAndHomeAgain()
{
    const FakeWebView::Installed fakeViews;
    SingleWindows windows;
    QTemporaryDir pages;
    const QString first = pages.filePath(QStringLiteral("首页.htm"));
    const QString second = pages.filePath(QStringLiteral("第二页.htm"));
    QVERIFY(writePage(first, QStringLiteral("<html><body><a href=\"第二页.htm\">下一页</a></body></html>")));
    QVERIFY(writePage(second, QStringLiteral("<html><body>第二页</body></html>")));

    // QPointer turns null once the window is deleted, which the check at the end relies on.
    QPointer<WebInfoWindow> window = WebInfoWindow::show(windows, QStringLiteral("帮助"), first);
    FakeWebView *view = fakeView(window);
    QVERIFY(view->clickLink(QStringLiteral("下一页")));
    QCOMPARE(view->currentUrl(), second);

    toolButton(window, QStringLiteral("后退"))->trigger();
    QCOMPARE(view->currentUrl(), first);
    toolButton(window, QStringLiteral("前进"))->trigger();
    QCOMPARE(view->currentUrl(), second);
    QAction *home = toolButton(window, QStringLiteral("返回首页"));
    QVERIFY(home);
    home->trigger();
    QCOMPARE(view->currentUrl(), first);
    // Only the initial show and the home button appear here; the link click, back and forward
    // steps are not recorded as navigations.
    QCOMPARE(view->navigations(), QStringList({first, first}));
    toolButton(window, QStringLiteral("打印本页"))->trigger();
    QCOMPARE(view->prints(), 1);

    toolButton(window, QStringLiteral("关闭"))->trigger();
    // Closing defers the deletion, so the flush is needed before the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

void TestWebInfoWindow::showingAnotherPageReplacesTheHome()
{
    const FakeWebView::Installed fakeViews;
    SingleWindows windows;
    WebInfoWindow *window = WebInfoWindow::show(windows, QStringLiteral("分享到微博"), QStringLiteral("/tmp/one.htm"));
    // The reused window takes the new page as its home and the default title, so home then loads
    // two.htm, which makes three navigations in all.
    QCOMPARE(WebInfoWindow::show(windows, QString(), QStringLiteral("/tmp/two.htm")), window);
    QCOMPARE(window->windowTitle(), QStringLiteral("网页信息"));
    QCOMPARE(fakeView(window)->currentUrl(), QStringLiteral("/tmp/two.htm"));
    QAction *home = toolButton(window, QStringLiteral("返回首页"));
    QVERIFY(home);
    home->trigger();
    QCOMPARE(fakeView(window)->navigations(), QStringList({"/tmp/one.htm", "/tmp/two.htm", "/tmp/two.htm"}));
}

void TestWebInfoWindow::helpHomePageAndContactNeedNoBookAccess()
{
    const ScopedVariable homePage("KELVOR_HOME_PAGE", "https://home.test.example/ledger/");
    const ScopedVariable makerSite("KELVOR_MAKER_SITE", "https://maker.test.example/site/");
    MainWindowFixture fixture(May10);
    // A password on the book makes start ask exactly one question; the count at the end then shows
    // that help, home page and contact asked nothing more.
    fixture.book().book().connection().execute(QStringLiteral("update home_zbname set pass=?1"),
                                               {PasswordHash::hash(QStringLiteral("pw"))});
    fixture.dialogs.cancelText(); // the list stays closed
    fixture.start();
    RecordingShell shell;

    // With a maker site set, help opens the site's Home/js.htm in the browser, and home page opens
    // the home page address unchanged.
    fixture.action("helpAction")->trigger();
    fixture.action("homePageAction")->trigger();
    QCOMPARE(shell.urls,
             QList<QUrl>({QUrl(QStringLiteral("https://maker.test.example/site/Home/js.htm")),
                          QUrl(QStringLiteral("https://home.test.example/ledger/"))}));

    // Triggering contact twice still leaves one contact window open.
    fixture.action("contactAction")->trigger();
    fixture.action("contactAction")->trigger();
    const QList<ContactWindow *> contacts = openWindows<ContactWindow>();
    QCOMPARE(contacts.size(), 1);
    QPointer<ContactWindow> contact = contacts.first();
    QCOMPARE(contact->windowTitle(), QStringLiteral("联系我们"));
    QCOMPARE(contact->size(), QSize(ContactWindow::DesignWidth, ContactWindow::DesignHeight));
    QVERIFY(!contact->parentWidget());
    QLabel *link = namedChild<QLabel>(contact, QStringLiteral("homePageLink"));
    QVERIFY(link->text().contains(QStringLiteral("https://home.test.example/ledger/")));
    // Any activated link string opens the home page address in the browser, making a third
    // recorded URL.
    emit link->linkActivated(QStringLiteral("home"));
    QCOMPARE(shell.urls.size(), 3);
    QCOMPARE(shell.urls.last(), QUrl(QStringLiteral("https://home.test.example/ledger/")));

    namedChild<QPushButton>(contact, QStringLiteral("closeButton"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!contact);
    QCOMPARE(fixture.dialogs.shown().size(), 1); // the password question at start only
    QCOMPARE(fixture.dialogs.unexpected(), 0);
}

void TestWebInfoWindow::helpOpensTheManualWithoutAMakerSite_data()
{
    QTest::addColumn<QByteArray>("makerSite"); // KELVOR_MAKER_SITE; empty: unset
    QTest::addColumn<QString>("browser"); // the page opened in the browser; empty: the manual

    // When the variable is unset or is not a usable address, help shows the bundled manual in a
    // WebInfoWindow; only a valid site sends the browser to its Home/js.htm.
    QTest::newRow("no site: the built-in one is a stand-in") << QByteArray() << "";
    QTest::newRow("no usable site") << QByteArray("not an address") << "";
    QTest::newRow("a site") << QByteArray("http://127.0.0.1:8123/maker") << "http://127.0.0.1:8123/maker/Home/js.htm";
}

void TestWebInfoWindow::helpOpensTheManualWithoutAMakerSite()
{
    QFETCH(QByteArray, makerSite);
    QFETCH(QString, browser);

    const ScopedVariable site("KELVOR_MAKER_SITE", makerSite); // an empty value counts as unset
    const FakeWebView::Installed fakeViews;
    MainWindowFixture fixture(May10);
    fixture.start();
    RecordingShell shell;

    fixture.action("helpAction")->trigger();
    const QList<WebInfoWindow *> shown = openWindows<WebInfoWindow>();
    // Rows that expect the browser stop here, because no window must open in that case.
    if (!browser.isEmpty()) {
        QCOMPARE(shell.urls, QList<QUrl>({QUrl(browser)}));
        QVERIFY(shown.isEmpty());
        return;
    }
    // The manual the build put beside the program, as the installation puts it below the prefix.
    QVERIFY(shell.urls.isEmpty());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->windowTitle(), QStringLiteral("使用帮助"));
    // canonicalFilePath resolves symlinks and relative parts, so two different spellings of the
    // manual's path compare equal.
    QCOMPARE(QFileInfo(shown.first()->findChild<WebView *>()->currentUrl()).canonicalFilePath(),
             QFileInfo(QStringLiteral(KELVOR_MANUAL_DIR "/index.html")).canonicalFilePath());
    // The book has no password here, so start asks nothing.
    QCOMPARE(fixture.dialogs.shown().size(), 0);
}

QTEST_MAIN(TestWebInfoWindow)
#include "TestWebInfoWindow.moc"
