/*
 * Counts a planned bill for the report after an import. Checked rows go to the imported count and
 * to the expense or income total by their kind. Unchecked rows are tallied under the reason
 * skipReason gives. text() turns these counts into one line.
 */
#include "BillSummary.h"

#include "bill/BillValues.h"

#include <algorithm>

BillSummary BillSummary::of(const BillPlan &plan)
{
    BillSummary summary;
    summary.rows = int(plan.rows.size());
    for (const PlannedBillRow &row : plan.rows) {
        if (row.checked) {
            ++summary.imported;
            (row.kind == EntryKind::Expense ? summary.expenseCents : summary.incomeCents) += row.cents;
            continue;
        }
        const QString reason = skipReason(row);
        // A linear search over the reasons found so far keeps them in the order they first appear.
        auto it = std::find_if(summary.skipped.begin(), summary.skipped.end(),
                               [&](const QPair<QString, int> &counted) { return counted.first == reason; });
        if (it == summary.skipped.end())
            summary.skipped.append({reason, 1});
        else
            ++it->second;
    }
    return summary;
}

QString BillSummary::skipReason(const PlannedBillRow &row)
{
    // A row that would be imported but is unchecked is counted under 未勾选; a row in any other state
    // is counted under its state's label.
    return row.state == BillRowState::Import ? QStringLiteral("未勾选") : billRowStateLabel(row.state);
}

QString BillSummary::text() const
{
    QStringList reasons;
    int skippedRows = 0;
    for (const auto &[reason, count] : skipped) {
        reasons.append(reason + QStringLiteral(" %1 行").arg(count));
        skippedRows += count;
    }
    QString text = QStringLiteral("共 %1 行：导入 %2 行，跳过 %3 行").arg(rows).arg(imported).arg(skippedRows);
    // The parenthesised breakdown appears only when some row was skipped.
    if (!reasons.isEmpty())
        text += QStringLiteral("（") + reasons.join(QStringLiteral("，")) + QStringLiteral("）");
    return text + QStringLiteral("；支出合计 ") + BillValues::centsText(expenseCents) + QStringLiteral(" 元，收入合计 ")
        + BillValues::centsText(incomeCents) + QStringLiteral(" 元");
}
