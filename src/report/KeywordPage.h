#pragma once

#include "report/BarScale.h"
#include "report/PageBytes.h"

#include <QString>

// The page of the keyword query: the entries (or the days, months or years) found, each with
// its expense or income in full and a bar.
class KeywordPage
{
public:
    enum class Kind { Expense, Income };

    // rows: how many rows will come, to set the memory aside at once. With a sink, the page's
    // bytes go there as they are made (PageFile::Stream).
    KeywordPage(Kind kind, const BarScale &scale, qsizetype rows = 0, PageBytes::Sink sink = {});

    // The amount is shown as the program prints it (1234.5); its bar is amount / scale x 100.
    void addRow(const QString &label, double amount, const QString &note);

    // The whole page as the bytes of its file, or what the sink has not taken. The page is
    // handed over: take it once.
    QByteArray take();

    // The factor of this page's bars: the longest bar fills a little less than its whole cell.
    static constexpr double Factor = 100.0;

private:
    Kind m_kind;
    BarScale m_scale;
    PageBytes m_page;
};
