/*
 * Plans a bill's rows in three passes. The first fingerprints each row, counting repeats of a key
 * so equal rows get distinct digests, and classifies it by time, year, amount, presence in the
 * book and status. The second matches refunds to purchases of the same bill by order number and
 * lowers each purchase's cents. The third adds truncation notes and applies the note rules, and
 * checks only rows still in the Import state that can become an entry.
 */
#include "BillPlanner.h"

#include "app/AmountRange.h"
#include "bill/BillFingerprint.h"
#include "bill/BillValues.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Compared with the bill's 收/支 column as read.
const QString Expense = QStringLiteral("支出");
const QString Income = QStringLiteral("收入");
// Both the note every refund gets and the word looked for in refund categories and statuses.
const QString RefundNote = QStringLiteral("退款");

// The years a book takes, as entries typed on a phone.
constexpr int FirstYear = 1900;
constexpr int LastYear = 2099;

QString quoted(const QString &text)
{
    return QStringLiteral("“") + text + QStringLiteral("”");
}

bool isRefund(BillSource source, const BillRow &row)
{
    // Money that comes back; a purchase whose status mentions its refund is still a purchase.
    if (row.direction == Expense)
        return false;
    // Alipay: the category is exactly 退款 or the status is 退款成功. WeChat: the category ends in -退款
    // or the status contains 退款. Any direction but 支出, including a blank one, may be a refund.
    if (source == BillSource::Alipay)
        return row.category == RefundNote || row.status == QStringLiteral("退款成功");
    return row.category.endsWith(QStringLiteral("-退款")) || row.status.contains(RefundNote);
}

// WeChat Pay: the payment did not go through, or all of it came back.
bool wasReturned(const BillRow &row)
{
    static const QStringList marks = {QStringLiteral("失败"), QStringLiteral("全额退款"), QStringLiteral("已退还"),
                                      QStringLiteral("已退回")};
    // A mark anywhere in the status counts; e.g. a status containing 已全额退款 matches 全额退款.
    return std::any_of(marks.begin(), marks.end(), [&](const QString &mark) { return row.status.contains(mark); });
}

bool isEligiblePurchase(const PlannedBillRow &row)
{
    // Only expenses in Import, Closed or Returned can take refunds. Refunds, kindless rows, Known
    // rows and rows with bad values cannot.
    return !row.isRefund && row.hasKind && row.kind == EntryKind::Expense
        && (row.state == BillRowState::Import || row.state == BillRowState::Closed
            || row.state == BillRowState::Returned);
}

bool namesSomething(const QString &number)
{
    // "/" is treated like an empty number, so rows that carry it are never indexed or paired by
    // it.
    return !number.isEmpty() && number != QStringLiteral("/");
}

} // namespace

BillPlanner::BillPlanner(NoteRules rules, KnownCheck known) : m_rules(std::move(rules)), m_known(std::move(known))
{ }

BillPlan BillPlanner::plan(BillSource source, const QList<BillRow> &rows, const QString &person) const
{
    BillPlan plan;
    plan.source = source;
    plan.rows.reserve(rows.size());
    // Counts rows per key: the first row with a key is occurrence 1, an identical second row is 2.
    // Two identical payments in one file thus get different fingerprints.
    QHash<QString, int> occurrences;
    for (const BillRow &row : rows) {
        PlannedBillRow planned;
        planned.bill = row;
        planned.person = person;
        const QString key = BillFingerprint::keyOf(source, row);
        planned.fingerprint = BillFingerprint::of(key, ++occurrences[key]);
        classify(source, planned);
        plan.rows.append(std::move(planned));
    }
    // Matching runs once every row is classified, because the order index must hold all purchases,
    // wherever a refund stands in the file.
    matchRefunds(plan);
    for (PlannedBillRow &row : plan.rows) {
        markShortened(row);
        applyNotes(row);
        // Closed and Returned rows are checkable but start unchecked, so only the user can check
        // them.
        row.checked = row.state == BillRowState::Import && row.checkable();
    }
    return plan;
}

