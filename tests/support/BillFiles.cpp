/*
 * Builds fake payment-bill exports for tests. alipayCsv, alipayOldCsv and weChatCsv turn a list of
 * Line records into the bytes of a CSV export with its preamble, header and rows, and
 * writeWeChatXlsx writes the WeChat rows as a minimal xlsx package. They share csvLine and
 * csvField for quoting, and weChatPreamble and weChatCells for the WeChat layout. The CSV forms
 * differ in column order, line ends, trailing commas and encoding: GBK, GB18030, or UTF-8 with an
 * optional byte order mark. writeFile puts any of these byte arrays on disk.
 */
#include "BillFiles.h"

#include "platform/GbkCodec.h"

#include <QFile>
#include <QHash>
#include <QStringEncoder>
#include <QStringList>
#include <QXmlStreamWriter>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace BillFiles {

namespace {

// Dashed rule that opens alipayCsv and comes before the summary in alipayOldCsv.
const QString AlipayRule = QStringLiteral(
    "------------------------------------------------------------------------------------");

// Appends four spaces, the trailing padding that alipayCsv and alipayOldCsv give to some text
// cells.
QString padded(const QString &text)
{
    return text + QStringLiteral("    ");
}

// Encodes as GBK through GbkCodec unless gb18030 is set, in which case Qt's GB18030 encoder is
// used.
QByteArray encoded(const QString &text, bool gb18030)
{
    if (!gb18030)
        return GbkCodec::encode(text);
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// Lines above the WeChat header; each caller fills the line holding %1 with the number of lines.
QStringList weChatPreamble()
{
    return {
        QStringLiteral("微信支付账单明细"),
        QStringLiteral("微信昵称：[小舟]"),
        QStringLiteral("起始时间：[2024-01-01 00:00:00] 终止时间：[2024-01-31 23:59:59]"),
        QStringLiteral("导出类型：[全部]"),
        QStringLiteral("导出时间：[2024-02-01 10:00:00]"),
        QString(),
        QStringLiteral("共%1笔记录"),
        QStringLiteral("收入：1笔 100.00元"),
        QStringLiteral("支出：2笔 50.00元"),
        QStringLiteral("中性交易：0笔 0.00元"),
        QStringLiteral("注："),
        QStringLiteral("1. 充值/提现/理财通购买/零钱通存取/信用卡还款等交易，将计入中性交易"),
        QStringLiteral("2. 本明细仅展示当前账单中的交易，不包括已删除的记录"),
        QStringLiteral("3. 本明细仅供个人对账使用"),
        QString(),
        QStringLiteral("----------------------微信支付账单明细列表--------------------"),
    };
}

// Eleven column names; weChatCells yields one cell per column in this order.
const QStringList WeChatHeader = {
    QStringLiteral("交易时间"), QStringLiteral("交易类型"), QStringLiteral("交易对方"), QStringLiteral("商品"),
    QStringLiteral("收/支"),    QStringLiteral("金额(元)"), QStringLiteral("支付方式"), QStringLiteral("当前状态"),
    QStringLiteral("交易单号"), QStringLiteral("商户单号"), QStringLiteral("备注"),
};

// An empty remark is written as "/".
QStringList weChatCells(const Line &line)
{
    return {line.time,
            line.category,
            line.counterparty,
            line.goods,
            line.direction,
            line.amount,
            line.method,
            line.status,
            line.order,
            line.merchantOrder,
            line.remark.isEmpty() ? QStringLiteral("/") : line.remark};
}

// A CSV field as the exports write it: quoted when it holds a comma, a quote or a line break.
QString csvField(const QString &text)
{
    // Example: a"b becomes "a""b", with every quote doubled. Text such as 12.50 passes unquoted.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// Joins the quoted fields with commas and adds no line end; callers add trailing commas and line
// breaks.
QString csvLine(const QStringList &cells)
{
    QStringList fields;
    for (const QString &cell : cells)
        fields.append(csvField(cell));
    return fields.join(u',');
}

// Spreadsheet column letters from a 0-based index: 0 gives A and 25 gives Z. For 27 the loop
// starts at 28, takes B from (28 - 1) % 26 = 1, then A from the remaining 1, giving AB.
QString columnName(int column)
{
    QString name;
    for (++column; column > 0; column = (column - 1) / 26)
        name.prepend(QChar(u'A' + (column - 1) % 26));
    return name;
}

// Writes one named entry into an open archive; returns true only if the zip error after close is
// UNZ_OK.
bool writePart(QuaZip &zip, const QString &name, const QByteArray &content)
{
    QuaZipFile part(&zip);
    if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
        return false;
    part.write(content);
    part.close();
    return part.getZipError() == UNZ_OK;
}

// The sheet and its shared strings: every text once in the table, cells refer to it by number.
struct Sheet
{
    // Shared strings in first-seen order; a cell's value is its index in this list.
    QStringList strings;
    // Maps each text to its index, so a repeated text is stored once.
    QHash<QString, int> indexOf;
    QByteArray xml;

    // Returns the existing index or appends the text; the first new text gets index 0.
    int stringIndex(const QString &text)
    {
        auto it = indexOf.find(text);
        if (it != indexOf.end())
            return *it;
        strings.append(text);
        return indexOf[text] = int(strings.size() - 1);
    }

    // Writes one row element per list, with r as the 1-based row number. Empty texts get no cell,
    // but later cells keep the column letter of their position.
    void build(const QList<QStringList> &rows)
    {
        QXmlStreamWriter writer(&xml);
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("worksheet"));
        writer.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
        writer.writeStartElement(QStringLiteral("sheetData"));
        for (int r = 0; r < rows.size(); ++r) {
            writer.writeStartElement(QStringLiteral("row"));
            writer.writeAttribute(QStringLiteral("r"), QString::number(r + 1));
            for (int c = 0; c < rows.at(r).size(); ++c) {
                const QString &text = rows.at(r).at(c);
                if (text.isEmpty())
                    continue;
                writer.writeStartElement(QStringLiteral("c"));
                writer.writeAttribute(QStringLiteral("r"), columnName(c) + QString::number(r + 1));
                // t="s" marks the value as a shared-string index.
                writer.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
                writer.writeTextElement(QStringLiteral("v"), QString::number(stringIndex(text)));
                writer.writeEndElement();
            }
            writer.writeEndElement();
        }
        writer.writeEndDocument();
    }

    // Writes the strings in index order; xml:space="preserve" keeps leading and trailing spaces
    // such as padding.
    QByteArray sharedStrings() const
    {
        QByteArray out;
        QXmlStreamWriter writer(&out);
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("sst"));
        writer.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
        for (const QString &text : strings) {
            writer.writeStartElement(QStringLiteral("si"));
            writer.writeStartElement(QStringLiteral("t"));
            writer.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            writer.writeCharacters(text);
            writer.writeEndElement();
            writer.writeEndElement();
        }
        writer.writeEndDocument();
        return out;
    }
};

} // namespace

