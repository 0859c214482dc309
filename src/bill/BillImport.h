#pragma once

#include "bill/BillPlan.h"

#include <optional>

class BillOriginStore;
class BookDatabase;

// Stores the checked rows of a planned bill in the current book as entries, with their usage
// counters and where each came from, in one transaction: every row or, when the engine refuses
// anything, none, so that the user can simply try again.
class BillImport
{
public:
    explicit BillImport(BookDatabase &book);

    // The number of entries made, or nothing when nothing was stored (the engine has said why).
    std::optional<int> run(const BillPlan &plan);

private:
    // Whether rows of the plan reached the book after it was planned; tells the user when so.
    bool storedMeanwhile(BillOriginStore &origins, const BillPlan &plan);
    bool recordOrigin(BillOriginStore &origins, const BillPlan &plan, int index, qint64 entry);

    BookDatabase &m_book;
};
