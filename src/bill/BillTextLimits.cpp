/*
 * Cuts each row's texts twice: to its column's limit and to what is left of a bill-wide allowance.
 * That allowance starts at BillCharsAhead and grows by BillCharsPerRow with each row. Columns are
 * visited in the table's order, so when the allowance runs low, the columns later in the table are
 * cut first.
 */
#include "BillTextLimits.h"

#include <algorithm>

namespace {

struct Column
{
    QString BillRow::*field;
    int limit;
    const char16_t *name;
};

// In the order the bill's allowance is spent: what the import needs most comes first, so that a
// row's time, amount and order numbers always fit.
const Column Columns[] = {
    {&BillRow::time, BillTextLimits::ShortChars, u"交易时间"},
    {&BillRow::direction, BillTextLimits::ShortChars, u"收/支"},
    {&BillRow::amount, BillTextLimits::ShortChars, u"金额"},
    {&BillRow::status, BillTextLimits::ShortChars, u"状态"},
    {&BillRow::orderNumber, BillTextLimits::NumberChars, u"交易单号"},
    {&BillRow::merchantOrderNumber, BillTextLimits::NumberChars, u"商户单号"},
    {&BillRow::category, BillTextLimits::NoteChars, u"分类"},
    {&BillRow::counterparty, BillTextLimits::NameChars, u"交易对方"},
    {&BillRow::goods, BillTextLimits::NameChars, u"商品"},
    {&BillRow::method, BillTextLimits::ShortChars, u"支付方式"},
    {&BillRow::account, BillTextLimits::ShortChars, u"对方账号"},
    {&BillRow::remark, BillTextLimits::NoteChars, u"备注"},
};

const QChar Ellipsis(0x2026);

} // namespace

void BillTextLimits::fit(BillRow &row)
{
    ++m_rows;
    // Example: on the third row the allowance is 4096 + 3 × 256 = 4864 characters, of which m_used
    // have already been spent by earlier texts.
    const qint64 allowance = BillCharsAhead + m_rows * BillCharsPerRow;
    for (const Column &column : Columns) {
        QString &text = row.*column.field;
        const qint64 limit = std::clamp<qint64>(allowance - m_used, 0, column.limit);
        if (text.size() > limit) {
            // A text exactly at the limit stays whole. A longer one keeps limit − 1 characters
            // plus the ellipsis: an amount of 70 characters against 64 becomes 63 characters and
            // "…".
            text = text.left(std::max<qint64>(limit - 1, 0)) + Ellipsis;
            row.shortened.append(QString::fromUtf16(column.name));
        }
        // The kept text, ellipsis included, is spent from the allowance.
        m_used += text.size();
    }
}
