/*
 * Builds the list and delete addresses of the mobile entry service and sends them with webGet,
 * turning a list reply into a parsed ServicePage. Both constructors switch compression off in the
 * stored options, and the endpoint constructor also keeps the household key. keyAndNotes adds the
 * key to every request but the book notes only to list requests, each value percent-encoded. fetch
 * copies the reply's error fields into the result and cuts the body into entries only when the
 * reply is ok.
 */
#include "MobileEntryService.h"

#include "net/WebGet.h"

#include <QRandomGenerator>

namespace {

// The smallest and largest cache-busting number of a list request.
constexpr int kFirstPid = 99;
constexpr int kLastPid = 99999;

QString queryValue(const QString &value)
{
    // toPercentEncoding escapes every reserved character, so a value cannot start a field of its
    // own: "a&b" becomes "a%26b".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QUrl withQuery(QUrl url, const QString &query)
{
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

// A phone's list can be long; it comes from the household's network, where packing it saves
// little and unpacking it costs much (see WebClientOptions::acceptCompressed).
WebClientOptions withoutCompression(WebClientOptions options)
{
    options.acceptCompressed = false;
    return options;
}

} // namespace

MobileEntryService::MobileEntryService(const QUrl &serviceAddress, const WebClientOptions &options)
    : m_serviceAddress(serviceAddress), m_options(withoutCompression(options))
{ }

MobileEntryService::MobileEntryService(const MobileServiceEndpoint &endpoint, const WebClientOptions &options)
    : m_serviceAddress(endpoint.address), m_key(endpoint.key), m_options(withoutCompression(options))
{ }

void MobileEntryService::setBookNotes(const QStringList &expense, const QStringList &income)
{
    m_expenseNotes = expense;
    m_incomeNotes = income;
}

QString MobileEntryService::keyAndNotes(bool withNotes) const
{
    QString query;
    // An empty key adds no "k" field at all, which suits a service that asks for none.
    if (!m_key.isEmpty())
        query += QStringLiteral("&k=") + queryValue(m_key);
    if (withNotes) {
        for (const QString &note : m_expenseNotes)
            query += QStringLiteral("&expense_note=") + queryValue(note);
        for (const QString &note : m_incomeNotes)
            query += QStringLiteral("&income_note=") + queryValue(note);
    }
    return query;
}

QUrl MobileEntryService::listAddress(const QString &phone, int pid) const
{
    return withQuery(ServiceAddresses::pageUnder(m_serviceAddress, QStringLiteral("/slist.asp")),
                     QStringLiteral("myphone=") + queryValue(phone) + QStringLiteral("&pid=") + QString::number(pid)
                         + keyAndNotes(true));
}

QUrl MobileEntryService::removeAddress(const QString &serviceId, const QString &phone) const
{
    return withQuery(ServiceAddresses::pageUnder(m_serviceAddress, QStringLiteral("/pdel.asp")),
                     QStringLiteral("id=") + queryValue(serviceId) + QStringLiteral("&myphone=") + queryValue(phone)
                         + keyAndNotes(false));
}

MobileFetchResult MobileEntryService::fetch(const QString &phone) const
{
    // bounded excludes its upper end, hence the +1, so that 99999 can be drawn as well as 99.
    const int pid = int(QRandomGenerator::global()->bounded(kFirstPid, kLastPid + 1));
    const WebReply reply = webGet(listAddress(phone, pid), m_options);

    MobileFetchResult result;
    result.serviceAddress = m_serviceAddress;
    result.error = reply.error;
    result.errorText = reply.errorText;
    result.reason = reply.reason;
    // When the reply is not ok, the page keeps its defaults (count 0, no entries), and the error
    // fields tell this apart from an empty list.
    if (reply.ok())
        result.page = parseServicePage(decodeServicePage(reply.body));
    return result;
}

WebReply MobileEntryService::remove(const QString &serviceId, const QString &phone) const
{
    return webGet(removeAddress(serviceId, phone), m_options);
}
