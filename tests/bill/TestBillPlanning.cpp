/*
 * Checks how BillPlanner turns rows read from an Alipay or WeChat Pay bill into planned rows. It
 * checks each row's state, whether it starts ticked or can be ticked, its kind, cents, note and
 * reason, and how refunds pair with their purchases. Rows are built by the row helper and compared
 * field by field in compareRows. Each planner is built from NoteRules and either no lookup or a
 * lambda that says which fingerprints a book already holds, and plan is called once per test with
 * the source, the rows and the person. BillFingerprint keys, note rules and BillSummary totals are
 * checked alongside the plan.
 */
#include "app/AmountRange.h"
#include "bill/BillFingerprint.h"
#include "bill/BillPlanner.h"
#include "bill/BillSummary.h"

#include <QSet>
#include <QTest>

namespace {

// A row as a bill gives it: time, category, counterparty, goods, 收/支, amount, status, order
// numbers.
BillRow row(int line, const QString &category, const QString &counterparty, const QString &direction,
            const QString &amount, const QString &status, const QString &order = QString(),
            const QString &merchantOrder = QString(), const QString &time = QStringLiteral("2024-01-05 09:03:12"))
{
    BillRow bill;
    bill.line = line;
    bill.time = time;
    bill.category = category;
    bill.counterparty = counterparty;
    bill.goods = QStringLiteral("商品") + QString::number(line);
    bill.direction = direction;
    bill.amount = amount;
    bill.status = status;
    bill.orderNumber = order;
    bill.merchantOrderNumber = merchantOrder;
    return bill;
}

// What a row is expected to become.
struct Expected
{
    BillRowState state;
    bool checked;
    // Whether the row may be ticked at all; kind and cents are compared only when this is true,
    // since a row that cannot be ticked carries no amount to check.
    bool checkable;
    EntryKind kind;
    qint64 cents;
    QString note;
    // A piece of text the planner's reason must contain; tests pass QString() where they set no
    // wording for the reason.
    QString reasonPart;
};

// Short names that keep the expected tables below on one line per row.
const EntryKind Out = EntryKind::Expense;
const EntryKind In = EntryKind::Income;

void compareRows(const BillPlan &plan, const QList<Expected> &expected)
{
    // The sizes must match first, so that at(i) below stays in range for every expected row.
    QCOMPARE(plan.rows.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const PlannedBillRow &got = plan.rows.at(i);
        const Expected &want = expected.at(i);
        // Each failure message names the row's index in plan.rows and the reason the planner gave,
        // so a failing row is found without a debugger.
        const QByteArray where = "row " + QByteArray::number(i) + ": " + got.reason.toUtf8();
        QVERIFY2(got.state == want.state, where.constData());
        QVERIFY2(got.checked == want.checked, where.constData());
        QVERIFY2(got.checkable() == want.checkable, where.constData());
        // Rows that cannot be ticked are skipped here, since their Expected entries give Out and 0
        // only to fill the struct.
        if (want.checkable) {
            QVERIFY2(got.kind == want.kind, where.constData());
            QVERIFY2(got.cents == want.cents, where.constData());
        }
        // On a wrong note the message also shows the note the planner chose.
        QVERIFY2(got.note == want.note, qPrintable(QString::fromUtf8(where) + QStringLiteral(" note ") + got.note));
        QVERIFY2(got.reason.contains(want.reasonPart), where.constData());
        // Every planned row carries the person passed to plan, and every caller of compareRows
        // passes 妈妈.
        QCOMPARE(got.person, QStringLiteral("妈妈"));
    }
}

} // namespace

class TestBillPlanning : public QObject
{
    Q_OBJECT
private slots:
    void alipayRows();
    void weChatRows();
    void amountsOutsideTheRangeAreRefused_data();
    void amountsOutsideTheRangeAreRefused();
    void yearsOutsideTheBooksAreRefused_data();
    void yearsOutsideTheBooksAreRefused();
    void shortenedTextsAreTold();
    void rowsInTheBookAreKnown();
    void fingerprintsTellRowsApart();
    void bookRulesComeFirst();
    void summaryCountsByReason();
};

