#pragma once

#include "report/BarScale.h"
#include "report/HtmlText.h"

#include <QString>

// The page of the keyword query: the entries (or the days, months or years) found, each with
// its expense or income in full and a bar.
class KeywordPage
{
public:
    enum class Kind { Expense, Income };

    // rows: how many rows will come, to set the memory aside at once.
    KeywordPage(Kind kind, const BarScale &scale, qsizetype rows = 0);

    // The amount is shown as the program prints it (amountShown, 1234.5); its bar is
    // amount / scale x 100.
    void addRow(const QString &label, double amount, const QString &amountShown, const QString &note);

    // The whole page. The page is handed over: take it once.
    HtmlText take();

    // The factor of this page's bars: the longest bar fills a little less than its whole cell.
    static constexpr double Factor = 100.0;

private:
    Kind m_kind;
    BarScale m_scale;
    HtmlText m_page;
};
