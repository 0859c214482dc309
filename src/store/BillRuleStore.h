#pragma once

#include <QList>
#include <QString>

class BookDatabase;

// A rule of the book that gives the rows of a bill their note.
struct BillNoteRule
{
    enum class Match {
        Category, // the bill's category (交易分类 / 交易类型) is the pattern
        Word, // the counterparty or the goods contain the pattern
    };
    Match match = Match::Category;
    QString pattern;
    QString note;

    bool operator==(const BillNoteRule &other) const = default;
};

// The book's note rules for imported bills (home_bill_rules), so that they move with the book.
class BillRuleStore
{
public:
    explicit BillRuleStore(BookDatabase &book);

    // The rules, the newest first.
    QList<BillNoteRule> all();
    // A rule for the same pattern replaces the older one. False when the engine refused it.
    bool add(const BillNoteRule &rule);

private:
    BookDatabase &m_book;
};
