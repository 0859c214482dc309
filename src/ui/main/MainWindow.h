#pragma once

#include <QWidget>

class BookDatabase;
class ExitSignals;
class NavigationPanel;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
struct LedgerApp;

// The program's main window: banner with the date line, the left column, the record list, the
// view choice and the two command buttons. Its start() is everything that happens when the
// program starts; closing it runs the exit sequence.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 890;
    static constexpr int DesignHeight = 591;

    MainWindow(LedgerApp &app, BookDatabase &book, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Prepares the directories and the book, opens it, sets the caption and the date line and
    // schedules the start-up task.
    void start();
    // Report images, the navigation highlight, the remembered appearance and window state.
    void runStartupTask();

    // Runs the exit sequence once; later calls do nothing.
    void shutDown();
    bool isShutDown() const { return m_shutDown; }

    QLabel *dateLine() const { return m_dateLine; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createBanner();
    void createLeftColumn();
    void createRecordArea();
    void createCommandButtons();
    void attachAnchors();

    void chooseLocations();
    void prepareBookFile();
    void showDateLine();
    void updateCaption();
    void restoreAppearance();
    void restoreWindowState();
    void closeFromSignal();

    LedgerApp &m_app;
    BookDatabase &m_book;
    bool m_shutDown = false;

    QLabel *m_bannerLeft = nullptr;
    QLabel *m_bannerRight = nullptr;
    QLabel *m_dateLine = nullptr;
    QLabel *m_noticeLabel = nullptr;
    QToolButton *m_appearanceButton = nullptr;
    QToolButton *m_systemMenuButton = nullptr;
    NavigationPanel *m_navigation = nullptr;
    QWidget *m_overview = nullptr;
    QTableView *m_list = nullptr;
    QWidget *m_viewPanel = nullptr;
    QRadioButton *m_viewLast100 = nullptr;
    QRadioButton *m_viewThisMonth = nullptr;
    QRadioButton *m_viewAll = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_addButton = nullptr;
    ExitSignals *m_exitSignals = nullptr;
};
