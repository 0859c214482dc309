#include "MainWindow.h"

#include "app/Clock.h"
#include "app/DateTexts.h"
#include "app/FileNames.h"
#include "app/LedgerApp.h"
#include "app/StoragePaths.h"
#include "platform/ExitSignals.h"
#include "store/BookDatabase.h"
#include "store/BookTemplate.h"
#include "ui/common/AnchorLayout.h"
#include "ui/common/Pictures.h"
#include "ui/common/WindowState.h"
#include "ui/main/NavigationPanel.h"
#include "ui/main/ReportImages.h"
#include "ui/options/ExitBackup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {
constexpr int BannerHeight = 72;
constexpr int LeftColumnWidth = 160;
} // namespace

MainWindow::MainWindow(LedgerApp &app, BookDatabase &book, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_book(book)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowIcon(Pictures::appIcon());
    setWindowTitle(LedgerApp::Title);
    resize(DesignWidth, DesignHeight);
    setMinimumSize(640, 420);

    createBanner();
    createLeftColumn();
    createRecordArea();
    createCommandButtons();
    attachAnchors();

    m_exitSignals = new ExitSignals(this);
    connect(m_exitSignals, &ExitSignals::exitRequested, this, &MainWindow::closeFromSignal);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::shutDown);
}

MainWindow::~MainWindow() = default;

void MainWindow::createBanner()
{
    m_bannerLeft = new QLabel(this);
    m_bannerLeft->setPixmap(Pictures::pixmap(QStringLiteral("banner-left.png")));
    m_bannerLeft->setGeometry(0, 0, 600, BannerHeight);

    m_bannerRight = new QLabel(this);
    m_bannerRight->setPixmap(Pictures::pixmap(QStringLiteral("banner-right.png")));
    m_bannerRight->setScaledContents(true);
    m_bannerRight->setGeometry(600, 0, DesignWidth - 600, BannerHeight);

    m_noticeLabel = new QLabel(this);
    m_noticeLabel->setObjectName(QStringLiteral("noticeLabel"));
    m_noticeLabel->setGeometry(330, 26, 260, 20);
    m_noticeLabel->hide();

    m_dateLine = new QLabel(this);
    m_dateLine->setObjectName(QStringLiteral("dateLine"));
    m_dateLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_dateLine->setGeometry(DesignWidth - 260, 8, 250, 20);

    const QString labelButtonStyle = QStringLiteral(
        "QToolButton { border: 1px solid #8fb8c8; border-radius: 3px; padding: 1px 6px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #cfe6ef); }"
        "QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #f6dca8); }");
    m_appearanceButton = new QToolButton(this);
    m_appearanceButton->setObjectName(QStringLiteral("appearanceButton"));
    m_appearanceButton->setText(QStringLiteral("切换外观"));
    m_appearanceButton->setStyleSheet(labelButtonStyle);
    m_appearanceButton->setCursor(Qt::PointingHandCursor);
    m_appearanceButton->setGeometry(DesignWidth - 190, 40, 78, 24);

    m_systemMenuButton = new QToolButton(this);
    m_systemMenuButton->setObjectName(QStringLiteral("systemMenuButton"));
    m_systemMenuButton->setText(QStringLiteral("系统菜单▼"));
    m_systemMenuButton->setStyleSheet(labelButtonStyle);
    m_systemMenuButton->setCursor(Qt::PointingHandCursor);
    m_systemMenuButton->setGeometry(DesignWidth - 104, 40, 94, 24);
}

void MainWindow::createLeftColumn()
{
    m_navigation = new NavigationPanel(this);
    m_navigation->setGeometry(0, BannerHeight, LeftColumnWidth, 300);
    connect(m_navigation, &NavigationPanel::exitClicked, this, &QWidget::close);

    m_overview = new QWidget(this);
    m_overview->setObjectName(QStringLiteral("overviewPanel"));
    m_overview->setGeometry(3, BannerHeight + 2, 155, DesignHeight - BannerHeight - 6);
    m_overview->hide();
}

void MainWindow::createRecordArea()
{
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("recordList"));
    auto *model = new QStandardItemModel(0, 7, m_list);
    model->setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("日期"), QStringLiteral("支出金额"),
                                      QStringLiteral("收入金额"), QStringLiteral("经手人"),
                                      QStringLiteral("备注(双击修改)"), QStringLiteral("数据库编号")});
    m_list->setModel(model);
    m_list->verticalHeader()->hide();
    m_list->setGeometry(LeftColumnWidth + 5, BannerHeight + 6, 717, 423);

    m_viewPanel = new QWidget(this);
    m_viewPanel->setObjectName(QStringLiteral("viewPanel"));
    m_viewPanel->setGeometry(LeftColumnWidth + 5, BannerHeight + 6 + 423 + 8, 420, 28);
    m_viewLast100 = new QRadioButton(QStringLiteral("显示最近100条记录"), m_viewPanel);
    m_viewLast100->setGeometry(0, 4, 150, 20);
    m_viewLast100->setChecked(true);
    m_viewThisMonth = new QRadioButton(QStringLiteral("显示本月记录"), m_viewPanel);
    m_viewThisMonth->setGeometry(155, 4, 120, 20);
    m_viewAll = new QRadioButton(QStringLiteral("所有记录"), m_viewPanel);
    m_viewAll->setGeometry(280, 4, 100, 20);
}

