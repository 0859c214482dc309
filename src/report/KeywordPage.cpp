/*
 * Builds the keyword query's HTML page into a PageBytes buffer. The constructor writes the head
 * with either the expense or the income heading cells. addRow appends one row from a static
 * template for the page's kind, and take closes the table and hands over the bytes. The BarScale
 * is copied at construction, so every row's bar is sized against the scale computed before the
 * page began.
 */
#include "KeywordPage.h"

#include "report/HtmlText.h"
#include "report/ReportLabels.h"

namespace {

const QString Head = QStringLiteral(
    "<html>\n"
    "<head>\n"
    "<meta http-equiv=\"Content-Language\" content=\"zh-cn\">\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
    "<title>统计信息</title>\n"
    "</head>\n"
    "<body topmargin=\"0\">\n"
    "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" id=\"table1\" style=\"font-size: 10pt\">\n"
    "\t<tr>\n"
    "\t\t<td width=\"100%\" colspan=\"6\"></td>\n"
    "\t</tr>\n"
    "\t<tr>\n"
    "\t\t<td width=\"10%\" colspan=\"2\"><img border=\"0\" src=\"pic1.gif\" width=\"51\" height=\"45\"></td>\n"
    "\t\t<td width=\"20%\">日期<img border=\"0\" src=\"pic2.gif\" width=\"14\" height=\"14\"><br><font "
    "face=\"Arial\">MyDate</font></td>\n"
    "{/金额头}"
    "\t\t<td width=\"30%\">备注<img border=\"0\" src=\"pic9.gif\" width=\"16\" height=\"16\"><br><font "
    "face=\"Arial\">Remark</font></td>\n"
    "\t</tr>\n"
    "\t<tr>\n"
    "\t\t<td width=\"100%\" colspan=\"6\"><hr size=\"1\"></td>\n"
    "\t</tr>\n");

const QString ExpenseHeads = QStringLiteral("\t\t<td width=\"10%\">支出<img border=\"0\" src=\"pic3.gif\" width=\"16\" "
                                            "height=\"16\"><br><font face=\"Arial\">Expenditure</font></td>\n"
                                            "\t\t<td width=\"20%\">图表<img border=\"0\" src=\"pic4.gif\" width=\"16\" "
                                            "height=\"16\"><br><font face=\"Arial\">Diagram</font></td>\n");

const QString IncomeHeads = QStringLiteral("\t\t<td width=\"10%\">收入<img border=\"0\" src=\"pic5.gif\" width=\"16\" "
                                           "height=\"16\"><br><font face=\"Arial\">Income</font></td>\n"
                                           "\t\t<td width=\"20%\">图表<img border=\"0\" src=\"pic6.gif\" width=\"16\" "
                                           "height=\"16\"><br><font face=\"Arial\">Diagram</font></td>\n");

const QString ExpenseRow = QStringLiteral(
    "\t<tr>\n"
    "\t\t<td width=\"9%\" bgcolor=\"#485C91\">\u3000</td>\n"
    "\t\t<td width=\"1%\">\u3000</td>\n"
    "\t\t<td><font face=\"Arial\">{/年}</font></td>\n"
    "\t\t<td><font color=\"#3399FF\" face=\"Arial\">{/支出}</font></td>\n"
    "\t\t<td><img border=\"0\" src=\"pic7.gif\" width=\"{/支出W}\" height=\"12\"></td>\n"
    "\t\t<td><!-备注-></td>\n"
    "\t</tr>\n");

const QString IncomeRow = QStringLiteral(
    "\t<tr>\n"
    "\t\t<td width=\"9%\" bgcolor=\"#485C91\">\u3000</td>\n"
    "\t\t<td width=\"1%\">\u3000</td>\n"
    "\t\t<td><font face=\"Arial\">{/年}</font></td>\n"
    "\t\t<td><font color=\"#EC0000\" face=\"Arial\">{/收入}</font></td>\n"
    "\t\t<td><img border=\"0\" src=\"pic8.gif\" width=\"{/收入W}\" height=\"12\"></td>\n"
    "\t\t<td><!-备注-></td>\n"
    "\t</tr>\n");

const QString PageEnd = QStringLiteral("</table>\n"
                                       "</body>\n"
                                       "</html>\n");

} // namespace

// With a sink, PageBytes caps the reservation at about one chunk and passes bytes on as they build
// up.
KeywordPage::KeywordPage(Kind kind, const BarScale &scale, qsizetype rows, PageBytes::Sink sink)
    : m_kind(kind), m_scale(scale), m_page(std::move(sink))
{
    // A row takes some three hundred bytes besides its texts.
    m_page.reserve(Head.size() + 400 + rows * 330 + PageEnd.size());
    // The head's only placeholder is filled with one of the two pairs of heading cells.
    m_page += HtmlText::fromTemplate(
        Head, {{u"{/金额头}", HtmlText::markup(kind == Kind::Expense ? ExpenseHeads : IncomeHeads)}});
}

void KeywordPage::addRow(const QString &label, double amount, const QString &note)
{
    // Function-local statics parse each row template once for the whole run, and all pages share
    // them. The cell content "<!-备注->" is itself the note's placeholder, so the note replaces it
    // entirely.
    static const HtmlTemplate expense(ExpenseRow, {u"{/年}", u"{/支出}", u"{/支出W}", u"<!-备注->"});
    static const HtmlTemplate income(IncomeRow, {u"{/年}", u"{/收入}", u"{/收入W}", u"<!-备注->"});
    const HtmlTemplate &row = m_kind == Kind::Expense ? expense : income;
    const QString shown = ReportLabels::amountShown(amount);
    // With Factor 100 and a scale of 6000 (largest whole sum 5000, plus 1000), an amount of 1500
    // gives "25%"; a negative amount gives "0%".
    const QString width = m_scale.widthText(amount, Factor);
    // The pieces follow the placeholder order given to the template: label, amount, width, note.
    // Only the width goes in as markup.
    row.appendTo(m_page,
                 {PageBytes::Piece::text(label), PageBytes::Piece::text(shown), PageBytes::Piece::markup(width),
                  PageBytes::Piece::text(note)});
}

QByteArray KeywordPage::take()
{
    // Closes the table and body opened by the head; take must be the last call on the page.
    m_page += PageBytes::Piece::markup(PageEnd);
    return m_page.take();
}
