#pragma once

#include <QMainWindow>

class BookDatabase;
class QPushButton;
class SingleWindows;
class WebView;
struct StatisticsState;

// A report page in a window of its own, captioned with what the report shows, to be printed.
class ReportPrintWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 611;
    static constexpr int DesignHeight = 416;

    // Shows the page of printPagePath captioned with reportTitle, maximised, modeless and without
    // a parent. A window that is open already shows the new report. It closes when another book
    // becomes current.
    static ReportPrintWindow *open(SingleWindows &windows, BookDatabase &book, const StatisticsState &state);

private:
    ReportPrintWindow();
    void showReport(const StatisticsState &state);

    WebView *m_view = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_close = nullptr;
};
