/*
 * Builds the main window as absolutely placed children of a client area sized to the design size,
 * anchors the ones that follow resizing, and wires the record list, left column, filter panel and
 * two menus made from MenuItem tables to the command methods. The constructor only builds and
 * connects. start() opens the book, offers recovery for damage, fills the list if the book may be
 * opened, and from then on follows bookChanged. Secondary windows live in m_windows, and the entry
 * editor is made once. Every exit runs through close and closeEvent, which closes the other
 * windows first and then runs shutDown once. A signal from outside, or the application quitting,
 * first calls beginForcedExit, which sets a deadline and routes dialogs to the next-start messages
 * file.
 */
#include "MainWindow.h"

#include "app/Clock.h"
#include "app/DateTexts.h"
#include "app/FileNames.h"
#include "app/LedgerApp.h"
#include "app/NextStartMessages.h"
#include "net/ServiceAddresses.h"
#include "platform/ExitSignals.h"
#include "report/ReportImages.h"
#include "store/BookBackups.h"
#include "session/Session.h"
#include "store/BookDatabase.h"
#include "store/EntryWriter.h"
#include "ui/bill/BillImportWindow.h"
#include "ui/books/BookListWindow.h"
#include "ui/common/AnchorLayout.h"
#include "ui/common/BookAccess.h"
#include "ui/common/BookRecovery.h"
#include "ui/common/DateRangeCheck.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Pictures.h"
#include "ui/common/WindowState.h"
#include "ui/entry/EntryEditor.h"
#include "ui/main/FilterPanel.h"
#include "ui/main/NavigationPanel.h"
#include "ui/main/OverviewPanel.h"
#include "ui/main/RecordList.h"
#include "ui/main/ViewChoicePanel.h"
#include "ui/mobile/MobileEntriesWindow.h"
#include "ui/mobile/PhoneServiceHost.h"
#include "ui/notepad/NotepadWindow.h"
#include "ui/online/ContactWindow.h"
#include "ui/online/ListExport.h"
#include "ui/online/OpenInBrowser.h"
#include "ui/online/SharePage.h"
#include "ui/online/UpdateCheck.h"
#include "ui/online/UserManual.h"
#include "ui/options/ExitSequence.h"
#include "ui/options/OptionsWindow.h"
#include "ui/stats/StatisticsWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

namespace {

// Geometry of the design layout; the list is placed relative to the banner and the left column.
constexpr int BannerHeight = 72;
constexpr int LeftColumnWidth = 160;
// The list starts 5 px right of the 160 px column (x 165) and 6 px under the 72 px banner (y 78).
constexpr int ListLeft = LeftColumnWidth + 5;
constexpr int ListTop = BannerHeight + 6;
constexpr int ListWidth = 717;
constexpr int ListHeight = 423;

// Tooltip for menu rows that have no handler.
const QString PendingTip = QStringLiteral("此功能将在以后的版本中提供");

} // namespace