QByteArray alipayCsv(const QList<Line> &lines, bool gb18030)
{
    QStringList out = {
        AlipayRule,
        QStringLiteral("导出信息："),
        QStringLiteral("姓名：小舟"),
        QStringLiteral("支付宝账户：xiao***@example.com"),
        QStringLiteral("起始时间：[2024-01-01 00:00:00]    终止时间：[2024-01-31 23:59:59]"),
        QStringLiteral("导出交易类型：[全部]"),
        QStringLiteral("导出时间：[2024-02-01 10:00:00]"),
        QStringLiteral("共%1笔记录").arg(lines.size()),
        QStringLiteral("收入：1笔 100.00元"),
        QStringLiteral("支出：2笔 50.00元"),
        QStringLiteral("不计收支：0笔 0.00元"),
        QString(),
        QStringLiteral("特别提示："),
        QStringLiteral("1.本回单内容可表明支付宝受理了你的交易申请，但不代表交易成功，请以交易状态为准；"),
        QStringLiteral("2.本回单中的信息，仅为支付宝在受理交易时所获取的信息；"),
        QStringLiteral("3.支付宝对回单内容保密，未经你的同意，不会泄露给第三方；"),
        QStringLiteral("4.如需核实回单真伪，请登录支付宝查询；"),
        QStringLiteral("5.本回单仅供个人对账使用；"),
        QStringLiteral("6.交易金额单位为人民币元；"),
        QStringLiteral("7.交易对方为个人时，仅显示部分姓名；"),
        QStringLiteral("8.如有疑问，请联系客服；"),
        QStringLiteral("9.导出的交易记录不含已删除的记录。"),
        QString(),
        QStringLiteral("------------------------支付宝（中国）网络技术有限公司  电子客户回单------------------------"),
        QStringLiteral(
            "交易时间,交易分类,交易对方,对方账号,商品说明,收/支,金额,收/付款方式,交易状态,交易订单号,商家订单号,备注,"),
    };
    // Each row pads category, counterparty and goods, puts a fixed account text, adds a tab after
    // both order numbers, and ends with a comma to match the header's final comma.
    for (const Line &line : lines) {
        out.append(csvLine({line.time, padded(line.category), padded(line.counterparty),
                            QStringLiteral("someone@example.com"), padded(line.goods), line.direction, line.amount,
                            line.method, line.status, line.order + u'\t', line.merchantOrder + u'\t', line.remark})
                   + u',');
    }
    // Every line ends with CR LF, the last one included.
    return encoded(out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), gb18030);
}

