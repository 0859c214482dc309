#include "ExchangePage.h"

namespace ExchangePage {

namespace {

void appendValue(QString &page, const char *opening, const char *closing, const QString &value)
{
    page += QLatin1String("<!-") + QLatin1String(opening) + QLatin1String("->");
    page += value;
    page += QLatin1String("<!-") + QLatin1String(closing) + QLatin1String("->");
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
    QString page;
    page.reserve(64 + entries.size() * 200);
    page += QStringLiteral("recordcount%1-\n").arg(entries.size());
    for (const QueuedEntry &queued : entries) {
        page += QLatin1String("<!-start->");
        appendValue(page, "id1", "id2", QString::number(queued.id));
        appendValue(page, "d1A", "d1B", queued.entry.phone);
        appendValue(page, "d2A", "d2B", queued.entry.kind);
        appendValue(page, "d3A", "d3B", queued.entry.amount);
        appendValue(page, "d4A", "d4B", queued.entry.note);
        appendValue(page, "d5A", "d5B", listDate(queued.entry.date));
        appendValue(page, "d6A", "d6B", QString());
        page += QLatin1String("<!-end->\n");
    }
    return page.toUtf8();
}

} // namespace ExchangePage