MainWindow::MainWindow(Session &session, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_app(session.app()), m_book(session.book()),
      m_client(new QWidget(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    m_client->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(m_client);
    setWindowIcon(Pictures::appIcon());
    setWindowTitle(LedgerApp::Title);
    // The controls are placed, and anchored, for the design size of the client area.
    m_client->resize(DesignWidth, DesignHeight);
    // The window is given the same size, and setMinimumSize below allows it to shrink under the
    // design size, which anchored controls follow.
    resize(DesignWidth, DesignHeight);
    setMinimumSize(700, 480);

    createBanner();
    createLeftColumn();
    createRecordArea();
    createCommandButtons();
    createMenus();
    // Runs after every create step, because it names controls that those steps make.
    attachAnchors();
    m_list->setViewChoice(m_views);
    // Each filling of the standing view turns the add button on and refreshes the overview.
    connect(m_list, &RecordList::standingViewFilled, this, [this] {
        m_addButton->setEnabled(true);
        m_overview->refresh();
    });
    connect(m_list, &RecordList::selectedEntryChanged, this,
            [this](qint64 number) { m_deleteButton->setEnabled(number > 0); });
    m_overview->setFilterPanel(m_filter);

    // A request to end from outside goes to closeFromSignal.
    m_exitSignals = new ExitSignals(this);
    connect(m_exitSignals, &ExitSignals::exitRequested, this, &MainWindow::closeFromSignal);
    // The desktop session quitting the program is being told to end as much as a signal is.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // If closeEvent has already shut down, m_shutDown is set, no forced exit begins and
        // shutDown returns at once; otherwise the quit is treated as forced.
        if (!m_shutDown)
            beginForcedExit();
        shutDown();
    });

    // The update check is given the banner's notice label, which starts hidden.
    m_updateCheck = new UpdateCheck(m_app, this, m_noticeLabel, this);
    m_updateCheck->setObjectName(QStringLiteral("updateCheck"));
    m_phoneService = new PhoneServiceHost(m_app, this);
    connect(m_updateCheck, &UpdateCheck::updaterStarted, this, &MainWindow::onUpdaterStarted);
    m_exitTimer = new QTimer(this);
    m_exitTimer->setObjectName(QStringLiteral("exitTimer"));
    // Single shot: started by onUpdaterStarted, it closes the window once, a second later.
    m_exitTimer->setSingleShot(true);
    connect(m_exitTimer, &QTimer::timeout, this, &MainWindow::close);
}

MainWindow::~MainWindow() = default;

// --- layout -------------------------------------------------------------------------------

void MainWindow::createBanner()
{
    m_bannerLeft = new QLabel(m_client);
    m_bannerLeft->setPixmap(Pictures::pixmap(QStringLiteral("banner-left.png")));
    // The left part of the banner keeps its fixed 600 px; the right part is scaled and anchored on
    // three sides, so it stretches with the window.
    m_bannerLeft->setGeometry(0, 0, 600, BannerHeight);

    m_bannerRight = new QLabel(m_client);
    m_bannerRight->setPixmap(Pictures::pixmap(QStringLiteral("banner-right.png")));
    m_bannerRight->setScaledContents(true);
    m_bannerRight->setGeometry(600, 0, DesignWidth - 600, BannerHeight);

    m_noticeLabel = new QLabel(m_client);
    m_noticeLabel->setObjectName(QStringLiteral("noticeLabel"));
    m_noticeLabel->setGeometry(360, 26, 260, 20); // after the banner's title, which ends near 345
    m_noticeLabel->hide();

    m_dateLine = new QLabel(m_client);
    m_dateLine->setObjectName(QStringLiteral("dateLine"));
    m_dateLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned and anchored to the top and right, so the date stays in the top right corner
    // when the window widens.
    m_dateLine->setGeometry(DesignWidth - 260, 10, 250, 20);

    m_appearanceButton = createLabelButton(QStringLiteral("切换外观"), QStringLiteral("appearanceButton"),
                                           QRect(DesignWidth - 190, 40, 78, 24));
    connect(m_appearanceButton, &QToolButton::clicked, this, &MainWindow::switchAppearance);

    m_systemMenuButton = createLabelButton(QStringLiteral("系统菜单▼"), QStringLiteral("systemMenuButton"),
                                           QRect(DesignWidth - 104, 40, 94, 24));
    connect(m_systemMenuButton, &QToolButton::clicked, this,
            [this] { m_systemMenu->popup(m_systemMenuButton->mapToGlobal(QPoint(0, m_systemMenuButton->height()))); });
}

QToolButton *MainWindow::createLabelButton(const QString &text, const QString &name, const QRect &geometry)
{
    // Built once and shared by both label buttons.
    static const QString style = QStringLiteral(
        "QToolButton { border: 1px solid #8fb8c8; border-radius: 3px; padding: 1px 6px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #cfe6ef); }"
        "QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #f6dca8); }");
    auto *button = new QToolButton(m_client);
    button->setObjectName(name);
    button->setText(text);
    button->setStyleSheet(style);
    button->setCursor(Qt::PointingHandCursor);
    button->setGeometry(geometry);
    return button;
}