void TestBillPlanning::alipayRows()
{
    const QString done = QStringLiteral("交易成功");
    const QList<BillRow> rows = {
        row(1, QStringLiteral("餐饮美食"), QStringLiteral("肯德基"), QStringLiteral("支出"), QStringLiteral("28.16"),
            done),
        row(2, QStringLiteral("转账红包"), QStringLiteral("妈妈"), QStringLiteral("收入"), QStringLiteral("100.00"),
            done),
        row(3, QStringLiteral("投资理财"), QStringLiteral("余额宝"), QStringLiteral("不计收支"), QStringLiteral("500"),
            done),
        row(4, QStringLiteral("日用百货"), QStringLiteral("超市"), QStringLiteral("支出"), QStringLiteral("9.90"),
            QStringLiteral("交易关闭")),
        // Partly refunded: the refund's order number begins with the purchase's.
        row(5, QStringLiteral("服饰装扮"), QStringLiteral("衣店"), QStringLiteral("支出"), QStringLiteral("50.00"),
            done, QStringLiteral("2024A")),
        row(6, QStringLiteral("退款"), QStringLiteral("衣店"), QStringLiteral("不计收支"), QStringLiteral("20.00"),
            QStringLiteral("退款成功"), QStringLiteral("2024A_R1")),
        // Refunded in full.
        row(7, QStringLiteral("数码电器"), QStringLiteral("电器店"), QStringLiteral("支出"), QStringLiteral("30.00"),
            done, QStringLiteral("2024B")),
        row(8, QStringLiteral("退款"), QStringLiteral("电器店"), QStringLiteral("收入"), QStringLiteral("30.00"),
            QStringLiteral("退款成功"), QStringLiteral("2024B_R1")),
        // The purchase was in an earlier bill.
        row(9, QStringLiteral("退款"), QStringLiteral("书店"), QStringLiteral("收入"), QStringLiteral("15.00"),
            QStringLiteral("退款成功"), QStringLiteral("2023Z_R1")),
        row(10, QStringLiteral("餐饮美食"), QStringLiteral("面馆"), QStringLiteral("支出"), QStringLiteral("十元"),
            done),
        row(11, QStringLiteral("餐饮美食"), QStringLiteral("面馆"), QStringLiteral("支出"),
            QStringLiteral("1000000000000.00"), done),
        row(12, QStringLiteral("餐饮美食"), QStringLiteral("面馆"), QStringLiteral("支出"), QStringLiteral("12"), done,
            QString(), QString(), QStringLiteral("2024-13-01 10:00:00")),
        // A category nobody knows keeps its own name.
        row(13, QStringLiteral("宠物"), QStringLiteral("宠物店"), QStringLiteral("支出"), QStringLiteral("66"), done),
    };
    // With a null lookup no row counts as already in the book, so only the rows themselves decide
    // each state.
    const BillPlan plan = BillPlanner(NoteRules(), nullptr).plan(BillSource::Alipay, rows, QStringLiteral("妈妈"));
    compareRows(
        plan,
        {
            {BillRowState::Import, true, true, Out, 2816, QStringLiteral("餐饮"), QString()},
            {BillRowState::Import, true, true, In, 10000, QStringLiteral("转账"), QString()},
            {BillRowState::Neutral, false, false, Out, 0, QStringLiteral("理财"), QStringLiteral("不计收支")},
            {BillRowState::Closed, false, true, Out, 990, QStringLiteral("日用品"), QStringLiteral("交易关闭")},
            {BillRowState::Import, true, true, Out, 3000, QStringLiteral("服饰"), QStringLiteral("已扣除退款 20.00")},
            {BillRowState::RefundMerged, false, false, In, 0, QStringLiteral("退款"), QStringLiteral("第 5 行")},
            {BillRowState::Refunded, false, false, Out, 0, QStringLiteral("数码"), QStringLiteral("已全额退款")},
            {BillRowState::RefundMerged, false, false, In, 0, QStringLiteral("退款"), QStringLiteral("第 7 行")},
            {BillRowState::Import, true, true, In, 1500, QStringLiteral("退款"), QStringLiteral("原交易不在")},
            {BillRowState::BadAmount, false, false, Out, 0, QStringLiteral("餐饮"), QStringLiteral("“十元”")},
            {BillRowState::BadAmount, false, false, Out, 0, QStringLiteral("餐饮"),
             AmountRange::refusal(QStringLiteral("1000000000000.00"))},
            {BillRowState::BadTime, false, false, Out, 0, QStringLiteral("餐饮"), QStringLiteral("2024-13-01")},
            {BillRowState::Import, true, true, Out, 6600, QStringLiteral("宠物"), QString()},
        });
    QCOMPARE(plan.rows.at(4).refunds, QList<int>{5});
    QVERIFY(plan.settlesWithoutEntry(6));
    QVERIFY(!plan.settlesWithoutEntry(4)); // imported, and its refund with it
}

