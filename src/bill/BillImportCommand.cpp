#include "BillImportCommand.h"

#include "app/LedgerApp.h"
#include "app/ProblemReport.h"
#include "app/StoragePaths.h"
#include "bill/BillImport.h"
#include "bill/BillPlanner.h"
#include "bill/BillReader.h"
#include "bill/BillSummary.h"
#include "bill/BillValues.h"
#include "platform/TerminalInput.h"
#include "store/BillOriginStore.h"
#include "store/BillRuleStore.h"
#include "store/BookDatabase.h"
#include "store/UsageCounters.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

enum ExitStatus { Success = 0, Failure = 1 };

// A field of a printed line: one line per row, its fields apart by tabs.
QString field(QString text)
{
    return text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
}

// Engine failures, told on the error stream while the command runs.
class ReportToStream
{
public:
    explicit ReportToStream(QTextStream &err)
    {
        ProblemReport::setReporter([&err](const QString &message) { err << message << Qt::endl; });
    }
    ~ReportToStream() { ProblemReport::setReporter({}); }
    ReportToStream(const ReportToStream &) = delete;
    ReportToStream &operator=(const ReportToStream &) = delete;
};

} // namespace

BillImportCommand::BillImportCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err)
{ }

int BillImportCommand::run(const QString &file, bool dryRun)
{
    const ReportToStream reports(m_err);
    const BillReadResult read = BillReader::read(file);
    if (!read.isRead()) {
        m_err << read.message << Qt::endl;
        return Failure;
    }

    LedgerApp app;
    BookDatabase book(app);
    if (!openCurrentBook(app, book))
        return Failure;
    BillOriginStore origins(book);
    const BillPlanner planner(NoteRules(BillRuleStore(book).all()),
                              [&origins](const QString &fingerprint) { return origins.contains(fingerprint); });
    const BillPlan plan = planner.plan(read.source, read.rows, UsageCounters(book).peopleByUse().value(0));

    for (const PlannedBillRow &row : plan.rows)
        printRow(row);
    const BillSummary summary = BillSummary::of(plan);
    if (dryRun || summary.imported == 0) {
        m_out << (dryRun ? QStringLiteral("试运行，未保存任何记录：") : QString()) << summary.text() << Qt::endl;
        return Success;
    }
    if (!BillImport(book).run(plan)) {
        m_err << QStringLiteral("导入失败，账本“") << book.path() << QStringLiteral("”中未保存任何记录。") << Qt::endl;
        return Failure;
    }
    m_out << summary.text() << Qt::endl;
    return Success;
}

bool BillImportCommand::openCurrentBook(LedgerApp &app, BookDatabase &book)
{
    book.setFile(StoragePaths::chooseLocations(app));
    // The window makes an empty book where none is; a script is told instead, so that a wrong
    // setting never fills a new book unseen.
    if (!QFileInfo::exists(book.path())) {
        m_err << QStringLiteral("当前账本文件“") << book.path() << QStringLiteral("”不存在，请先启动一次本软件。")
              << Qt::endl;
        return false;
    }
    return book.readHeader() && mayOpen(book);
}

bool BillImportCommand::mayOpen(BookDatabase &book)
{
    if (!book.hasPassword())
        return true;
    m_err << QStringLiteral("请输入帐本[") << book.name() << QStringLiteral("]的授权密码：") << Qt::flush;
    if (book.passwordOpensBook(TerminalInput::readSecretLine()))
        return true;
    m_err << QStringLiteral("授权密码错误") << Qt::endl;
    return false;
}

void BillImportCommand::printRow(const PlannedBillRow &row)
{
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
