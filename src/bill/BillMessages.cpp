/*
 * Builds the texts shown when a file yields no bill. Each begins with the quoted path. Most end
 * with either the list of accepted exports or the advice to export month by month.
 */
#include "BillMessages.h"

namespace BillMessages {

namespace {

// Closes the messages about files that are not a readable bill.
const QString Expected = QStringLiteral("请选择从支付宝导出的 CSV 账单，或从微信支付导出的 CSV 或 XLSX 账单。");
// Closes the messages about files that are too large or too long.
const QString SplitByMonth = QStringLiteral("请按月份分开导出账单后再导入。");

QString quoted(const QString &path)
{
    return QStringLiteral("“") + path + QStringLiteral("”");
}

QString megabytes(qint64 bytes)
{
    // Bytes to mebibytes with one decimal; e.g. 1572864 bytes give "1.5".
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

} // namespace

QString cannotOpen(const QString &path, const QString &reason)
{
    return QStringLiteral("无法打开文件") + quoted(path) + QStringLiteral("：") + reason;
}

QString empty(const QString &path)
{
    return QStringLiteral("文件") + quoted(path) + QStringLiteral("是空的，其中没有账单。\n") + Expected;
}

QString tooLarge(const QString &path, qint64 bytes, qint64 limit)
{
    return QStringLiteral("文件") + quoted(path) + QStringLiteral("有 ") + megabytes(bytes)
        + QStringLiteral(" MB，超过了账单文件的上限 ") + megabytes(limit) + QStringLiteral(" MB。\n") + SplitByMonth;
}

QString noHeader(const QString &path)
{
    return QStringLiteral("文件") + quoted(path)
        + QStringLiteral("不是支付宝或微信支付的账单：没有找到含“交易时间”“收/支”“金额”的表头行。\n") + Expected;
}

QString tooManyRows(const QString &path, int limit)
{
    return QStringLiteral("文件") + quoted(path) + QStringLiteral("中的账单超过 %1 行。\n").arg(limit) + SplitByMonth;
}

QString damagedSheet(const QString &path, const QString &detail)
{
    return QStringLiteral("文件") + quoted(path) + QStringLiteral("不是完好的 XLSX 表格（") + detail
        + QStringLiteral("）。\n") + Expected;
}

QString unclosedQuote(const QString &path, int quoteLine, int swallowedLine)
{
    // QString::arg fills every %1 with quoteLine, so the line is named twice; %2 takes
    // swallowedLine.
    return QStringLiteral("文件") + quoted(path)
        + QStringLiteral("第 %1 行有一个没有配对的引号（\"），从第 %2 行起的账单行都被它并进了同一格，无法逐行读出，"
                         "所以整个文件没有导入。\n请用文本编辑器在第 %1 行补上或删去这个引号，再导入。")
              .arg(quoteLine)
              .arg(swallowedLine);
}

} // namespace BillMessages
