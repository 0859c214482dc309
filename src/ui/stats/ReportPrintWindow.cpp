/*
 * Shows a finished report page in one top-level window that is reused, with print and close
 * buttons. open gets that window from SingleWindows, making it on first use and tying it to the
 * book's bookChanged signal, and then has it show the state's page and title. The constructor
 * places the controls for the design size and anchors them, so the view grows and the buttons stay
 * at the bottom right when the window is maximised.
 */
#include "ReportPrintWindow.h"

#include "store/BookDatabase.h"
#include "ui/common/AnchorLayout.h"
#include "ui/common/Pictures.h"
#include "ui/common/SingleWindows.h"
#include "ui/common/WebView.h"
#include "ui/stats/StatisticsState.h"

#include <QPointer>
#include <QPushButton>

namespace {

constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 28;
constexpr int Margin = 8;

} // namespace

ReportPrintWindow *ReportPrintWindow::open(SingleWindows &windows, BookDatabase &book, const StatisticsState &state)
{
    // The factory runs only when no window is open; in both cases showReport then loads the new
    // state.
    ReportPrintWindow &window = windows.get<ReportPrintWindow>([&book] {
        auto *made = new ReportPrintWindow;
        // The report is of the book it was made from.
        QObject::connect(&book, &BookDatabase::bookChanged, made, &QWidget::close);
        return made;
    });
    window.showReport(state);
    return &window;
}

ReportPrintWindow::ReportPrintWindow() : QMainWindow(nullptr)
{
    setObjectName(QStringLiteral("reportPrintWindow"));
    // Closing, whether by the button or by bookChanged, deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(Pictures::appIcon());
    setWindowTitle(QStringLiteral("指定日期统计 (本月)"));
    resize(DesignWidth, DesignHeight);

    // The controls are placed, and anchored, for the design size of the client area.
    auto *client = new QWidget(this);
    client->resize(DesignWidth, DesignHeight);
    setCentralWidget(client);

    // 416 − 8 − 28 = 380, so the view above the buttons is 372 pixels high.
    const int buttonTop = DesignHeight - Margin - ButtonHeight;
    m_view = WebView::create(client);
    m_view->setObjectName(QStringLiteral("reportView"));
    m_view->setGeometry(0, 0, DesignWidth, buttonTop - Margin);
    m_print = new QPushButton(QStringLiteral("打印(&P)"), client);
    m_print->setObjectName(QStringLiteral("reportPrint"));
    // The print button sits at 611 − 2 × 98 = 415 and the close button at 611 − 8 − 90 = 513,
    // which leaves an 8-pixel gap between them.
    m_print->setGeometry(DesignWidth - 2 * (Margin + ButtonWidth), buttonTop, ButtonWidth, ButtonHeight);
    m_close = new QPushButton(QStringLiteral("关闭(&E)"), client);
    m_close->setObjectName(QStringLiteral("reportClose"));
    m_close->setGeometry(DesignWidth - Margin - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight);
    connect(m_print, &QPushButton::clicked, m_view, &WebView::print);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    AnchorLayout::attach(m_view, AnchorLayout::AllSides);
    AnchorLayout::attach(m_print, AnchorLayout::RightBottom);
    AnchorLayout::attach(m_close, AnchorLayout::RightBottom);
}

void ReportPrintWindow::showReport(const StatisticsState &state)
{
    QString caption = state.reportTitle;
    caption.remove(u'\'');
    setWindowTitle(caption);
    showMaximized();
    raise();
    activateWindow();
    m_view->navigate(state.printPagePath);
}
