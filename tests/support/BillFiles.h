#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Bills of the payment services written as their exports lay them out, for tests and benchmarks.
namespace BillFiles {

// One payment as both services' bills carry it (the services name the columns differently).
struct Line
{
    Line(QString time, QString category, QString counterparty, QString goods, QString direction, QString amount,
         QString status = QString(), QString order = QString(), QString merchantOrder = QString())
        : time(std::move(time)), category(std::move(category)), counterparty(std::move(counterparty)),
          goods(std::move(goods)), direction(std::move(direction)), amount(std::move(amount)),
          status(std::move(status)), order(std::move(order)), merchantOrder(std::move(merchantOrder))
    { }

    QString time;
    QString category; // 交易分类 / 交易类型
    QString counterparty;
    QString goods;
    QString direction; // 收/支
    QString amount; // as the bill writes it: 28.16, ¥28.16
    QString status; // 交易状态 / 当前状态
    QString order; // 交易订单号 / 交易单号
    QString merchantOrder; // 商家订单号 / 商户单号
    QString method = QStringLiteral("余额");
    QString remark;
};

// Alipay since 2023: GBK (or GB18030), a preamble of 24 lines, every line ending in a comma,
// fields padded with blanks and the order numbers followed by a tab.
QByteArray alipayCsv(const QList<Line> &lines, bool gb18030 = false);
// Alipay before: the header on line 2 in another column order, then a summary after the data.
QByteArray alipayOldCsv(const QList<Line> &lines);
// WeChat Pay CSV: UTF-8, a preamble of 16 lines.
QByteArray weChatCsv(const QList<Line> &lines, bool byteOrderMark = true);
// WeChat Pay XLSX: the same rows in the first sheet, through QuaZip, texts as shared strings;
// the header on headerRow.
bool writeWeChatXlsx(const QString &path, const QList<Line> &lines, int headerRow = 17);

bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace BillFiles
