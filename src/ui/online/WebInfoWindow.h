#pragma once

#include <QMainWindow>
#include <QString>

class QAction;
class QToolBar;
class SingleWindows;
class WebView;

// "网页信息": one page, a local file or a web address, in the embedded HTML view under a browsing
// toolbar (返回首页, 后退, 前进, 打印本页, 关闭). The window is modeless and has no owner; it is
// maximised when it opens.
class WebInfoWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 636;
    static constexpr int DesignHeight = 558;

    // Shows the page with the caption as the window's title ("网页信息" when the caption is
    // empty). A window that is open already shows the new page, which becomes its home page.
    static WebInfoWindow *show(SingleWindows &windows, const QString &caption, const QString &address);
    using QMainWindow::show;

private:
    WebInfoWindow();
    // "返回首页": the page the window was opened with.
    void goHome();
    void createToolBar();
    void createView();
    QAction *addToolButton(const QString &text, const char *objectName);
    void showPage(const QString &caption, const QString &address);

    QToolBar *m_toolBar = nullptr;
    WebView *m_view = nullptr;
    QString m_home;
};