void BillPlanner::applyNotes(PlannedBillRow &row) const
{
    // A hand-edited note survives when the rules are applied again.
    if (row.noteEdited)
        return;
    row.note = row.isRefund ? RefundNote : m_rules.noteFor(row.bill);
}

void BillPlanner::classify(BillSource source, PlannedBillRow &row) const
{
    const BillRow &bill = row.bill;
    const auto when = BillValues::moment(bill.time);
    const auto amount = BillValues::amount(bill.amount);
    // The checks stop at the first failure, so a row with a bad time and a bad amount reports only
    // the time; when stays unset for BadTime and BadYear.
    if (!when) {
        row.state = BillRowState::BadTime;
        row.reason = QStringLiteral("时间无法识别：") + quoted(bill.time);
        return;
    }
    if (when->date().year() < FirstYear || when->date().year() > LastYear) {
        row.state = BillRowState::BadYear;
        row.reason = QStringLiteral("日期的年份必须在%1到%2之间：").arg(FirstYear).arg(LastYear) + quoted(bill.time);
        return;
    }
    // Set before the amount checks, so BadAmount rows still carry their time.
    row.when = *when;
    if (!amount) {
        row.state = BillRowState::BadAmount;
        row.reason = QStringLiteral("金额无法识别：") + quoted(bill.amount);
        return;
    }
    if (!AmountRange::contains(*amount)) {
        row.state = BillRowState::BadAmount;
        row.reason = AmountRange::refusal(bill.amount);
        return;
    }
    row.cents = BillValues::cents(*amount);
    // The book takes the amount in fen: 999999999999.995 becomes 1000000000000.00, which it refuses.
    if (!AmountRange::contains(double(row.cents) / 100.0)) {
        row.state = BillRowState::BadAmount;
        row.reason = AmountRange::refusal(bill.amount + QStringLiteral("（按分取整为 ")
                                          + BillValues::centsText(row.cents) + QStringLiteral("）"));
        // Cleared so that no later step treats the refused amount as money.
        row.cents = 0;
        return;
    }
    // e.g. an amount of 0.00 rounds to 0 cents and lands here.
    if (row.cents <= 0) {
        row.state = BillRowState::BadAmount;
        row.reason = QStringLiteral("金额不是正数：") + bill.amount;
        return;
    }
    // The kind is set before the status checks; a refund below overrides it to income, even when
    // its direction is neither.
    row.hasKind = bill.direction == Expense || bill.direction == Income;
    row.kind = bill.direction == Income ? EntryKind::Income : EntryKind::Expense;
    // The order decides the state when several apply: a row in the book is Known even if it is
    // closed or a refund, and a closed Alipay row is Closed even if it is a refund.
    if (m_known && m_known(row.fingerprint)) {
        row.state = BillRowState::Known;
        row.reason = billRowStateLabel(BillRowState::Known);
    } else if (source == BillSource::Alipay && bill.status == QStringLiteral("交易关闭")) {
        row.state = BillRowState::Closed;
        row.reason = billRowStateLabel(BillRowState::Closed);
    } else if (isRefund(source, bill)) {
        // A refund keeps the Import state. matchRefunds replaces its state and reason when it
        // merges the refund into a purchase.
        row.isRefund = true;
        row.hasKind = true;
        row.kind = EntryKind::Income;
        row.reason = QStringLiteral("退款，原交易不在本账单中");
    } else if (source == BillSource::WeChat && wasReturned(bill)) {
        row.state = BillRowState::Returned;
        row.reason = QStringLiteral("当前状态：") + bill.status;
    } else if (!row.hasKind) {
        row.state = BillRowState::Neutral;
        row.reason = billRowStateLabel(BillRowState::Neutral);
    }
}