void TestBillPlanning::amountsOutsideTheRangeAreRefused_data()
{
    // One row per amount text; each row is planned alone as an Alipay purchase.
    QTest::addColumn<QString>("amount");
    QTest::addColumn<qint64>("cents"); // -1: refused
    QTest::addColumn<QString>("reasonPart");
    // 999999999999.99 yuan is 99999999999999 fen, the largest amount taken; one fen more reaches
    // the limit.
    QTest::newRow("just inside") << QStringLiteral("999999999999.99") << qint64(99999999999999) << QString();
    QTest::newRow("the limit") << QStringLiteral("￥1,000,000,000,000") << qint64(-1)
                               << AmountRange::refusal(QStringLiteral("￥1,000,000,000,000"));
    QTest::newRow("below minus the limit")
        << QStringLiteral("-1000000000000.5") << qint64(-1) << AmountRange::refusal(QStringLiteral("-1000000000000.5"));
    // A 1 followed by 400 zeros is beyond the largest finite double, so a reading through double
    // would give infinity.
    const QString tooLongForADouble = QStringLiteral("1") + QString(400, u'0');
    QTest::newRow("too long for a double")
        << tooLongForADouble << qint64(-1) << AmountRange::refusal(tooLongForADouble);
    // Only the quoted text is checked here, not the whole refusal from AmountRange.
    QTest::newRow("exponent") << QStringLiteral("1e309") << qint64(-1) << QStringLiteral("“1e309”");
    // Below the limit as read, at it once rounded to the fen, which is what the book would store.
    QTest::newRow("the limit after rounding")
        << QStringLiteral("999999999999.995") << qint64(-1)
        << AmountRange::refusal(QStringLiteral("999999999999.995（按分取整为 1000000000000.00）"));
    // Rounding away from zero gives -1000000000000.00, which lies on the negative limit and is
    // refused like the positive case.
    QTest::newRow("minus the limit after rounding")
        << QStringLiteral("-999999999999.995") << qint64(-1) << QStringLiteral("按分取整为 -1000000000000.00");
}

// Never 0 or infinity in the book: a refused amount is named in the row's reason.
void TestBillPlanning::amountsOutsideTheRangeAreRefused()
{
    QFETCH(QString, amount);
    QFETCH(qint64, cents);
    QFETCH(QString, reasonPart);
    // Only the amount text changes between data rows; category, counterparty, direction and status
    // stay fixed.
    const BillRow bill = row(1, QStringLiteral("餐饮美食"), QStringLiteral("面馆"), QStringLiteral("支出"), amount,
                             QStringLiteral("交易成功"));
    const BillPlan plan = BillPlanner(NoteRules(), nullptr).plan(BillSource::Alipay, {bill}, QStringLiteral("妈妈"));
    QCOMPARE(plan.rows.size(), 1);
    const PlannedBillRow &got = plan.rows.first();
    // A refused row is BadAmount and any other row is Import, so the cents column alone chooses
    // the expected state.
    QVERIFY(got.state == (cents < 0 ? BillRowState::BadAmount : BillRowState::Import));
    QVERIFY2(got.reason.contains(reasonPart), qPrintable(got.reason));
    if (cents >= 0)
        QCOMPARE(got.cents, cents);
    else // such a row is told apart by its text, having no cents
        QVERIFY(BillFingerprint::keyOf(BillSource::Alipay, bill).contains(amount));
}

