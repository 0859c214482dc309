#pragma once

#include "bill/BillRow.h"
#include "store/BillRuleStore.h"

#include <QList>
#include <QString>

#include <optional>

// Which note a row of a bill gets: the book's own rules first (a word in the counterparty or the
// goods before a category), then a small built-in table for the common categories, and failing
// all, the bill's category itself, so that the statistics by note still group the rows.
class NoteRules
{
public:
    NoteRules() = default;
    // The book's rules, the newest first.
    explicit NoteRules(const QList<BillNoteRule> &bookRules);

    QString noteFor(const BillRow &row) const;
    // A rule of the book added while a bill is being looked at; it goes before the older ones.
    void add(const BillNoteRule &rule);

    // The rule that gives rows "of the same kind" as this one the note: those of the same
    // counterparty, or, when the bill names none, of the same category.
    static std::optional<BillNoteRule> ruleFor(const BillRow &row, const QString &note);
    // 交易对方含“星巴克” / 分类为“餐饮美食”: what a rule catches, as the user is asked about it.
    static QString describe(const BillNoteRule &rule);

    static const QList<BillNoteRule> &builtIn();

private:
    QList<BillNoteRule> m_words;
    QList<BillNoteRule> m_categories;
};
