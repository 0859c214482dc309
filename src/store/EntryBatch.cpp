/*
 * Stores imported entries one row at a time through a statement prepared in the constructor, while
 * tallying each amount, note and person in memory. finish() then raises the usage counters once
 * per distinct value by its tally. Each tally list keeps values in the order first met, and a hash
 * from a caseless key to the list position merges repeats. The tallies are cleared only after
 * every counter was raised, so a refusal leaves them as they were.
 */
#include "EntryBatch.h"

#include "app/TextHelpers.h"
#include "store/BookDatabase.h"
#include "store/EntryStore.h"
#include "store/UsageCounters.h"

namespace {

// The counters compare texts as the engine's NOCASE does: ASCII letters without case.
QString caseless(const QString &text)
{
    // Only ASCII letters are folded: "Tea" and "TEA" both give "tea", while other letters are kept
    // as typed.
    QString folded = text;
    for (QChar &c : folded) {
        if (c.unicode() < 128)
            c = c.toLower();
    }
    return folded;
}

QString kindKey(EntryKind kind)
{
    // The prefix keeps the two kinds apart: an expense of 12.5 gives "012.5" and an income of 12.5
    // gives "112.5".
    return kind == EntryKind::Expense ? QStringLiteral("0") : QStringLiteral("1");
}

} // namespace

EntryBatch::EntryBatch(BookDatabase &book) : m_book(book)
{
    // When the book cannot be opened the statement stays invalid, and add() then refuses every
    // entry.
    if (m_book.ensureOpen())
        m_insert = m_book.connection().prepare(EntryStore::InsertStatement);
}

qint64 EntryBatch::add(const TypedEntry &entry)
{
    DbConnection &book = m_book.connection();
    if (!m_insert.isValid()) {
        // On a closed book no further report is made here.
        if (book.isOpen())
            book.reportError(m_insert);
        return 0;
    }
    if (!EntryStore(m_book).acceptsAmount(entry.amount))
        return 0;
    const EntryValues values = EntryStore::valuesOf(entry.kind, entry.amount, entry.when, entry.note, entry.person);
    // The one statement is reused for every entry, so its last run is cleared before the new
    // values are bound.
    m_insert.reset();
    if (!m_insert.bindAll(EntryStore::insertValues(values)) || !m_insert.run()) {
        book.reportError(m_insert);
        return 0;
    }
    // Counted as the editor counts: the amount as printed, a note when there is one, the person.
    const double amount = amountText(entry.amount).toDouble();
    note(m_amounts, m_amountIndex, entry.kind, amount, kindKey(entry.kind) + amountText(amount));
    if (!values.note.isEmpty())
        note(m_events, m_eventIndex, entry.kind, values.note, kindKey(entry.kind) + caseless(values.note));
    // The person key has no kind prefix, so one person used for both kinds is one counter, stored
    // with the kind of its first use.
    note(m_people, m_personIndex, entry.kind, values.person, caseless(values.person));
    return book.lastInsertId();
}

void EntryBatch::note(QList<Uses> &uses, QHash<QString, int> &index, EntryKind kind, const QVariant &value,
                      const QString &key)
{
    // A key already met only raises the count at its stored position; a new key is appended with
    // count 1.
    const auto found = index.constFind(key);
    if (found != index.constEnd()) {
        ++uses[*found].count;
        return;
    }
    index.insert(key, int(uses.size()));
    uses.append({kind, value, 1});
}

bool EntryBatch::finish()
{
    UsageCounters counters(m_book);
    // On a refusal the counters raised before it stay raised in the caller's transaction, and the
    // tallies are kept.
    for (const Uses &amount : std::as_const(m_amounts)) {
        if (!counters.countAmount(amount.kind, amount.value.toDouble(), amount.count))
            return false;
    }
    for (const Uses &event : std::as_const(m_events)) {
        if (!counters.countEvent(event.kind, event.value.toString(), event.count))
            return false;
    }
    for (const Uses &person : std::as_const(m_people)) {
        if (!counters.countPerson(person.value.toString(), person.count))
            return false;
    }
    m_amounts.clear();
    m_events.clear();
    m_people.clear();
    m_amountIndex.clear();
    m_eventIndex.clear();
    m_personIndex.clear();
    return true;
}