void TestBillPlanning::yearsOutsideTheBooksAreRefused_data()
{
    // Whether a row with this time stays ticked; 1900 and 2099 are the bounds, both taken.
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("taken");
    QTest::newRow("year 1") << QStringLiteral("0001-01-01 10:00:00") << false;
    QTest::newRow("year 999") << QStringLiteral("0999-01-01") << false;
    QTest::newRow("1899") << QStringLiteral("1899-12-31 23:59:59") << false;
    QTest::newRow("1900") << QStringLiteral("1900-01-01 00:00:00") << true;
    QTest::newRow("2099") << QStringLiteral("2099-12-31 23:59:59") << true;
    QTest::newRow("2100") << QStringLiteral("2100-01-01 00:00:00") << false;
    // Slashes and a one-digit hour are still read as a time; only the year 9999 refuses the row.
    QTest::newRow("9999") << QStringLiteral("9999/12/31 8:00") << false;
    QTest::newRow("9999 as a spreadsheet day") << QStringLiteral("2958465.5") << false;
}

// A book files entries by their year; a bill's year outside the years the book takes is refused
// with the row, as an entry typed on a phone is.
void TestBillPlanning::yearsOutsideTheBooksAreRefused()
{
    QFETCH(QString, time);
    QFETCH(bool, taken);
    const BillRow bill = row(1, QStringLiteral("餐饮美食"), QStringLiteral("面馆"), QStringLiteral("支出"),
                             QStringLiteral("12"), QStringLiteral("交易成功"), QString(), QString(), time);
    const BillPlan plan = BillPlanner(NoteRules(), nullptr).plan(BillSource::Alipay, {bill}, QStringLiteral("妈妈"));
    const PlannedBillRow &got = plan.rows.first();
    // A taken row starts ticked, and a refused one starts unticked.
    QCOMPARE(got.checked, taken);
    if (taken)
        return;
    QCOMPARE(got.state, BillRowState::BadYear);
    QVERIFY(!got.checkable());
    // The reason quotes the time exactly as the bill gave it, between Chinese quotation marks.
    QCOMPARE(got.reason, QStringLiteral("日期的年份必须在1900到2099之间：“") + time + QStringLiteral("”"));
    // In the summary every such row is counted under one skip reason, whatever its year.
    QCOMPARE(BillSummary::skipReason(got), QStringLiteral("日期超出范围"));
}

// Texts cut while the bill was read are named in the row's reason, beside why it is skipped.
void TestBillPlanning::shortenedTextsAreTold()
{
    // Shortened column names are joined with 、 and followed by 过长，已截断. A skipped row puts its skip
    // reason first and then ；. A cut text does not untick a row, as row 0 shows.
    BillRow bought = row(1, QStringLiteral("餐饮美食"), QStringLiteral("面馆"), QStringLiteral("支出"),
                         QStringLiteral("12"), QStringLiteral("交易成功"));
    bought.shortened = QStringList{QStringLiteral("交易对方"), QStringLiteral("商品")};
    BillRow neutral = row(2, QStringLiteral("投资理财"), QStringLiteral("余额宝"), QStringLiteral("不计收支"),
                          QStringLiteral("5"), QStringLiteral("交易成功"));
    neutral.shortened = QStringList{QStringLiteral("备注")};
    const BillPlan plan =
        BillPlanner(NoteRules(), nullptr).plan(BillSource::Alipay, {bought, neutral}, QStringLiteral("妈妈"));
    QVERIFY(plan.rows.at(0).checked);
    QCOMPARE(plan.rows.at(0).reason, QStringLiteral("交易对方、商品过长，已截断"));
    QCOMPARE(plan.rows.at(1).reason, QStringLiteral("不计收支；备注过长，已截断"));
}