void MainWindow::createCommandButtons()
{
    const int top = BannerHeight + 6 + 423 + 6;
    m_deleteButton = new QPushButton(QStringLiteral("删除选中记录(&D)"), this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setGeometry(DesignWidth - 8 - 118 - 8 - 130, top, 130, 30);
    m_deleteButton->setEnabled(false);

    m_addButton = new QPushButton(QStringLiteral("我要记账(&A)"), this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setGeometry(DesignWidth - 8 - 118, top, 118, 30);
}

void MainWindow::attachAnchors()
{
    AnchorLayout::attach(m_list, AnchorLayout::AllSides);
    AnchorLayout::attach(m_deleteButton, AnchorLayout::RightBottom);
    AnchorLayout::attach(m_addButton, AnchorLayout::RightBottom);
    AnchorLayout::attach(m_viewPanel, AnchorLayout::LeftBottom);
    AnchorLayout::attach(m_overview, AnchorLayout::LeftTopBottom);
    AnchorLayout::attach(m_bannerRight, true, true, true, false);
    AnchorLayout::attach(m_dateLine, false, true, true, false);
    AnchorLayout::attach(m_appearanceButton, false, true, true, false);
    AnchorLayout::attach(m_systemMenuButton, false, true, true, false);
}

void MainWindow::start()
{
    chooseLocations();
    prepareBookFile();
    m_book.readHeader();
    showDateLine();
    updateCaption();
    m_book.bindCursor(m_book.mainCursor());
    m_book.bindCursor(m_book.pickCursor());
    QTimer::singleShot(0, this, &MainWindow::runStartupTask);
    m_book.checkAccess(this);
}

void MainWindow::chooseLocations()
{
    m_app.title = LedgerApp::Title;
    m_app.version = LedgerApp::Version;
    m_app.settingsFile = StoragePaths::chooseSettingsFile();
    m_app.bookFileName = m_app.settings().read(Keys::BookFileName);
    m_app.dataDir = StoragePaths::chooseDataRoot() + m_app.title;
    QDir().mkpath(m_app.dataDir);
    // The setting names a file of the book directory and nothing else.
    m_app.bookFileName = fileNameOfPath(m_app.bookFileName);
    if (m_app.bookFileName == QStringLiteral(".") || m_app.bookFileName == QStringLiteral(".."))
        m_app.bookFileName.clear();
    if (m_app.bookFileName.isEmpty())
        m_app.bookFileName = LedgerApp::DefaultBookFileName;
    m_app.bookPath = m_app.pathInBookDir(m_app.bookFileName);
    QDir().mkpath(m_app.bookDir());
    m_app.entriesTable = QStringLiteral("home_sz");
}

void MainWindow::prepareBookFile()
{
    // Only a missing book is replaced by an empty one; a file that is there is never touched.
    if (!QFileInfo::exists(m_app.bookPath) && !QFileInfo(m_app.bookPath).isSymLink())
        BookTemplate::writeTo(m_app.bookPath);
}

void MainWindow::showDateLine()
{
    const QDateTime today = Clock::current();
    m_dateLine->setText(QStringLiteral("今天是") + longDateText(today) + QStringLiteral(",星期") + weekdayChar(today));
}

void MainWindow::updateCaption()
{
    setWindowTitle(m_app.captionFor(m_app.bookName));
}

void MainWindow::runStartupTask()
{
    m_app.htmlDir = m_app.reportDir();
    ReportImages::writeTo(m_app.htmlDir);
    m_navigation->highlightFirst();
    restoreAppearance();
    restoreWindowState();
}

void MainWindow::restoreAppearance()
{
    const bool overview = m_app.settings().readFlag(Keys::ShowOverview.name, m_overview->isVisible());
    m_overview->setVisible(overview);
    m_navigation->setVisible(!overview);
}

void MainWindow::restoreWindowState()
{
    const int state = int(m_app.settings().readNumber(Keys::WindowState.name,
                                                      QString::number(WindowState::numberOf(this))));
    WindowState::apply(this, state);
}

void MainWindow::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    ExitBackup(m_app, m_book).run(this);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    shutDown();
    event->accept();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void MainWindow::closeFromSignal()
{
    // Dialogs that are open when the program is told to end are dismissed first.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    close();
}
