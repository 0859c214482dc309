/*
 * Builds the statistics page as the bytes of its file. The constructor writes the head and the
 * table's header rows, addRow appends one table row per call, and take closes the table and hands
 * the bytes over. Each row is filled with the label as given, the two amounts as plain numbers and
 * two bar widths that the BarScale derives from the amounts. Calls go in that order: construct,
 * add the rows in the order they are shown, then take once.
 */
#include "StatisticsPage.h"

namespace {

// The head declares the page as gb2312 and keeps every link black, underlining it only on hover or
// while it is clicked; head() fills in the title placeholder.
const QString HeadTemplate = QStringLiteral("<html>\n"
                                            "<head>\n"
                                            "<meta http-equiv=\"Content-Language\" content=\"zh-cn\">\n"
                                            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
                                            "<title>{/标题}</title>\n"
                                            "<style>\n"
                                            "<!--\n"
                                            "A:link {COLOR:#000000; TEXT-DECORATION:None}\n"
                                            "A:visited {COLOR:#000000; TEXT-DECORATION:None}\n"
                                            "A:active {COLOR:#000000; TEXT-DECORATION:UnderLine}\n"
                                            "A:hover {COLOR:#000000; TEXT-DECORATION:UnderLine}\n"
                                            "-->\n"
                                            "</style>\n"
                                            "</head>\n");

// Seven columns: the first two share the corner picture above each row's coloured strip and spacer
// cell, then come date, expense, its bar, income and its bar; the rule row spans all seven.
const QString TableStart = QStringLiteral(
    "<body topmargin=\"0\" bottommargin=\"0\">\n"
    "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" id=\"table1\" style=\"font-size: 10pt\">\n"
    "\t<tr>\n"
    "\t\t<td width=\"100%\" colspan=\"7\"></td>\n"
    "\t</tr>\n"
    "\t<tr>\n"
    "\t\t<td width=\"10%\" colspan=\"2\"><img border=\"0\" src=\"pic1.gif\" width=\"36\" height=\"34\"></td>\n"
    "\t\t<td width=\"20%\">日期<img border=\"0\" src=\"pic2.gif\" width=\"14\" height=\"14\"><br><font face=\"Arial\" "
    "size=\"1\">MyDate</font></td>\n"
    "\t\t<td width=\"10%\">支出<img border=\"0\" src=\"pic3.gif\" width=\"16\" height=\"16\"><br><font face=\"Arial\" "
    "size=\"1\">Expenditure</font></td>\n"
    "\t\t<td width=\"20%\">图表<img border=\"0\" src=\"pic4.gif\" width=\"16\" height=\"16\"><br><font face=\"Arial\" "
    "size=\"1\">Diagram</font></td>\n"
    "\t\t<td width=\"10%\">收入<img border=\"0\" src=\"pic5.gif\" width=\"16\" height=\"16\"><br><font face=\"Arial\" "
    "size=\"1\">InCome</font></td>\n"
    "\t\t<td width=\"20%\">图表<img border=\"0\" src=\"pic6.gif\" width=\"16\" height=\"16\"><br><font face=\"Arial\" "
    "size=\"1\">Diagram</font></td>\n"
    "\t</tr>\n"
    "\t<tr>\n"
    "\t\t<td width=\"100%\" colspan=\"7\"><hr size=\"1\"></td>\n"
    "\t</tr>\n");

// Each data cell draws a dotted line under its row.
const QString RowMarkup =
    QStringLiteral("\t<tr>\n"
                   "\t\t<td width=\"9%\" bgcolor=\"#485C91\">\u3000</td>\n"
                   "\t\t<td width=\"1%\">\u3000</td>\n"
                   "\t\t<td style=\"{B}\"><font face=\"Arial\">{/年}</font></td>\n"
                   "\t\t<td style=\"{B}\"><font color=\"#666633\" face=\"Arial\">{/支出}</font></td>\n"
                   "\t\t<td style=\"{B}\"><img border=\"0\" src=\"pic7.gif\" width=\"{/支出W}\" height=\"12\"></td>\n"
                   "\t\t<td style=\"{B}\"><font color=\"#D92C00\" face=\"Arial\">{/收入}</font></td>\n"
                   "\t\t<td style=\"{B}\"><img border=\"0\" src=\"pic8.gif\" width=\"{/收入W}\" height=\"12\"></td>\n"
                   "\t</tr>\n")
        .replace(QStringLiteral("{B}"),
                 QStringLiteral("border-left-width: 1px; border-right-width: 1px; border-top-width: 1px; "
                                "border-bottom-style: dotted; border-bottom-width: 1px"));

// Appended only by take(), after the last row.
const QString PageEnd = QStringLiteral("</table>\n"
                                       "</body>\n"
                                       "</html>\n");

} // namespace

// For 100 rows the estimate is the header size plus 1000 bytes for the head, 110000 for the rows
// and the closing tags. With 0 rows only the fixed parts are set aside, and the page grows as rows
// come.
StatisticsPage::StatisticsPage(const BarScale &scale, qsizetype rows) : m_scale(scale)
{
    // A row takes a little over a thousand bytes.
    m_page.reserve(TableStart.size() + 1000 + rows * 1100 + PageEnd.size());
    // The head comes first because HeadTemplate ends at </head> and TableStart opens the body.
    m_page += head(u"统计信息");
    m_page += PageBytes::Piece::markup(TableStart);
}

// The title is text, not markup, so it is escaped before it replaces the placeholder.
HtmlText StatisticsPage::head(QStringView title)
{
    return HtmlText::fromTemplate(HeadTemplate, {{u"{/标题}", HtmlText::escaped(title)}});
}

void StatisticsPage::addRow(const HtmlText &label, qint64 expense, qint64 income)
{
    // Made once for every page and call; the placeholders are listed in the order in which
    // appendTo receives the five values.
    static const HtmlTemplate row(RowMarkup, {u"{/年}", u"{/支出}", u"{/支出W}", u"{/收入}", u"{/收入W}"});
    const QString expenseWidth = m_scale.widthText(double(expense), BarScale::PageFactor);
    const QString incomeWidth = m_scale.widthText(double(income), BarScale::PageFactor);
    // The numbers and widths go in as markup: QString::number of a qint64 gives only digits and
    // perhaps a minus sign, which need no escaping.
    row.appendTo(m_page,
                 {label, PageBytes::Piece::markup(QString::number(expense)), PageBytes::Piece::markup(expenseWidth),
                  PageBytes::Piece::markup(QString::number(income)), PageBytes::Piece::markup(incomeWidth)});
}

QByteArray StatisticsPage::take()
{
    m_page += PageBytes::Piece::markup(PageEnd);
    return m_page.take();
}