void TestBillPlanning::weChatRows()
{
    const QList<BillRow> rows = {
        row(1, QStringLiteral("商户消费"), QStringLiteral("便利店"), QStringLiteral("支出"), QStringLiteral("¥12.00"),
            QStringLiteral("支付成功"), QStringLiteral("W0")),
        // Returned in full; its refund is in the same bill under the same order number.
        row(2, QStringLiteral("商户消费"), QStringLiteral("奶茶店"), QStringLiteral("支出"), QStringLiteral("¥8.00"),
            QStringLiteral("已全额退款"), QStringLiteral("W1"), QStringLiteral("M1")),
        row(3, QStringLiteral("商户消费-退款"), QStringLiteral("奶茶店"), QStringLiteral("收入"),
            QStringLiteral("¥8.00"), QStringLiteral("已全额退款"), QStringLiteral("R1"), QStringLiteral("M1")),
        // Partly refunded, matched by the merchant's order number.
        row(4, QStringLiteral("商户消费"), QStringLiteral("超市"), QStringLiteral("支出"), QStringLiteral("￥1,020.00"),
            QStringLiteral("已退款(￥5.00)"), QStringLiteral("W2"), QStringLiteral("M2")),
        row(5, QStringLiteral("商户消费-退款"), QStringLiteral("超市"), QStringLiteral("收入"), QStringLiteral("¥5.00"),
            QStringLiteral("已退款"), QStringLiteral("R2"), QStringLiteral("M2")),
        row(6, QStringLiteral("零钱充值"), QStringLiteral("招商银行"), QStringLiteral("/"), QStringLiteral("¥200.00"),
            QStringLiteral("充值完成")),
        row(7, QStringLiteral("扫二维码付款"), QStringLiteral("早餐摊"), QStringLiteral("支出"),
            QStringLiteral("¥6.00"), QStringLiteral("支付失败")),
        row(8, QStringLiteral("转账"), QStringLiteral("小王"), QStringLiteral("支出"), QStringLiteral("¥50.00"),
            QStringLiteral("对方已退还")),
        row(9, QStringLiteral("微信红包"), QStringLiteral("小李"), QStringLiteral("收入"), QStringLiteral("¥6.66"),
            QStringLiteral("已存入零钱")),
    };
    // Amounts with ¥ or ￥ and a thousands comma are read into cents as for Alipay.
    const BillPlan plan = BillPlanner(NoteRules(), nullptr).plan(BillSource::WeChat, rows, QStringLiteral("妈妈"));
    compareRows(
        plan,
        {
            {BillRowState::Import, true, true, Out, 1200, QStringLiteral("消费"), QString()},
            {BillRowState::Returned, false, false, Out, 0, QStringLiteral("消费"), QStringLiteral("已全额退款")},
            {BillRowState::RefundMerged, false, false, In, 0, QStringLiteral("退款"), QStringLiteral("第 2 行")},
            {BillRowState::Import, true, true, Out, 101500, QStringLiteral("消费"), QStringLiteral("5.00")},
            {BillRowState::RefundMerged, false, false, In, 0, QStringLiteral("退款"), QStringLiteral("第 4 行")},
            {BillRowState::Neutral, false, false, Out, 0, QStringLiteral("零钱充值"), QStringLiteral("不计收支")},
            {BillRowState::Returned, false, true, Out, 600, QStringLiteral("消费"), QStringLiteral("支付失败")},
            {BillRowState::Returned, false, true, Out, 5000, QStringLiteral("转账"), QStringLiteral("对方已退还")},
            {BillRowState::Import, true, true, In, 666, QStringLiteral("红包"), QString()},
        });
    // A purchase returned in full cancels with its refund: both are settled by an import.
    QVERIFY(plan.settlesWithoutEntry(1));
}

