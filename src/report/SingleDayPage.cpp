/*
 * Builds the page of one day's entries from fixed markup: the shared head, a table whose headings
 * carry the report pictures, one templated row per entry, and an end whose back link points at the
 * page it was given. It also builds a day's placeholder page directly as GBK bytes. fileLink turns
 * a file name into a link target by percent-escaping "%", "#" and "?" and then escaping the result
 * as HTML text.
 */
#include "SingleDayPage.h"

#include "report/StatisticsPage.h"

namespace {

// The pictures pic1, pic2, pic3, pic5 and pic9 are found by name beside the page in the report
// directory.
const QString TableStart = QStringLiteral(
    "<body>\n"
    "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" id=\"table1\">\n"
    "\t<tr>\n"
    "\t\t<td width=\"147\" colspan=\"6\"></td>\n"
    "\t</tr>\n"
    "\t<tr>\n"
    "\t\t<td width=\"10%\" colspan=\"2\"><img border=\"0\" src=\"pic1.gif\" width=\"51\" height=\"45\"></td>\n"
    "\t\t<td width=\"187\">日期<img border=\"0\" src=\"pic2.gif\" width=\"14\" height=\"14\"><br><font face=\"Arial\" "
    "size=\"4\">MyDate</font></td>\n"
    "\t\t<td width=\"188\">支出<img border=\"0\" src=\"pic3.gif\" width=\"16\" height=\"16\"><br><font face=\"Arial\" "
    "size=\"4\">Expenditure</font></td>\n"
    "\t\t<td width=\"188\">收入<img border=\"0\" src=\"pic5.gif\" width=\"16\" height=\"16\"><br><font "
    "face=\"Arial\">InCome</font></td>\n"
    "\t\t<td width=\"282\">备注<img border=\"0\" src=\"pic9.gif\" width=\"11\" height=\"12\"><br><font face=\"Arial\" "
    "size=\"4\">Remark</font></td>\n"
    "\t</tr>\n"
    "\t<tr>\n"
    "\t\t<td width=\"100%\" colspan=\"6\" height=\"16\"><hr size=\"1\"></td>\n"
    "\t</tr>\n");

const QString RowMarkup = QStringLiteral("\t<tr>\n"
                                         "\t\t<td width=\"126\" bgcolor=\"#485C91\">\u3000</td>\n"
                                         "\t\t<td width=\"14\">\u3000</td>\n"
                                         "\t\t<td><font face=\"Arial\">{/年}</font></td>\n"
                                         "\t\t<td><font color=\"#3399FF\" face=\"Arial\">{/支出}</font></td>\n"
                                         "\t\t<td><font color=\"#EC0000\" face=\"Arial\">{/收入}</font></td>\n"
                                         "\t\t<td>{/备注信息}</td>\n"
                                         "\t</tr>\n");

// html() replaces 返回上一页.htm with the link to the back target.
const QString PageEnd = QStringLiteral(
    "</table>\n"
    "<hr size=\"1\">\n"
    "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" id=\"table2\" height=\"59\">\n"
    "\t<tr>\n"
    "\t\t<td>&nbsp;</td>\n"
    "\t\t<td width=\"299\"><b><a href=\"返回上一页.htm\"><u><font size=\"5\" "
    "color=\"#485C91\">返回上一页</font></u></a></b></td>\n"
    "\t</tr>\n"
    "</table>\n"
    "</body>\n"
    "</html>\n");

// The charset gb2312 matches the GBK bytes that PageBytes writes.
const QString PlaceholderMarkup = QStringLiteral(
    "<html>\n"
    "<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
    "<title>查询</title>\n"
    "</head>\n"
    "<body>\n"
    "<p>{/日期}的记录,查询中请稍等...</p>\n"
    "</body>\n"
    "</html>\n");

} // namespace

SingleDayPage::SingleDayPage(const QString &backTarget) : m_backTarget(backTarget)
{ }

void SingleDayPage::addRow(const QString &label, const QString &expense, const QString &income, const QString &note)
{
    // The template is parsed once and reused for every row. All four values come from the book or
    // the user, so each is escaped.
    static const HtmlTemplate row(RowMarkup, {u"{/年}", u"{/支出}", u"{/收入}", u"{/备注信息}"});
    row.appendTo(
        m_rows,
        {HtmlText::escaped(label), HtmlText::escaped(expense), HtmlText::escaped(income), HtmlText::escaped(note)});
}

HtmlText SingleDayPage::html() const
{
    // The order of the parts is the order of the page: head, table start, the rows as added, then
    // the end.
    return StatisticsPage::head(u"单日查询") + HtmlText::markup(TableStart) + m_rows
        + HtmlText::fromTemplate(PageEnd, {{u"返回上一页.htm", fileLink(m_backTarget)}});
}

QByteArray SingleDayPage::placeholder(const QString &dayLabel)
{
    static const HtmlTemplate page(PlaceholderMarkup, {u"{/日期}"});
    // Without a sink, PageBytes keeps every byte, so take() returns the whole page.
    PageBytes bytes;
    // The label goes in as a text piece, escaped as it is appended.
    page.appendTo(bytes, {PageBytes::Piece::text(dayLabel)});
    return bytes.take();
}

HtmlText SingleDayPage::fileLink(const QString &path)
{
    QString target;
    // The reserve is only a first guess; each escape adds two characters, and the string grows as
    // needed.
    target.reserve(path.size());
    for (const QChar c : path) {
        switch (c.unicode()) {
        // Without escaping "%", a name holding "%23" would be read as "#". Unescaped, "#" would
        // start a fragment and "?" a query, so "a#b.htm" becomes "a%23b.htm".
        case u'%':
            target += QStringLiteral("%25");
            break;
        case u'#':
            target += QStringLiteral("%23");
            break;
        case u'?':
            target += QStringLiteral("%3F");
            break;
        default:
            target += c;
            break;
        }
    }
    return HtmlText::escaped(target);
}
