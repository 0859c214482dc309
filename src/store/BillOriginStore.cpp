/*
 * Finds and adds rows of home_bill_origins through the book's connection. Each statement is
 * prepared on first use, kept, and reset before every run. Whether the table exists is asked once
 * and remembered. Without the table, contains() answers false quietly, while record() reports the
 * missing table.
 */
#include "BillOriginStore.h"

#include "store/BookDatabase.h"

namespace {

const QString Table = QStringLiteral("home_bill_origins");

} // namespace

BillOriginStore::BillOriginStore(BookDatabase &book) : m_book(book)
{ }

bool BillOriginStore::hasTable()
{
    // A book that could not be given the table (opened read-only) has imported nothing.
    if (!m_hasTable)
        m_hasTable = m_book.ensureOpen() && m_book.connection().hasTable(Table);
    // The answer is kept for the store's life, false included, so a table that appears later is
    // not seen by this store.
    return *m_hasTable;
}

bool BillOriginStore::contains(const QString &fingerprint)
{
    if (!hasTable())
        return false;
    if (!m_find.isValid())
        m_find = m_book.connection().prepare(QStringLiteral("select 1 from home_bill_origins where 指纹=?1"));
    m_find.reset();
    m_find.bind(1, fingerprint);
    const bool found = m_find.next();
    // A fingerprint that is simply absent is no failure; only a statement that could not be
    // prepared or failed while stepping is reported.
    if (!found && (!m_find.isValid() || m_find.failed()))
        m_book.connection().reportError(m_find);
    return found;
}

bool BillOriginStore::record(const BillOrigin &origin)
{
    if (!hasTable()) {
        m_book.connection().reportError(QStringLiteral("账本中缺少表 ") + Table);
        return false;
    }
    if (!m_insert.isValid())
        m_insert = m_book.connection().prepare(
            QStringLiteral("insert into home_bill_origins (来源, 交易单号, 商户单号, 指纹, 我的编号, 交易对方, 商品)"
                           " values (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    m_insert.reset();
    // An entry of 0 or less is stored as null, the row settled without an entry.
    m_insert.bindAll({origin.source, origin.orderNumber, origin.merchantOrderNumber, origin.fingerprint,
                      origin.entry > 0 ? QVariant(origin.entry) : QVariant(), origin.counterparty, origin.goods});
    if (m_insert.run())
        return true;
    m_book.connection().reportError(m_insert);
    return false;
}
