/*
 * Builds the main list's page as HtmlText. The constructor renders the header row once and
 * prepares one HtmlTemplate per column with its width already filled in. addRow fills each
 * column's template with its cell, and html joins the head, header and rows and closes the table.
 * Rows accumulate in m_rows, so each call to html repeats everything added so far.
 */
#include "ListPage.h"

namespace {

// Zero-based indexes: the third and fourth columns.
constexpr int ExpenseColumn = 2;
constexpr int IncomeColumn = 3;

// Line ends are written as CR LF with the page (PageFile); the table is closed only at the end.
const QString Head = QStringLiteral(
    "<html>\n"
    "<head>\n"
    "<meta http-equiv=\"Content-Language\" content=\"zh-cn\">\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
    "<title>{/标题}</title>\n"
    "<style type=\"text/css\">\n"
    "<!--\n"
    "body,td,th {font-size: 12px; color: #000000;}\n"
    "a:link {font-size: 9pt; color: #FF0000; text-decoration: none;}\n"
    "a:visited {font-size: 9pt; color: #FF0000; text-decoration: none;}\n"
    "a:active {font-size: 9pt; color: #FF0000; text-decoration: underline;}\n"
    "a:hover {font-size: 9pt; color: #FF0000; text-decoration: underline;}\n"
    "-->\n"
    "</style>\n"
    "</head>\n"
    "<body bgcolor=\"#F8F8F5\">\n"
    "\n"
    "<table width=\"75%\" border=\"1\" align=\"center\" cellspacing=\"0\" cellpadding=\"0\" "
    "bordercolorlight=\"#000000\" bordercolordark=\"#FFFFFF\">\n");

const QString RowStart = QStringLiteral("<tr align=\"center\">");
const QString RowEnd = QStringLiteral("</tr>");
const QString PageEnd = QStringLiteral("</table></body></html>");

const QString TitleCell = QStringLiteral("<td bgcolor=\"#EEEDEA\" width=\"{/宽}\">{/标题}</td>\n");
const QString ExpenseCell = QStringLiteral("<td width=\"{/宽}\"><font color=#008000>{/X}</font></td>\n");
const QString IncomeCell = QStringLiteral("<td width=\"{/宽}\"><font color=#FF0000>{/X}</font></td>\n");
const QString PlainCell = QStringLiteral("<td width=\"{/宽}\">{/X}</td>\n");

const QString &cellMarkup(int column)
{
    if (column == ExpenseColumn)
        return ExpenseCell;
    if (column == IncomeColumn)
        return IncomeCell;
    return PlainCell;
}

// The cell's template with its column's width in place; the cell text stays a placeholder.
QString withWidth(const QString &markup, int width)
{
    // Width 120 turns width="{/宽}" into width="120"; the number is the program's own, so a plain
    // replace is used.
    return QString(markup).replace(QStringLiteral("{/宽}"), QString::number(width));
}

HtmlText cellText(const QString &text)
{
    static const HtmlText empty = HtmlText::markup(u"&nbsp;");
    // "a<b" becomes "a&lt;b"; an empty cell gets the shared "&nbsp;" markup.
    return text.isEmpty() ? empty : HtmlText::escaped(text);
}

} // namespace

ListPage::ListPage(const QString &pageTitle, const QList<Column> &columns) : m_pageTitle(pageTitle)
{
    m_header = HtmlText::markup(RowStart);
    m_cells.reserve(size_t(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        const Column &column = columns[i];
        // The title is escaped, so a title such as "<b>" shows as text.
        m_header +=
            HtmlTemplate(withWidth(TitleCell, column.width), {u"{/标题}"}).fill({HtmlText::escaped(column.title)});
        // Parsed once per column here, so that addRow only copies.
        m_cells.emplace_back(withWidth(cellMarkup(i), column.width), QList<QStringView>{u"{/X}"});
    }
    m_header += HtmlText::markup(RowEnd);
}

void ListPage::addRow(const QStringList &cells)
{
    static const HtmlText rowStart = HtmlText::markup(RowStart);
    static const HtmlText rowEnd = HtmlText::markup(RowEnd);
    m_rows += rowStart;
    // Goes by the columns: extra cells are dropped, and missing ones read as empty through
    // value().
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i].appendTo(m_rows, {cellText(cells.value(qsizetype(i)))});
    m_rows += rowEnd;
}

HtmlText ListPage::html() const
{
    return HtmlText::fromTemplate(Head, {{u"{/标题}", HtmlText::escaped(m_pageTitle)}}) + m_header + m_rows
        + HtmlText::markup(PageEnd);
}