void MainWindow::createLeftColumn()
{
    m_navigation = new NavigationPanel(m_client);
    m_navigation->setGeometry(0, BannerHeight, LeftColumnWidth, 300);
    connect(m_navigation, &NavigationPanel::addClicked, this, &MainWindow::addEntry);
    connect(m_navigation, &NavigationPanel::mobileClicked, this, &MainWindow::openMobileEntries);
    connect(m_navigation, &NavigationPanel::exitClicked, this, &MainWindow::exitProgram);
    connect(m_navigation, &NavigationPanel::statisticsClicked, this, &MainWindow::openStatistics);

    m_overview = new OverviewPanel(m_app, m_book, m_client);
    // The overview covers the left column with a 3 px margin and starts hidden; it and the
    // navigation panel are never shown together once restoreAppearance has run.
    m_overview->setGeometry(3, BannerHeight + 3, 155, DesignHeight - BannerHeight - 6);
    m_overview->hide();
}

void MainWindow::createRecordArea()
{
    m_list = new RecordList(m_app, m_book, m_client);
    m_list->setGeometry(ListLeft, ListTop, ListWidth, ListHeight);
    connect(m_list, &RecordList::entryActivated, this, &MainWindow::modifyEntry);
    connect(m_list, &RecordList::contextMenuRequested, this, [this](const QPoint &at) { m_listMenu->popup(at); });

    m_views = new ViewChoicePanel(m_client);
    // The view choices sit 7 px under the list: y = 78 + 423 + 7 = 508.
    m_views->setGeometry(ListLeft, ListTop + ListHeight + 7, 380, 28);

    m_filter = new FilterPanel(m_client);
    // Centred over the list, 120 px below its top: x = 165 + (717 - 480) / 2 = 283.
    m_filter->move(ListLeft + (ListWidth - m_filter->width()) / 2, ListTop + 120);
    connect(m_filter, &FilterPanel::monthRequested, this, &MainWindow::onMonthRequested);
    connect(m_filter, &FilterPanel::rangeRequested, this, &MainWindow::onDateRangeRequested);
}

void MainWindow::createCommandButtons()
{
    // The buttons' top edge, one pixel above the view choices: 507.
    const int top = ListTop + ListHeight + 6;
    m_deleteButton = new QPushButton(QStringLiteral("删除选中记录(&D)"), m_client);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    // The delete button ends 8 px left of the add button, which itself ends 8 px from the right
    // edge.
    m_deleteButton->setGeometry(DesignWidth - 8 - 118 - 8 - 130, top, 130, 30);
    m_deleteButton->setEnabled(false);
    connect(m_deleteButton, &QPushButton::clicked, this, &MainWindow::deleteEntry);

    m_addButton = new QPushButton(QStringLiteral("我要记账(&A)"), m_client);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setGeometry(DesignWidth - 8 - 118, top, 118, 30);
    connect(m_addButton, &QPushButton::clicked, this, &MainWindow::addEntry);
}

// One row per menu item, in menu order; a row without a handler is shown but not offered yet,
// and a row without text is a separator.
struct MainWindow::MenuItem
{
    // Kept as a plain C string and turned into QLatin1String when the action is named.
    const char *objectName;
    QString text;
    void (MainWindow::*handler)();
};

