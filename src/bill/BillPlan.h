#pragma once

#include "bill/BillRow.h"
#include "bill/BillSource.h"
#include "store/EntryRow.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What becomes of a row of a bill.
enum class BillRowState {
    Import, // an expense or an income entry
    Neutral, // neither spending nor income (不计收支, 其他, "/")
    Closed, // Alipay: 交易关闭
    Returned, // WeChat Pay: the payment failed or was returned in full
    Refunded, // a purchase that refunds in the same bill cancel in full
    RefundMerged, // a refund that reduced its purchase in the same bill
    Known, // the same row of an earlier bill is in the book
    BadTime,
    BadYear, // a time before 1900 or after 2099
    BadAmount,
};

// The short name of a state, as the summaries count skipped rows by it.
QString billRowStateLabel(BillRowState state);

// A row of a bill with what the import makes of it. The user may change whether it is imported,
// its note and its person.
struct PlannedBillRow
{
    BillRow bill;
    BillRowState state = BillRowState::Import;
    QString reason; // why the row is not imported as read; empty when it is
    bool hasKind = false; // 支出 or 收入 (or a refund): a row that can become an entry
    EntryKind kind = EntryKind::Expense;
    qint64 cents = 0; // the entry's amount: the bill's, less the refunds merged into it
    QDateTime when;
    QString note;
    QString person;
    bool noteEdited = false; // set by hand: the note rules leave it alone
    bool checked = false;
    QString fingerprint;
    bool isRefund = false;
    int purchase = -1; // a merged refund: the purchase it reduced
    QList<int> refunds; // a purchase: the refunds merged into it

    double amount() const { return double(cents) / 100.0; }
    // Rows that cannot become an entry, or whose money is in the book already, stay unchecked.
    bool checkable() const;
};

// The rows of one bill, planned for import.
struct BillPlan
{
    BillSource source = BillSource::Alipay;
    QList<PlannedBillRow> rows;

    // A row whose origin the import records although it makes no entry of it: a purchase that
    // cancels with its refunds in this bill, so that neither comes back from a later one alone.
    bool settlesWithoutEntry(int index) const;
};
