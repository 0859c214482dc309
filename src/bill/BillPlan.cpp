/*
 * Gives the short labels of row states and the two rules a plan applies: which rows may be
 * checked, and which are recorded without an entry.
 */
#include "BillPlan.h"

QString billRowStateLabel(BillRowState state)
{
    switch (state) {
    case BillRowState::Import:
        return QStringLiteral("导入");
    case BillRowState::Neutral:
        return QStringLiteral("不计收支");
    case BillRowState::Closed:
        return QStringLiteral("交易关闭");
    case BillRowState::Returned:
        return QStringLiteral("支付失败或已退还");
    case BillRowState::Refunded:
        return QStringLiteral("已全额退款");
    case BillRowState::RefundMerged:
        return QStringLiteral("退款已并入原交易");
    case BillRowState::Known:
        return QStringLiteral("已导入");
    case BillRowState::BadTime:
        return QStringLiteral("时间无法识别");
    case BillRowState::BadYear:
        return QStringLiteral("日期超出范围");
    case BillRowState::BadAmount:
        return QStringLiteral("金额无效");
    }
    // Reached only for a value outside the enumerators, such as a cast integer.
    return QString();
}

bool PlannedBillRow::checkable() const
{
    // A row without a kind, or with no money left after merged refunds, can never become an entry,
    // whatever its state.
    if (!hasKind || cents <= 0)
        return false;
    return state == BillRowState::Import || state == BillRowState::Closed || state == BillRowState::Returned;
}

bool BillPlan::settlesWithoutEntry(int index) const
{
    const PlannedBillRow &row = rows.at(index);
    // A checked row makes its own entry, and a row without merged refunds has nothing to cancel
    // against, so neither settles here.
    if (row.refunds.isEmpty() || row.checked)
        return false;
    return row.state == BillRowState::Refunded || row.state == BillRowState::Closed
        || row.state == BillRowState::Returned;
}
