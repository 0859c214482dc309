#pragma once

#include "db/SqlStatement.h"

#include <QString>

#include <optional>

class BookDatabase;

// Where one imported row of a payment service's bill came from.
struct BillOrigin
{
    QString source; // 支付宝 or 微信
    QString orderNumber;
    QString merchantOrderNumber;
    QString fingerprint; // of the row's fields as read: tells a row of an earlier bill again
    qint64 entry = 0; // the entry made from it; 0 for a row settled without one (a refunded purchase)
    QString counterparty;
    QString goods;
};

// The book's record of imported bill rows (home_bill_origins), by which a row already in the book
// is known in a later, overlapping bill.
class BillOriginStore
{
public:
    explicit BillOriginStore(BookDatabase &book);

    // Whether a row with this fingerprint was imported into the book before.
    bool contains(const QString &fingerprint);
    // Within the caller's transaction. False when the engine refused the row (it has said why).
    bool record(const BillOrigin &origin);

private:
    bool hasTable();

    BookDatabase &m_book;
    std::optional<bool> m_hasTable;
    SqlStatement m_find;
    SqlStatement m_insert;
};
