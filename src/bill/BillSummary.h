#pragma once

#include "bill/BillPlan.h"

#include <QList>
#include <QPair>
#include <QString>

// What an import of a planned bill comes to: the rows it makes entries of, the rows it skips by
// reason, and the totals of both kinds.
struct BillSummary
{
    int rows = 0;
    int imported = 0;
    qint64 expenseCents = 0;
    qint64 incomeCents = 0;
    QList<QPair<QString, int>> skipped; // by reason, in the order the reasons first appear

    static BillSummary of(const BillPlan &plan);

    // 共 20 行：导入 12 行，跳过 8 行（不计收支 2 行，已导入 6 行）；支出合计 123.45 元，收入合计 67.80 元
    QString text() const;
    // The reason one row is counted under when it is skipped.
    static QString skipReason(const PlannedBillRow &row);
};