void TestBillPlanning::rowsInTheBookAreKnown()
{
    // A purchase and its partial refund, the same pair that alipayRows merges into one entry.
    const QList<BillRow> rows = {
        row(1, QStringLiteral("服饰装扮"), QStringLiteral("衣店"), QStringLiteral("支出"), QStringLiteral("50.00"),
            QStringLiteral("交易成功"), QStringLiteral("2024A")),
        row(2, QStringLiteral("退款"), QStringLiteral("衣店"), QStringLiteral("收入"), QStringLiteral("20.00"),
            QStringLiteral("退款成功"), QStringLiteral("2024A_R1")),
    };
    // The book holds the purchase's fingerprint, built as the planner builds it for the first row
    // of the bill with that key.
    const QSet<QString> book = {BillFingerprint::of(BillFingerprint::keyOf(BillSource::Alipay, rows.at(0)), 1)};
    // The lambda captures book by reference, so book must outlive the plan call; here both live in
    // this function.
    const BillPlan plan = BillPlanner(NoteRules(), [&](const QString &fingerprint) {
                              return book.contains(fingerprint);
                          }).plan(BillSource::Alipay, rows, QStringLiteral("妈妈"));
    // The purchase was imported whole before: its refund is money that came back, not a reduction.
    compareRows(plan,
                {
                    {BillRowState::Known, false, false, Out, 0, QStringLiteral("服饰"), QStringLiteral("已导入")},
                    {BillRowState::Import, true, true, In, 2000, QStringLiteral("退款"), QString()},
                });
}

// The key of a row must survive a later export of the same bill: a new line, a finished status, an
// amount without ¥ and a time written with slashes and no leading zeros. It must still change with
// direction or source.
void TestBillPlanning::fingerprintsTellRowsApart()
{
    const BillRow bought = row(1, QStringLiteral("商户消费"), QStringLiteral("店"), QStringLiteral("支出"),
                               QStringLiteral("¥28.16"), QStringLiteral("等待确认收货"), QStringLiteral("W9"));
    const QString key = BillFingerprint::keyOf(BillSource::WeChat, bought);

    BillRow laterExport = bought;
    laterExport.line = 40;
    laterExport.status = QStringLiteral("交易成功");
    laterExport.amount = QStringLiteral("28.16");
    laterExport.time = QStringLiteral("2024/1/5 9:03:12");
    QCOMPARE(BillFingerprint::keyOf(BillSource::WeChat, laterExport), key);

    BillRow refund = bought;
    refund.direction = QStringLiteral("收入");
    QVERIFY(BillFingerprint::keyOf(BillSource::WeChat, refund) != key);
    QVERIFY(BillFingerprint::keyOf(BillSource::Alipay, bought) != key);
    // Two equal rows of one bill are two payments.
    QVERIFY(BillFingerprint::of(key, 1) != BillFingerprint::of(key, 2));

    // Two identical rows both stay ticked and get different fingerprints, so importing both is not
    // taken as a duplicate. The empty person does not stop planning.
    const BillPlan plan = BillPlanner(NoteRules(), nullptr).plan(BillSource::WeChat, {bought, bought}, QString());
    QVERIFY(plan.rows.at(0).checked && plan.rows.at(1).checked);
    QVERIFY(plan.rows.at(0).fingerprint != plan.rows.at(1).fingerprint);
}

