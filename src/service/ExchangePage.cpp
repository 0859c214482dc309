/*
 * Writes the list page in one pass: a count line, then for each entry a start marker, seven marked
 * values and an end marker, appended to one QByteArray that is sized ahead at about 220 bytes per
 * entry.
 */
#include "ExchangePage.h"

namespace ExchangePage {

namespace {

// Written straight as UTF-8: a long list is one pass over its entries.
void appendValue(QByteArray &page, const char *opening, const char *closing, const QString &value)
{
    // Entry id 7 comes out as <!-id1->7<!-id2->.
    page += "<!-";
    page += opening;
    page += "->";
    page += value.toUtf8();
    page += "<!-";
    page += closing;
    page += "->";
}

} // namespace

QString listDate(const QString &phoneDate)
{
    QString date = phoneDate;
    date.replace(u'-', u'/');
    return date + QStringLiteral(":00");
}

QByteArray write(const QList<QueuedEntry> &entries)
{
    QByteArray page;
    page.reserve(64 + entries.size() * 220);
    page += "recordcount" + QByteArray::number(entries.size()) + "-\n";
    for (const QueuedEntry &queued : entries) {
        page += "<!-start->";
        appendValue(page, "id1", "id2", QString::number(queued.id));
        appendValue(page, "d1A", "d1B", queued.entry.phone);
        appendValue(page, "d2A", "d2B", queued.entry.kind);
        appendValue(page, "d3A", "d3B", queued.entry.amount);
        appendValue(page, "d4A", "d4B", queued.entry.note);
        // Dates are put into the program's form by listDate; the d6 pair is always written empty.
        appendValue(page, "d5A", "d5B", listDate(queued.entry.date));
        appendValue(page, "d6A", "d6B", QString());
        page += "<!-end->\n";
    }
    return page;
}

} // namespace ExchangePage
