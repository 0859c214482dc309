#pragma once

#include "report/BarScale.h"
#include "report/HtmlText.h"

// The statistics page: a table of sums per year, month or day, each with the expense and the
// income in whole yuan and a bar for each. Rows are added in the order they are shown.
class StatisticsPage
{
public:
    explicit StatisticsPage(const BarScale &scale);

    // The label is already HTML: a day label may carry its highlight and link.
    void addRow(const HtmlText &label, qint64 expense, qint64 income);

    // The whole page, head and closing tags included.
    HtmlText html() const;

    // The head shared with the single-day page: the link colours of the date links.
    static HtmlText head(QStringView title);

private:
    BarScale m_scale;
    HtmlText m_rows;
};
