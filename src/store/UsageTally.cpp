/*
 * Gathers the amounts, notes and people of many entries before they reach UsageCounters. Each
 * Values list keeps the order values were first met, and uses a hash from a normalized key to
 * their slot, so a repeated value only raises its count. raise() then calls the counters once per
 * distinct value with its count.
 */
#include "UsageTally.h"

#include "app/TextHelpers.h"
#include "store/EntryValues.h"
#include "store/UsageCounters.h"

namespace {

// The counters compare texts as the engine's NOCASE does: ASCII letters without case.
QString caseless(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        // Only ASCII letters are folded, as NOCASE does, so "É" and "é" stay two values.
        if (c.unicode() < 128)
            c = c.toLower();
    }
    return folded;
}

QString kindKey(EntryKind kind)
{
    return kind == EntryKind::Expense ? QStringLiteral("0") : QStringLiteral("1");
}

} // namespace

void UsageTally::Values::add(EntryKind kind, const QVariant &value, const QString &key)
{
    const auto found = index.constFind(key);
    if (found != index.constEnd()) {
        ++uses[*found].count;
        return;
    }
    index.insert(key, uses.size());
    uses.append({kind, value, 1});
}

void UsageTally::note(const EntryValues &entry)
{
    // Amounts that print alike are one value, as UsageCounters matches them.
    const double amount = amountText(entry.amount()).toDouble();
    // The kind prefix keeps equal amounts of expense and income apart. For example, 12.5 gives
    // "012.5" and "112.5".
    m_amounts.add(entry.kind, amount, kindKey(entry.kind) + amountText(amount));
    if (!entry.note.isEmpty())
        m_events.add(entry.kind, entry.note, kindKey(entry.kind) + caseless(entry.note));
    // People are keyed without the kind and counted regardless of it, so one person used for
    // expense and income is one value.
    m_people.add(entry.kind, entry.person, caseless(entry.person));
}

bool UsageTally::raise(UsageCounters &counters)
{
    for (const Uses &amount : std::as_const(m_amounts.uses)) {
        if (!counters.countAmount(amount.kind, amount.value.toDouble(), amount.count))
            return false;
    }
    for (const Uses &event : std::as_const(m_events.uses)) {
        if (!counters.countEvent(event.kind, event.value.toString(), event.count))
            return false;
    }
    for (const Uses &person : std::as_const(m_people.uses)) {
        if (!counters.countPerson(person.value.toString(), person.count))
            return false;
    }
    *this = UsageTally();
    return true;
}
