/*
 * Reads and writes the book's note rules in home_bill_rules. A rule's match kind is stored as the
 * word matchText gives, and all() turns it back. add() keeps one rule per match kind and pattern
 * by deleting the old one before inserting the new one.
 */
#include "BillRuleStore.h"

#include "db/Transaction.h"
#include "store/BookDatabase.h"

namespace {

const QString Table = QStringLiteral("home_bill_rules");

// Any stored text other than 关键词 reads back as Category in all().
QString matchText(BillNoteRule::Match match)
{
    return match == BillNoteRule::Match::Word ? QStringLiteral("关键词") : QStringLiteral("分类");
}

} // namespace

BillRuleStore::BillRuleStore(BookDatabase &book) : m_book(book)
{ }

QList<BillNoteRule> BillRuleStore::all()
{
    QList<BillNoteRule> rules;
    if (!m_book.ensureOpen() || !m_book.connection().hasTable(Table))
        return rules;
    // Highest id first.
    SqlStatement statement = m_book.connection().prepare(
        QStringLiteral("select 匹配, 内容, 备注 from home_bill_rules order by id desc"));
    while (statement.next()) {
        const auto match = statement.text(0) == matchText(BillNoteRule::Match::Word) ? BillNoteRule::Match::Word
                                                                                     : BillNoteRule::Match::Category;
        rules.append({match, statement.text(1), statement.text(2)});
    }
    // Rows read before a failure are still returned along with the report.
    if (!statement.isValid() || statement.failed())
        m_book.connection().reportError(statement);
    return rules;
}

bool BillRuleStore::add(const BillNoteRule &rule)
{
    if (!m_book.ensureOpen())
        return false;
    DbConnection &book = m_book.connection();
    if (!book.hasTable(Table)) {
        book.reportError(QStringLiteral("账本中缺少表 ") + Table);
        return false;
    }
    Transaction transaction(book);
    // Each step runs only when the one before succeeded, and the commit only when both statements
    // did. The delete matches on kind and pattern together, so the same pattern under the other
    // kind keeps its rule.
    return transaction.isActive()
        && book.execute(QStringLiteral("delete from home_bill_rules where 匹配=?1 and 内容=?2"),
                        {matchText(rule.match), rule.pattern})
        && book.execute(QStringLiteral("insert into home_bill_rules (匹配, 内容, 备注) values (?1, ?2, ?3)"),
                        {matchText(rule.match), rule.pattern, rule.note})
        && transaction.commit();
}