void TestBillPlanning::bookRulesComeFirst()
{
    // The counterparty 星巴克咖啡 contains the word 星巴克, so the Word rule applies to this row.
    const BillRow coffee = row(1, QStringLiteral("餐饮美食"), QStringLiteral("星巴克咖啡"), QStringLiteral("支出"),
                               QStringLiteral("30"), QStringLiteral("交易成功"));
    const BillRow lunch = row(2, QStringLiteral("餐饮美食"), QStringLiteral("面馆"), QStringLiteral("支出"),
                              QStringLiteral("20"), QStringLiteral("交易成功"));
    NoteRules rules({{BillNoteRule::Match::Category, QStringLiteral("餐饮美食"), QStringLiteral("吃饭")},
                     {BillNoteRule::Match::Word, QStringLiteral("星巴克"), QStringLiteral("咖啡")}});
    // The Word rule wins for coffee although the Category rule is listed first. Lunch, which
    // contains no such word, falls back to the category rule.
    QCOMPARE(rules.noteFor(coffee), QStringLiteral("咖啡"));
    QCOMPARE(rules.noteFor(lunch), QStringLiteral("吃饭"));
    // With no rules, the category 餐饮美食 gives the default note 餐饮.
    QCOMPARE(NoteRules().noteFor(lunch), QStringLiteral("餐饮"));

    // A note set by hand is offered for the rows of the same counterparty, or, without one, of the
    // same category.
    const auto byCounterparty = NoteRules::ruleFor(lunch, QStringLiteral("午饭"));
    QVERIFY(byCounterparty);
    QCOMPARE(*byCounterparty,
             (BillNoteRule{BillNoteRule::Match::Word, QStringLiteral("面馆"), QStringLiteral("午饭")}));
    BillRow anonymous = lunch;
    anonymous.counterparty = QStringLiteral("/");
    // A counterparty of "/" names nobody, so the rule falls back to the row's category.
    QCOMPARE(NoteRules::ruleFor(anonymous, QStringLiteral("午饭"))->match, BillNoteRule::Match::Category);
    // An empty note gives no rule.
    QVERIFY(!NoteRules::ruleFor(lunch, QString()));

    // After the Word rule is added, lunch gets 午饭 ahead of the Category rule's 吃饭.
    rules.add(*byCounterparty);
    QCOMPARE(rules.noteFor(lunch), QStringLiteral("午饭"));
    PlannedBillRow edited;
    edited.bill = lunch;
    edited.note = QStringLiteral("聚餐");
    // With noteEdited set, applyNotes leaves the hand-set note 聚餐 in place of the rule's 午饭.
    edited.noteEdited = true;
    BillPlanner(rules, nullptr).applyNotes(edited);
    QCOMPARE(edited.note, QStringLiteral("聚餐"));
}

void TestBillPlanning::summaryCountsByReason()
{
    const QString done = QStringLiteral("交易成功");
    // Two purchases, one income, two neutral rows and one unreadable amount "x", six rows in all.
    const QList<BillRow> rows = {
        row(1, QStringLiteral("餐饮美食"), QStringLiteral("店"), QStringLiteral("支出"), QStringLiteral("28.16"), done),
        row(2, QStringLiteral("餐饮美食"), QStringLiteral("店"), QStringLiteral("支出"), QStringLiteral("1.84"), done),
        row(3, QStringLiteral("转账红包"), QStringLiteral("妈妈"), QStringLiteral("收入"), QStringLiteral("100"), done),
        row(4, QStringLiteral("投资理财"), QStringLiteral("余额宝"), QStringLiteral("不计收支"), QStringLiteral("5"),
            done),
        row(5, QStringLiteral("投资理财"), QStringLiteral("余额宝"), QStringLiteral("不计收支"), QStringLiteral("6"),
            done),
        row(6, QStringLiteral("日用百货"), QStringLiteral("店"), QStringLiteral("支出"), QStringLiteral("x"), done),
    };
    BillPlan plan = BillPlanner(NoteRules(), nullptr).plan(BillSource::Alipay, rows, QString());
    // Unticking index 1 removes its 1.84 from the totals and counts it as skipped. Expenses stay
    // 2816, not 3000.
    plan.rows[1].checked = false;
    const BillSummary summary = BillSummary::of(plan);
    QCOMPARE(summary.imported, 2);
    QCOMPARE(summary.expenseCents, 2816);
    QCOMPARE(summary.incomeCents, 10000);
    // Skipped rows are 4: one unticked, two neutral and one bad amount, grouped by skip reason in
    // the text.
    QCOMPARE(summary.text(),
             QStringLiteral("共 6 行：导入 2 行，跳过 4 行（未勾选 1 行，不计收支 2 行，金额无效 1 "
                            "行）；支出合计 28.16 元，收入合计 100.00 元"));
}

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestBillPlanning)
#include "TestBillPlanning.moc"
