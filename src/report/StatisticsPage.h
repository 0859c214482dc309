#pragma once

#include "report/BarScale.h"
#include "report/HtmlText.h"
#include "report/PageBytes.h"

// The statistics page: a table of sums per year, month or day, each with the expense and the
// income in whole yuan and a bar for each. Rows are added in the order they are shown; the page
// grows as the bytes of its file in one piece of memory, as a list of ten years of days is some
// megabytes.
class StatisticsPage
{
public:
    // rows: how many rows will come, to set the memory aside at once.
    explicit StatisticsPage(const BarScale &scale, qsizetype rows = 0);

    // The label is already HTML: a day label may carry its highlight and link.
    void addRow(const HtmlText &label, qint64 expense, qint64 income);

    // The whole page, head and closing tags included. The page is handed over: take it once.
    QByteArray take();

    // The head shared with the single-day page: the link colours of the date links.
    static HtmlText head(QStringView title);

private:
    BarScale m_scale;
    PageBytes m_page;
};
