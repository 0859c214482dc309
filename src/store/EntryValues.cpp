/*
 * Derives the stored column values of an entry the user typed, keeping its kind so amount() can
 * read the carrying column back.
 */
#include "EntryValues.h"

QString normaliseNote(const QString &note)
{
    QString text = note;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // Line breaks typed on this desktop are single characters.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    // "/" separates events in event lists, so it becomes a blank: "a/b" gives "a b".
    text.replace(u'/', u' ');
    return text;
}

QString personOrUnknown(const QString &person)
{
    // Only an empty name is replaced.
    return person.isEmpty() ? QStringLiteral("未知") : person;
}

EntryValues EntryValues::of(const TypedEntry &entry)
{
    EntryValues values;
    values.kind = entry.kind;
    values.dateText = entryDateText(entry.when);
    values.keys = dateKeysOf(entry.when);
    values.expense = entry.kind == EntryKind::Expense ? entry.amount : 0.0;
    values.income = entry.kind == EntryKind::Income ? entry.amount : 0.0;
    values.note = normaliseNote(entry.note);
    values.person = personOrUnknown(entry.person);
    values.date = entry.when.date();
    return values;
}

QString EntryValues::storedDate() const
{
    // A date of 2012-05-08 gives "2012-05-08 00:00:00".
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}