QMenu *MainWindow::createMenu(const QString &title, const QString &objectName, std::initializer_list<MenuItem> items)
{
    auto *menu = new QMenu(title, this);
    menu->setObjectName(objectName);
    menu->setToolTipsVisible(true);
    for (const MenuItem &item : items) {
        // For separator rows the name and the handler are not used.
        if (item.text.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(item.text);
        action->setObjectName(QLatin1String(item.objectName));
        if (item.handler) {
            // A pointer to a member is enough for connect, so each row needs no lambda of its own.
            connect(action, &QAction::triggered, this, item.handler);
        } else {
            // Present in its place, but not offered before its window exists.
            action->setEnabled(false);
            action->setToolTip(PendingTip);
        }
    }
    return menu;
}

void MainWindow::createMenus()
{
    m_systemMenu = createMenu(QStringLiteral("快速菜单"), QStringLiteral("systemMenu"),
                              {
                                  {"bookListAction", QStringLiteral("多账本管理"), &MainWindow::openBookList},
                                  {"", QString(), nullptr},
                                  {"statisticsAction", QStringLiteral("统计报表"), &MainWindow::openStatistics},
                                  {"mobileAction", QStringLiteral("手机记账"), &MainWindow::openMobileEntries},
                                  {"billImportAction", QStringLiteral("导入支付宝/微信账单"), &MainWindow::importBill},
                                  {"notepadAction", QStringLiteral("私密记事本"), &MainWindow::openNotepad},
                                  {"", QString(), nullptr},
                                  {"optionsAction", QStringLiteral("软件选项"), &MainWindow::openOptions},
                                  {"", QString(), nullptr},
                                  {"helpAction", QStringLiteral("使用帮助"), &MainWindow::showHelp},
                                  {"", QString(), nullptr},
                                  {"updateAction", QStringLiteral("检测升级"), &MainWindow::checkForUpdate},
                                  {"contactAction", QStringLiteral("联系我们"), &MainWindow::openContact},
                                  {"homePageAction", QStringLiteral("软件主页"), &MainWindow::showHomePage},
                                  {"", QString(), nullptr},
                                  {"exitAction", QStringLiteral("退出软件"), &MainWindow::exitProgram},
                              });
    // Opened at the point the record list reports for its context menu.
    m_listMenu = createMenu(QStringLiteral("表格菜单"), QStringLiteral("listMenu"),
                            {
                                {"modifyAction", QStringLiteral("修改"), &MainWindow::modifyEntry},
                                {"deleteAction", QStringLiteral("删除"), &MainWindow::deleteEntry},
                                {"refreshAction", QStringLiteral("刷新"), &MainWindow::refresh},
                                {"shareAction", QStringLiteral("分享到微博"), &MainWindow::shareSelected},
                                {"", QString(), nullptr},
                                {"filterAction", QStringLiteral("按指定时间显示"), &MainWindow::showFilterPanel},
                                {"webPageAction", QStringLiteral("以网页形式显示"), &MainWindow::showListAsWebPage},
                                {"textAction", QStringLiteral("以文本形式显示"), &MainWindow::showListAsText},
                            });
}

void MainWindow::attachAnchors()
{
    // The list is anchored on all four sides, so it takes up whatever room a resize gives or
    // takes.
    AnchorLayout::attach(m_list, AnchorLayout::AllSides);
    AnchorLayout::attach(m_deleteButton, AnchorLayout::RightBottom);
    AnchorLayout::attach(m_addButton, AnchorLayout::RightBottom);
    AnchorLayout::attach(m_views, AnchorLayout::LeftBottom);
    AnchorLayout::attach(m_overview, AnchorLayout::LeftTopBottom);
    AnchorLayout::attach(m_bannerRight, true, true, true, false);
    AnchorLayout::attach(m_dateLine, false, true, true, false);
    AnchorLayout::attach(m_appearanceButton, false, true, true, false);
    AnchorLayout::attach(m_systemMenuButton, false, true, true, false);
}

// --- start ---------------------------------------------------------------------------------

void MainWindow::start()
{
    // The damage listener posts settleBookDamage through a zero timer, so it runs after the book
    // code that reported the damage has returned; the QPointer drops the call if the window has
    // gone.
    m_book.setDamageListener([window = QPointer<MainWindow>(this)] {
        if (window)
            QTimer::singleShot(0, window, &MainWindow::settleBookDamage);
    });
    // A damaged book is offered its latest good backup before anything is shown of it.
    if (!m_session.openBook())
        BookRecovery::settle(this, m_book);
    showDateLine();
    updateCaption();
    showMessagesOfLastExit();
    // Posted, so the startup task runs once control is back in the event loop, after the rest of
    // start().
    QTimer::singleShot(0, this, &MainWindow::runStartupTask);
    BookAccess::Question question(this);
    // The list is filled, and phones offered the book's notes, only if the session lets the book
    // be opened.
    if (m_session.mayOpen(question)) {
        m_list->fill();
        offerBookNotesToPhones();
    }
    const QDate today = Clock::current().date();
    // The filter's default range runs from the first day of the current month to today.
    m_filter->setRange(QDate(today.year(), today.month(), 1), today);
    m_updateCheck->runAtStartup();
    // From now on another book, or the book restored from a backup, shows at once.
    connect(&m_book, &BookDatabase::bookChanged, this, &MainWindow::onBookChanged, Qt::UniqueConnection);
    m_phoneService->startIfRemembered();
}

void MainWindow::offerBookNotesToPhones()
{
    const auto [expense, income] = PhoneServiceHost::notesOf(m_book);
    m_phoneService->setBookNotes(expense, income);
}

void MainWindow::settleBookDamage()
{
    // After shutdown has begun the book is left alone.
    if (m_shutDown)
        return;
    // Restoring closes the book: not while a question or a window working on it is open.
    if (QApplication::activeModalWidget()) {
        // Tries again every 100 ms until no modal window is open.
        QTimer::singleShot(100, this, &MainWindow::settleBookDamage);
        return;
    }
    BookRecovery::settle(this, m_book);
}

void MainWindow::showMessagesOfLastExit()
{
    // Messages stored for the next start are read from the data directory; an empty text shows
    // nothing.
    const QString messages = NextStartMessages::take(NextStartMessages::fileIn(m_app.dataDir));
    if (!messages.isEmpty())
        Dialogs::notice(this, messages);
}

void MainWindow::showDateLine()
{
    const QDateTime today = Clock::current();
    m_dateLine->setText(QStringLiteral("今天是") + longDateText(today) + QStringLiteral(",星期") + weekdayChar(today));
}

void MainWindow::updateCaption()
{
    setWindowTitle(m_app.captionFor(m_book.path(), m_book.name()));
}

void MainWindow::runStartupTask()
{
    const int view = int(m_app.settings().readNumber(Keys::ListView));
    // A stored view is applied only if it lies between Last100 and All; otherwise the panel keeps
    // the view it already has checked.
    if (view >= ViewChoicePanel::Last100 && view <= ViewChoicePanel::All)
        m_views->check(ViewChoicePanel::View(view));
    ReportImages::writeTo(m_app.reportDir());
    // Copies that an exit cut short left unfinished take room and serve nobody.
    BookBackups(m_app.backupDir()).removeUnfinishedCopies();
    m_navigation->highlightFirst();
    // Appearance and window state come last, after the list view and the files.
    restoreAppearance();
    restoreWindowState();
}

void MainWindow::restoreAppearance()
{
    // With nothing stored, the overview's current visibility (hidden after construction) is used.
    const bool overview = m_app.settings().readFlag(Keys::ShowOverview.name, m_overview->isVisible());
    m_overview->setVisible(overview);
    // Exactly one of the two left-column panels is shown.
    m_navigation->setVisible(!overview);
}

void MainWindow::restoreWindowState()
{
    WindowState::apply(this, WindowState::stored(this, m_app.settings(), Keys::WindowState));
}

// --- commands ------------------------------------------------------------------------------

EntryEditor &MainWindow::editor()
{
    // One editor for the whole run, made when first needed.
    return m_windows.get<EntryEditor>([this] {
        auto *editor = new EntryEditor(m_app, m_book);
        // Every write the editor reports refills the record list.
        connect(editor, &EntryEditor::entriesChanged, m_list, &RecordList::fill);
        return editor;
    });
}

void MainWindow::addEntry()
{
    editor().openForAdd();
}

void MainWindow::modifyEntry()
{
    // The empty row and the totals row stand for no entry.
    const qint64 number = m_list->entryNumberOfSelectedRow();
    // A number of 0 or less stands for no entry, so nothing opens.
    if (number > 0)
        editor().openForModify(number);
}

void MainWindow::deleteEntry()
{
    const qint64 number = m_list->entryNumberOfSelectedRow();
    if (number <= 0)
        return;
    // The question is skipped when DeleteWithoutAsking is set; answering No deletes nothing.
    if (!m_app.settings().readFlag(Keys::DeleteWithoutAsking)
        && !Dialogs::confirm(this, QStringLiteral("是否删除选中的记录?"))) {
        return;
    }
    EntryWriter(m_book).remove(number);
    // Refilled right after the write, so the deleted row disappears from the list.
    m_list->fill();
}

void MainWindow::refresh()
{
    // The list is read again only if BookAccess lets this window use the book.
    if (BookAccess::check(this, m_book))
        m_list->fill();
}

void MainWindow::showFilterPanel()
{
    if (!BookAccess::check(this, m_book))
        return;
    m_filter->show();
    // Raised so that it sits above the record list it overlaps.
    m_filter->raise();
}

void MainWindow::onMonthRequested(const QString &monthKey)
{
    // Hidden before the list is refilled with the month's rows.
    m_filter->hide();
    m_list->fillMonth(monthKey);
}

void MainWindow::onDateRangeRequested(const QDate &start, const QDate &end)
{
    // A refused range leaves the panel open and the list as it was.
    if (!DateRangeCheck::accepts(start, end, m_filter->endPicker()))
        return;
    m_filter->hide();
    m_list->fillDateRange(start, end);
}

void MainWindow::switchAppearance()
{
    m_overview->setVisible(!m_overview->isVisible());
    // The navigation panel follows the overview's new state, and that state is stored so
    // restoreAppearance shows it at the next start.
    m_navigation->setVisible(!m_overview->isVisible());
    m_app.settings().writeFlag(Keys::ShowOverview, m_overview->isVisible());
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Every window-state change comes here; onMinimised returns unless the window is minimised.
    if (event->type() == QEvent::WindowStateChange)
        onMinimised();
}

void MainWindow::onMinimised()
{
    // Hiding to the tray is done only when the window is minimised and the setting asks for it.
    if (!isMinimized() || !m_app.settings().readFlag(Keys::HideToTray))
        return;
    // Without a tray the window stays minimised in the task bar, where it can be brought back.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // The tray icon is made on first use and then kept for later minimisings.
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(windowIcon(), this);
        m_tray->setToolTip(m_app.title);
        connect(m_tray, &QSystemTrayIcon::activated, this, &MainWindow::onTrayEvent);
    }
    m_tray->show();
    // Hidden through a zero timer, so the hide happens after the state-change event has been
    // handled.
    QTimer::singleShot(0, this, &QWidget::hide);
}

