#pragma once

#include "bill/BillPlan.h"
#include "bill/NoteRules.h"

#include <functional>

// Decides what becomes of every row of a bill: which rows are spending or income, which are not
// and why, which refunds reduce a purchase of the same bill, which rows the book holds already,
// and the note and person of each entry.
class BillPlanner
{
public:
    using KnownCheck = std::function<bool(const QString &fingerprint)>;

    BillPlanner(NoteRules rules, KnownCheck known);

    BillPlan plan(BillSource source, const QList<BillRow> &rows, const QString &person) const;

    // The note rules of a row that the user has not set by hand.
    void applyNotes(PlannedBillRow &row) const;

private:
    void classify(BillSource source, PlannedBillRow &row) const;
    static void matchRefunds(BillPlan &plan);
    // Tells in the row's reason which of its texts were cut while the bill was read.
    static void markShortened(PlannedBillRow &row);

    NoteRules m_rules;
    KnownCheck m_known;
};
