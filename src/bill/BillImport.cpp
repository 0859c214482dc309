#include "BillImport.h"

#include "app/ProblemReport.h"
#include "store/BillOriginStore.h"
#include "store/BookDatabase.h"
#include "store/EntryWriter.h"

BillImport::BillImport(BookDatabase &book) : m_book(book)
{ }

std::optional<int> BillImport::run(const BillPlan &plan)
{
    // The entries, their counters and where each row came from are one action.
    EntryWriter writer(m_book);
    EntryWriter::Batch entries(writer);
    if (!entries.isActive())
        return std::nullopt;
    BillOriginStore origins(m_book);
    if (storedMeanwhile(origins, plan))
        return std::nullopt;
    int made = 0;
    for (int i = 0; i < plan.rows.size(); ++i) {
        const PlannedBillRow &row = plan.rows.at(i);
        qint64 entry = 0;
        if (row.checked) {
            entry = entries.add({row.kind, row.amount(), row.when, row.note, row.person});
            if (entry <= 0)
                return std::nullopt;
            ++made;
        } else if (!plan.settlesWithoutEntry(i)) {
            continue;
        }
        if (!recordOrigin(origins, plan, i, entry))
            return std::nullopt;
        // The refunds merged into a purchase are settled with it.
        for (const int refund : row.refunds) {
            if (!recordOrigin(origins, plan, refund, 0))
                return std::nullopt;
        }
    }
    if (!entries.commit())
        return std::nullopt;
    return made;
}

bool BillImport::storedMeanwhile(BillOriginStore &origins, const BillPlan &plan)
{
    // The plan was made before the transaction began. Another import of the same bill (a second
    // window, or a script beside the window) may have stored its rows since; the transaction now
    // keeps any other out, so what the book holds here is final.
    for (int i = 0; i < plan.rows.size(); ++i) {
        const PlannedBillRow &row = plan.rows.at(i);
        if (!row.checked && !plan.settlesWithoutEntry(i))
            continue;
        for (const int recorded : QList<int>{i} + row.refunds) {
            if (!origins.contains(plan.rows.at(recorded).fingerprint))
                continue;
            ProblemReport::tell(QStringLiteral("这份账单正同时被另一次导入存入账本“%2”，第 %1 行等记录已由那一次存入。"
                                               "为了不重复记账，这次导入没有保存任何记录，账本里也没有重复的记录。\n"
                                               "再次导入这份账单时，已存入的行显示为“已导入”，不会重复。")
                                    .arg(plan.rows.at(recorded).bill.line)
                                    .arg(m_book.path()));
            return true;
        }
    }
    return false;
}

bool BillImport::recordOrigin(BillOriginStore &origins, const BillPlan &plan, int index, qint64 entry)
{
    const BillRow &bill = plan.rows.at(index).bill;
    return origins.record({billSourceName(plan.source), bill.orderNumber, bill.merchantOrderNumber,
                           plan.rows.at(index).fingerprint, entry, bill.counterparty, bill.goods});
}
