#include "BillImport.h"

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

bool BillImport::recordOrigin(BillOriginStore &origins, const BillPlan &plan, int index, qint64 entry)
{
    const BillRow &bill = plan.rows.at(index).bill;
    return origins.record({billSourceName(plan.source), bill.orderNumber, bill.merchantOrderNumber,
                           plan.rows.at(index).fingerprint, entry, bill.counterparty, bill.goods});
}
