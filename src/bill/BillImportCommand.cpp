/*
 * Runs a bill import from the command line. read fills m_read from the file and must succeed
 * before importInto is called. importInto plans those rows against the book and prints one
 * tab-separated line per planned row. It then either prints the summary alone (dry run, or nothing
 * to import) or stores the plan through BillImport and prints the summary afterwards.
 */
#include "BillImportCommand.h"

#include "bill/BillImport.h"
#include "bill/BillPlanner.h"
#include "bill/BillReader.h"
#include "bill/BillSummary.h"
#include "bill/BillValues.h"
#include "store/BillOriginStore.h"
#include "store/BillRuleStore.h"
#include "store/BookDatabase.h"
#include "store/UsageCounters.h"

#include <QTextStream>

namespace {

// The exit codes that importInto returns.
enum ExitStatus { Success = 0, Failure = 1 };

// A field of a printed line: one line per row, its fields apart by tabs.
QString field(QString text)
{
    // Tabs and line breaks would split a printed line or its fields, so each becomes a space; e.g.
    // goods "a\tb" prints as "a b".
    return text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
}

} // namespace

BillImportCommand::BillImportCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err)
{ }

bool BillImportCommand::read(const QString &file)
{
    // Each read replaces the earlier result, and importInto plans whatever this holds, so it is
    // meaningful only after a successful read.
    m_read = BillReader::read(file);
    if (!m_read.isRead())
        m_err << m_read.message << Qt::endl;
    return m_read.isRead();
}

int BillImportCommand::importInto(BookDatabase &book, bool dryRun)
{
    BillOriginStore origins(book);
    // The known check asks the book's stored origins for each fingerprint, so rows stored by an
    // earlier import are planned as Known and start unchecked.
    const BillPlanner planner(NoteRules(BillRuleStore(book).all()),
                              [&origins](const QString &fingerprint) { return origins.contains(fingerprint); });
    // value(0) gives an empty person when the book has no people by use yet.
    const BillPlan plan = planner.plan(m_read.source, m_read.rows, UsageCounters(book).peopleByUse().value(0));

    for (const PlannedBillRow &row : plan.rows)
        printRow(row);
    const BillSummary summary = BillSummary::of(plan);
    // Having nothing to store counts as success: the summary is printed without a prefix and no
    // transaction is begun.
    if (dryRun || summary.imported == 0) {
        m_out << (dryRun ? QStringLiteral("试运行，未保存任何记录：") : QString()) << summary.text() << Qt::endl;
        return Success;
    }
    // run gives no value on any refusal, and nothing has been kept then, so the message can say
    // that no record was saved.
    if (!BillImport(book).run(plan)) {
        m_err << QStringLiteral("导入失败，账本“") << book.path() << QStringLiteral("”中未保存任何记录。") << Qt::endl;
        return Failure;
    }
    m_out << summary.text() << Qt::endl;
    return Success;
}

void BillImportCommand::printRow(const PlannedBillRow &row)
{
    // Only a row with a kind and money left prints the planned kind and the amount after merged
    // refunds. Others print the bill's own direction and amount text; e.g. a purchase refunded in
    // full (0 cents) shows its original amount.
    const bool entry = row.hasKind && row.cents > 0;
    const QString kind = entry ? (row.kind == EntryKind::Expense ? QStringLiteral("支出") : QStringLiteral("收入"))
                               : row.bill.direction;
    const QString amount = entry ? BillValues::centsText(row.cents) : row.bill.amount;
    QString outcome = row.checked ? QStringLiteral("导入") : QStringLiteral("跳过");
    if (!row.reason.isEmpty())
        outcome += QStringLiteral("：") + row.reason;
    const QStringList fields = {
        QString::number(row.bill.line), row.bill.time, kind, amount, row.note, row.person, outcome,
        row.bill.counterparty,          row.bill.goods};
    QStringList printed;
    for (const QString &text : fields)
        printed.append(field(text));
    m_out << printed.join(u'\t') << u'\n';
}