// An older layout with another column order, the summary after the rows, and always GBK.
QByteArray alipayOldCsv(const QList<Line> &lines)
{
    QStringList out = {
        QStringLiteral("支付宝交易记录明细查询"),
        QStringLiteral(
            "收/支,交易对方,对方账号,商品说明,收/付款方式,金额,交易状态,交易分类,交易订单号,商家订单号,交易时间,"),
    };
    for (const Line &line : lines) {
        // This layout has no 不计收支 direction, so it becomes 其他.
        const QString direction = line.direction == QStringLiteral("不计收支") ? QStringLiteral("其他")
                                                                               : line.direction;
        out.append(csvLine({direction, padded(line.counterparty), QStringLiteral("someone@example.com"),
                            padded(line.goods), line.method, line.amount, line.status, line.category,
                            line.order + u'\t', line.merchantOrder + u'\t', line.time})
                   + u',');
    }
    out += {
        AlipayRule,
        QStringLiteral("共%1笔记录").arg(lines.size()),
        QStringLiteral("已收入:1笔,100.00元"),
        QStringLiteral("待收入:0笔,0.00元"),
        QStringLiteral("已支出:2笔,50.00元"),
        QStringLiteral("导出时间:[2016-02-01 10:00:00]    用户:小舟"),
    };
    return GbkCodec::encode(out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QByteArray weChatCsv(const QList<Line> &lines, bool byteOrderMark)
{
    QStringList out;
    // Each preamble line is one CSV field followed by ten commas, giving the eleven fields of the
    // header.
    for (const QString &text : weChatPreamble())
        out.append(csvLine({text.contains(QStringLiteral("%1")) ? text.arg(lines.size()) : text})
                   + QStringLiteral(",,,,,,,,,,"));
    out.append(WeChatHeader.join(u','));
    for (const Line &line : lines)
        out.append(csvLine(weChatCells(line)));
    // LF line ends, the last one included, encoded as UTF-8.
    const QByteArray text = (out.join(QStringLiteral("\n")) + u'\n').toUtf8();
    // EF BB BF is the UTF-8 byte order mark.
    return byteOrderMark ? QByteArrayLiteral("\xEF\xBB\xBF") + text : text;
}

bool writeWeChatXlsx(const QString &path, const QList<Line> &lines, int headerRow)
{
    QList<QStringList> rows;
    for (const QString &text : weChatPreamble())
        rows.append({text.contains(QStringLiteral("%1")) ? text.arg(lines.size()) : text});
    // Pads with empty rows so the header lands on the 1-based row headerRow. The preamble already
    // fills 16 rows, so headerRow 20 adds 3 empty rows, and any value up to 17 adds none.
    while (rows.size() < headerRow - 1)
        rows.append(QStringList());
    rows.append(WeChatHeader);
    for (const Line &line : lines)
        rows.append(weChatCells(line));
    Sheet sheet;
    sheet.build(rows);

    // Removes any earlier file at path before the archive is created.
    QFile::remove(path);
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    // The parts are written in order, and the chain stops at the first failure. The workbook's
    // r:id rId7 must match the relationship Id that points at worksheets/bill.xml.
    const bool written = writePart(zip, QStringLiteral("[Content_Types].xml"),
                                   "<?xml version=\"1.0\"?><Types "
                                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"></Types>")
        && writePart(zip, QStringLiteral("xl/workbook.xml"),
                     "<?xml version=\"1.0\"?><workbook "
                     "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                     "<sheet name=\"微信支付账单明细\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>")
        && writePart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"),
                     "<?xml version=\"1.0\"?><Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId7\" Type=\"worksheet\" Target=\"worksheets/bill.xml\"/>"
                     "</Relationships>")
        && writePart(zip, QStringLiteral("xl/worksheets/bill.xml"), sheet.xml)
        && writePart(zip, QStringLiteral("xl/sharedStrings.xml"), sheet.sharedStrings());
    // Closed even after a failed part; success needs every part written and no zip error after
    // close.
    zip.close();
    return written && zip.getZipError() == UNZ_OK;
}

// Returns true only when the file opens and every byte is written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace BillFiles