void BillPlanner::markShortened(PlannedBillRow &row)
{
    if (row.bill.shortened.isEmpty())
        return;
    // e.g. shortened entries A and B give "A、B过长，已截断", added after any existing reason with a
    // full-width semicolon.
    const QString mark = row.bill.shortened.join(QStringLiteral("、")) + QStringLiteral("过长，已截断");
    row.reason = row.reason.isEmpty() ? mark : row.reason + QStringLiteral("；") + mark;
}

void BillPlanner::matchRefunds(BillPlan &plan)
{
    QHash<QString, QList<int>> byOrder;
    QHash<QString, QList<int>> byMerchantOrder;
    // The cents of each eligible purchase that merged refunds have not yet covered.
    QHash<int, qint64> remaining;
    for (int i = 0; i < plan.rows.size(); ++i) {
        const PlannedBillRow &row = plan.rows.at(i);
        if (!isEligiblePurchase(row))
            continue;
        remaining.insert(i, row.cents);
        if (namesSomething(row.bill.orderNumber))
            byOrder[row.bill.orderNumber].append(i);
        // Merchant numbers are indexed only for WeChat Pay; Alipay matches by order-number prefix
        // alone.
        if (plan.source == BillSource::WeChat && namesSomething(row.bill.merchantOrderNumber))
            byMerchantOrder[row.bill.merchantOrderNumber].append(i);
    }

    const auto candidatesFor = [&](const BillRow &refund) {
        QList<int> candidates;
        if (plan.source == BillSource::Alipay) {
            // The refund's order number begins with its purchase's; the longest such is its own.
            for (qsizetype length = refund.orderNumber.size(); length > 0 && candidates.isEmpty(); --length)
                candidates = byOrder.value(refund.orderNumber.left(length));
            return candidates;
        }
        if (namesSomething(refund.orderNumber))
            candidates += byOrder.value(refund.orderNumber);
        if (namesSomething(refund.merchantOrderNumber))
            candidates += byMerchantOrder.value(refund.merchantOrderNumber);
        return candidates;
    };

    for (int i = 0; i < plan.rows.size(); ++i) {
        PlannedBillRow &refund = plan.rows[i];
        if (!refund.isRefund || refund.state != BillRowState::Import)
            continue;
        for (const int purchase : candidatesFor(refund.bill)) {
            // A refund merges only into a purchase with at least its amount left. e.g. a
            // 10000-cent purchase takes a 6000-cent refund, then leaves a 5000-cent one unmerged,
            // which stays an Import income row.
            if (purchase == i || remaining.value(purchase) < refund.cents)
                continue;
            remaining[purchase] -= refund.cents;
            refund.state = BillRowState::RefundMerged;
            refund.purchase = purchase;
            refund.reason = QStringLiteral("已并入第 %1 行的交易").arg(plan.rows.at(purchase).bill.line);
            plan.rows[purchase].refunds.append(i);
            break;
        }
    }

    // Each purchase is settled on its own, so the hash's order does not matter.
    for (auto it = remaining.cbegin(); it != remaining.cend(); ++it) {
        PlannedBillRow &purchase = plan.rows[it.key()];
        if (purchase.refunds.isEmpty())
            continue;
        const qint64 refunded = purchase.cents - it.value();
        // Cents drop for Closed and Returned purchases too, but only Import purchases change state
        // or reason.
        purchase.cents = it.value();
        if (purchase.state != BillRowState::Import)
            continue;
        // e.g. 5000 cents with a 5000-cent refund become Refunded at 0 cents. With a 2000-cent
        // refund, the purchase keeps 3000 cents and its reason names the 2000 cents deducted.
        if (purchase.cents == 0) {
            purchase.state = BillRowState::Refunded;
            purchase.reason = billRowStateLabel(BillRowState::Refunded);
        } else {
            purchase.reason = QStringLiteral("已扣除退款 ") + BillValues::centsText(refunded);
        }
    }
}
