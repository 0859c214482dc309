#pragma once

#include "ui/common/SingleWindows.h"
#include "ui/stats/StatisticsState.h"

#include <QDeadlineTimer>
#include <QMainWindow>
#include <QPointer>

#include <initializer_list>
#include <memory>

class BookDatabase;
class EntryEditor;
class ExitSignals;
class FilterPanel;
class NavigationPanel;
class OptionsWindow;
class OverviewPanel;
class PhoneServiceHost;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTimer;
class QToolButton;
class RecordList;
class Session;
class UpdateCheck;
class ViewChoicePanel;
struct LedgerApp;

// The program's main window: banner with the date line, the left column (navigation or
// overview), the record list with its views and filter panel, the command buttons and the two
// pop-up menus. It is the window face of the session: its start() is the window's part of the
// program's start, once the session has started; closing it, by whatever means, runs the exit
// sequence.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 890;
    static constexpr int DesignHeight = 556;
    // How long the exit may take once the program is told to end; session managers and
    // service managers kill a program that takes much longer.
    static constexpr int ForcedExitMs = 4000;

    explicit MainWindow(Session &session, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Opens the session's book (offering a backup when it is damaged), sets the caption and the
    // date line, schedules the start-up task and fills the list after the access check.
    void start();
    // Report images, the navigation highlight, the remembered appearance and window state.
    void runStartupTask();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    // The tray icon's click brings the window back in its saved state.
    void onTrayEvent();

private:
    void addEntry();
    void modifyEntry();
    void deleteEntry();
    void refresh();
    void showFilterPanel();
    void switchAppearance();
    void openBookList();
    void openNotepad();
    void openOptions();
    void openMobileEntries();
    void importBill();
    void checkForUpdate();
    void openStatistics();
    void showHelp();
    void showHomePage();
    void openContact();
    void shareSelected();
    void showListAsWebPage();
    void showListAsText();
    // Runs the exit sequence once; later calls do nothing.
    void shutDown();

    void createBanner();
    QToolButton *createLabelButton(const QString &text, const QString &name, const QRect &geometry);
    void createLeftColumn();
    void createRecordArea();
    void createCommandButtons();
    void createMenus();
    void attachAnchors();
    struct MenuItem;
    QMenu *createMenu(const QString &title, const QString &objectName, std::initializer_list<MenuItem> items);

    // Offers a backup for damage found in the book while the program runs, once the action
    // that met it is over.
    void settleBookDamage();
    void showDateLine();
    void updateCaption();
    void restoreAppearance();
    void restoreWindowState();
    void onMinimised();
    void onDateRangeRequested(const QDate &start, const QDate &end);
    void onMonthRequested(const QString &monthKey);
    void exitProgram();
    void beginForcedExit();
    void closeFromSignal();
    void showMessagesOfLastExit();
    void onUpdaterStarted();
    void onBookChanged();
    // The open book's most used notes, offered as one-tap notes on the phone page.
    void offerBookNotesToPhones();
    EntryEditor &editor();

    Session &m_session;
    LedgerApp &m_app;
    BookDatabase &m_book;
    bool m_shutDown = false;
    // Told to end (a signal, the session quitting): the exit shows nothing and keeps within
    // the deadline, the backup's wait for another writer included.
    bool m_forcedExit = false;
    QDeadlineTimer m_exitDeadline;

    QWidget *m_client = nullptr; // the client area that holds every control
    QLabel *m_bannerLeft = nullptr;
    QLabel *m_bannerRight = nullptr;
    QLabel *m_dateLine = nullptr;
    QLabel *m_noticeLabel = nullptr;
    QToolButton *m_appearanceButton = nullptr;
    QToolButton *m_systemMenuButton = nullptr;
    NavigationPanel *m_navigation = nullptr;
    OverviewPanel *m_overview = nullptr;
    RecordList *m_list = nullptr;
    FilterPanel *m_filter = nullptr;
    ViewChoicePanel *m_views = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_addButton = nullptr;
    QMenu *m_systemMenu = nullptr;
    QMenu *m_listMenu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    StatisticsState m_statistics; // what the statistics remember for the whole run
    SingleWindows m_windows;
    ExitSignals *m_exitSignals = nullptr;
    UpdateCheck *m_updateCheck = nullptr;
    // The household's own mobile entry service on this computer, while the user has it on.
    PhoneServiceHost *m_phoneService = nullptr;
    QTimer *m_exitTimer = nullptr; // idle until an update is handed over; its first tick closes the program
};
