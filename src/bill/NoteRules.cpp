/*
 * Chooses a note for a bill row and builds rules from a row the user labels. The constructor
 * splits the book's rules into word rules and category rules, keeping their order. add() puts a
 * new rule at the front of its list and drops any earlier rule with the same pattern. noteFor()
 * tries word rules, then the book's category rules, then the built-in table, and takes the first
 * that matches.
 */
#include "NoteRules.h"

namespace {

BillNoteRule category(const char16_t *pattern, const char16_t *note)
{
    return {BillNoteRule::Match::Category, QString::fromUtf16(pattern), QString::fromUtf16(note)};
}

// Texts a bill writes where it has nothing to say.
bool saysNothing(const QString &text)
{
    return text.isEmpty() || text == QStringLiteral("/");
}

} // namespace

NoteRules::NoteRules(const QList<BillNoteRule> &bookRules)
{
    for (const BillNoteRule &rule : bookRules)
        (rule.match == BillNoteRule::Match::Word ? m_words : m_categories).append(rule);
}

const QList<BillNoteRule> &NoteRules::builtIn()
{
    // Built once, on the first call. Its patterns are whole category texts, compared in full
    // rather than searched for.
    static const QList<BillNoteRule> rules = {
        // Alipay's categories.
        category(u"餐饮美食", u"餐饮"),
        category(u"交通出行", u"交通"),
        category(u"日用百货", u"日用品"),
        category(u"服饰装扮", u"服饰"),
        category(u"数码电器", u"数码"),
        category(u"美容美发", u"美容美发"),
        category(u"母婴亲子", u"母婴"),
        category(u"文化休闲", u"娱乐"),
        category(u"运动户外", u"运动"),
        category(u"住房物业", u"住房"),
        category(u"生活服务", u"生活服务"),
        category(u"医疗健康", u"医疗"),
        category(u"教育培训", u"教育"),
        category(u"酒店旅游", u"旅游"),
        category(u"爱车养车", u"汽车"),
        category(u"充值缴费", u"缴费"),
        category(u"通讯物流", u"通讯"),
        category(u"家居家装", u"家居"),
        category(u"转账红包", u"转账"),
        category(u"信用借还", u"还款"),
        category(u"投资理财", u"理财"),
        category(u"公益捐赠", u"捐赠"),
        // WeChat Pay's types.
        category(u"商户消费", u"消费"),
        category(u"扫二维码付款", u"消费"),
        category(u"微信红包", u"红包"),
        category(u"转账", u"转账"),
        category(u"群收款", u"收款"),
        category(u"二维码收款", u"收款"),
    };
    return rules;
}

QString NoteRules::noteFor(const BillRow &row) const
{
    for (const BillNoteRule &rule : m_words) {
        // A word rule matches anywhere inside the counterparty or the goods, ignoring case; the
        // first rule in list order that matches wins.
        if (row.counterparty.contains(rule.pattern, Qt::CaseInsensitive)
            || row.goods.contains(rule.pattern, Qt::CaseInsensitive))
            return rule.note;
    }
    // The book's category rules come before the built-in table, so a book rule for 转账 overrides
    // the built-in note for it.
    for (const QList<BillNoteRule> *rules : {&m_categories, &builtIn()}) {
        for (const BillNoteRule &rule : *rules) {
            // A category must match the pattern exactly, case included.
            if (row.category == rule.pattern)
                return rule.note;
        }
    }
    // With no rule, the category itself becomes the note, unless it is empty or "/".
    return saysNothing(row.category) ? QString() : row.category;
}

void NoteRules::add(const BillNoteRule &rule)
{
    QList<BillNoteRule> &rules = rule.match == BillNoteRule::Match::Word ? m_words : m_categories;
    // Dropping the rule with the same pattern keeps one rule per pattern in each list, so the
    // older note cannot win again.
    rules.removeIf([&](const BillNoteRule &old) { return old.pattern == rule.pattern; });
    rules.prepend(rule);
}

std::optional<BillNoteRule> NoteRules::ruleFor(const BillRow &row, const QString &note)
{
    // An empty note makes no rule.
    if (note.isEmpty())
        return std::nullopt;
    // The whole counterparty text becomes a word rule, which will also catch rows whose
    // counterparty or goods merely contain it.
    if (!saysNothing(row.counterparty))
        return BillNoteRule{BillNoteRule::Match::Word, row.counterparty, note};
    if (!saysNothing(row.category))
        return BillNoteRule{BillNoteRule::Match::Category, row.category, note};
    return std::nullopt;
}

QString NoteRules::describe(const BillNoteRule &rule)
{
    const QString quoted = QStringLiteral("“") + rule.pattern + QStringLiteral("”");
    return rule.match == BillNoteRule::Match::Word ? QStringLiteral("交易对方或商品含") + quoted
                                                   : QStringLiteral("分类为") + quoted;
}
