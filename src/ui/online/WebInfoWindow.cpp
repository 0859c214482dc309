/*
 * Shows one page at a time in a reusable window with an embedded web view under a browsing
 * toolbar. show() asks SingleWindows for the window and passes a way to build one. showPage() then
 * records the address as home, sets the title, navigates and brings the window forward maximised.
 * The constructor builds the toolbar before the view. The toolbar's lambdas read m_view only when
 * a button is pressed, and by then the view exists.
 */
#include "WebInfoWindow.h"

#include "ui/common/AnchorLayout.h"
#include "ui/common/Pictures.h"
#include "ui/common/SingleWindows.h"
#include "ui/common/WebView.h"

#include <QAction>
#include <QFrame>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

namespace {

const QString DefaultTitle = QStringLiteral("网页信息");

// The client area below the toolbar, at the window's design size.
constexpr int ClientHeight = 480;
// The height of the sunken rule above the view. The view starts just below it, which leaves 480 −
// 2 = 478 pixels for the view.
constexpr int RuleHeight = 2;

} // namespace

WebInfoWindow *WebInfoWindow::show(SingleWindows &windows, const QString &caption, const QString &address)
{
    WebInfoWindow &window = windows.get<WebInfoWindow>([] { return new WebInfoWindow; });
    window.showPage(caption, address);
    return &window;
}

WebInfoWindow::WebInfoWindow() : QMainWindow(nullptr)
{
    setObjectName(QStringLiteral("webInfoWindow"));
    // A closed window is deleted, not kept hidden.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(Pictures::appIcon());
    setWindowTitle(DefaultTitle);
    resize(DesignWidth, DesignHeight);
    createToolBar();
    createView();
    statusBar()->setSizeGripEnabled(true);
}

void WebInfoWindow::createToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("浏览"));
    m_toolBar->setObjectName(QStringLiteral("browseToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The toolbar cannot be moved, floated or hidden from its context menu, so the buttons always
    // stay in place.
    m_toolBar->toggleViewAction()->setEnabled(false);

    m_toolBar->addSeparator();
    connect(addToolButton(QStringLiteral("返回首页"), "homeAction"), &QAction::triggered, this, &WebInfoWindow::goHome);
    m_toolBar->addSeparator();
    QAction *back = addToolButton(QStringLiteral("后退"), "backAction");
    m_toolBar->addSeparator();
    QAction *forward = addToolButton(QStringLiteral("前进"), "forwardAction");
    m_toolBar->addSeparator();
    QAction *print = addToolButton(QStringLiteral("打印本页"), "printAction");
    m_toolBar->addSeparator();
    connect(addToolButton(QStringLiteral("关闭"), "closeAction"), &QAction::triggered, this, &QWidget::close);
    m_toolBar->addSeparator();

    // The view exists once the window is built; the buttons ask it when they are pressed.
    connect(back, &QAction::triggered, this, [this] { m_view->goBack(); });
    connect(forward, &QAction::triggered, this, [this] { m_view->goForward(); });
    connect(print, &QAction::triggered, this, [this] { m_view->print(); });
}

QAction *WebInfoWindow::addToolButton(const QString &text, const char *objectName)
{
    QAction *action = m_toolBar->addAction(text);
    // The object names let code find each button by name.
    action->setObjectName(QLatin1String(objectName));
    return action;
}

void WebInfoWindow::createView()
{
    // The controls are placed, and anchored, for the design size of the client area.
    auto *client = new QWidget(this);
    // The client area is sized before the children are placed, so that their coordinates refer to
    // a 636 by 480 area.
    client->resize(DesignWidth, ClientHeight);
    setCentralWidget(client);

    auto *rule = new QFrame(client);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(0, 0, DesignWidth, RuleHeight);

    m_view = WebView::create(client);
    m_view->setObjectName(QStringLiteral("webInfoView"));
    m_view->setGeometry(0, RuleHeight, DesignWidth, ClientHeight - RuleHeight);

    // The view is anchored on all sides, so it takes up any change from the design size. The rule
    // is anchored with one side left free.
    AnchorLayout::attach(rule, true, true, true, false);
    AnchorLayout::attach(m_view, AnchorLayout::AllSides);
}

void WebInfoWindow::showPage(const QString &caption, const QString &address)
{
    // Home is set before navigating, so 返回首页 returns to the latest page shown, also in a window
    // that was reused.
    m_home = address;
    setWindowTitle(caption.isEmpty() ? DefaultTitle : caption);
    m_view->navigate(address);
    // The window is maximised, raised and activated on every call, so a reused window that was
    // minimised or behind others comes forward.
    showMaximized();
    raise();
    activateWindow();
}

void WebInfoWindow::goHome()
{
    m_view->navigate(m_home);
}