void MainWindow::onTrayEvent()
{
    const int state = WindowState::stored(this, m_app.settings(), Keys::WindowState);
    // A stored state of 2 is restored as 0; any other stored state is restored as it is.
    WindowState::apply(this, state == 2 ? 0 : state);
    show();
    activateWindow();
}

void MainWindow::openBookList()
{
    // Runs modally on the stack and is destroyed when exec() returns; book changes arrive through
    // onBookChanged.
    BookListWindow books(m_book, this);
    books.exec();
}

void MainWindow::onBookChanged()
{
    // The windows of the old book close themselves; the main window shows the new one.
    updateCaption();
    m_list->fill();
    offerBookNotesToPhones();
}

void MainWindow::openNotepad()
{
    NotepadWindow::open(m_app, m_book, m_windows, this);
}

void MainWindow::openStatistics()
{
    if (!BookAccess::check(this, m_book))
        return;
    // Made once through m_windows, and shown maximised and brought to the front on every call.
    StatisticsWindow &window = m_windows.get<StatisticsWindow>([this] {
        auto *window = new StatisticsWindow(m_app, m_book, m_statistics, m_windows);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->prepare();
        return window;
    });
    window.showMaximized();
    window.raise();
    window.activateWindow();
}

void MainWindow::openOptions()
{
    m_windows.show<OptionsWindow>([this] {
        auto *window = new OptionsWindow(m_app, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
}

void MainWindow::openMobileEntries()
{
    if (!BookAccess::check(this, m_book))
        return;
    m_windows.show<MobileEntriesWindow>([this] {
        auto *window = new MobileEntriesWindow(m_app, m_book, m_phoneService);
        connect(window, &MobileEntriesWindow::entriesImported, m_list, &RecordList::fill);
        connect(window, &MobileEntriesWindow::manualRequested, this,
                [this, window](const QString &page) { UserManual::showPage(m_windows, window, page); });
        return window;
    });
}

void MainWindow::importBill()
{
    if (!BookAccess::check(this, m_book))
        return;
    // Cancelling leaves the optional empty and nothing is imported.
    const std::optional<QString> path = Dialogs::instance().askOpenFile(
        this, QStringLiteral("选择支付宝或微信支付的账单"), QStringLiteral("账单文件 (*.csv *.xlsx);;所有文件 (*)"));
    if (!path)
        return;
    BillImportWindow *window = BillImportWindow::open(m_app, m_book, *path, this);
    // Rows imported from the bill refill the record list.
    connect(window, &BillImportWindow::entriesImported, m_list, &RecordList::fill);
}

void MainWindow::checkForUpdate()
{
    m_updateCheck->checkFromMenu();
}

void MainWindow::showHelp()
{
    UserManual::showHelp(m_windows, this);
}

void MainWindow::showHomePage()
{
    openInBrowser(ServiceAddresses::homePage());
}

void MainWindow::openContact()
{
    m_windows.show<ContactWindow>([] { return new ContactWindow; });
}

void MainWindow::shareSelected()
{
    SharePage::shareSelected(m_app, *m_list, m_windows);
}

void MainWindow::showListAsWebPage()
{
    ListExport(m_app, m_book, *m_list).showAsWebPage();
}

void MainWindow::showListAsText()
{
    ListExport(m_app, m_book, *m_list).showAsText();
}

void MainWindow::onUpdaterStarted()
{
    // The updater replaces the program once it has ended.
    hide();
    // The window is gone from sight at once and closes a second later through the exit timer.
    m_exitTimer->start(1000);
}

void MainWindow::exitProgram()
{
    // Goes through closeEvent like every other way of closing.
    close();
}

// --- exit ----------------------------------------------------------------------------------

void MainWindow::shutDown()
{
    // Makes shutdown run once, whether closeEvent or aboutToQuit comes first.
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_updateCheck->stop();
    // A forced exit is bounded by the deadline that beginForcedExit set; an ordinary exit waits as
    // long as it needs.
    ExitSequence(m_session).run(this, m_forcedExit ? m_exitDeadline : QDeadlineTimer(QDeadlineTimer::Forever));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Other windows close first, while the book is still open, so that the notepad can offer
    // to save and an editor left open reports what it added.
    const bool othersClosed = m_windows.closeAll();
    // A window that could not save what it holds (the notepad, when the book refused the write)
    // stays open, and so does the program, unless it was told to end.
    if (!m_forcedExit && !othersClosed) {
        event->ignore();
        return;
    }
    // Shut down before the event is accepted; the quit is posted so this handler returns first.
    shutDown();
    event->accept();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void MainWindow::beginForcedExit()
{
    m_forcedExit = true;
    // The deadline counts ForcedExitMs from this moment; from here on Dialogs is handed the same
    // file that showMessagesOfLastExit reads at the next start.
    m_exitDeadline = QDeadlineTimer(ForcedExitMs);
    Dialogs::deferFromNowOn(NextStartMessages::fileIn(m_app.dataDir));
}

void MainWindow::closeFromSignal()
{
    // A second request to end changes nothing once a forced exit has begun.
    if (m_forcedExit)
        return;
    beginForcedExit();
    // Questions open when the program is told to end are answered No. The window closes once
    // the code that asked them has gone on, so that the book is not closed under its feet.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        // Stops if the modal window is still active after rejecting or closing, instead of looping
        // over it forever.
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    // Closed through a zero timer, after the code that owned the rejected questions has run on.
    QTimer::singleShot(0, this, &MainWindow::close);
}
