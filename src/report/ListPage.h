#pragma once

#include "report/HtmlText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The main list as a web page: one table with a header row of the column titles and one row per
// list row, each cell as wide as its column in the list (a hidden column has width 0 and is
// still there). Expense cells are green, income cells red, and an empty cell holds "&nbsp;" so
// that its border is drawn. Titles and cells are text, never markup.
class ListPage
{
public:
    struct Column
    {
        QString title;
        int width = 0; // in pixels
    };

    // Columns in the list's order: the third holds expenses, the fourth incomes.
    ListPage(const QString &pageTitle, const QList<Column> &columns);

    // One list row; missing cells count as empty.
    void addRow(const QStringList &cells);

    HtmlText html() const;

private:
    QString m_pageTitle;
    HtmlText m_header;
    std::vector<HtmlTemplate> m_cells; // one per column, its width filled in
    HtmlText m_rows;
};
