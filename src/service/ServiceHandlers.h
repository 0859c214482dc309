#pragma once

#include "service/RequestLimiter.h"
#include "service/ServiceExchange.h"
#include "service/ServiceLimits.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class EntryQueue;
class HouseholdKey;

// What the service answers. The phone's side: the page ("/", with its "/phone.css" and
// "/phone.js"), "POST /padd.asp" to store an entry, "/plist.json" for the phone's waiting entries
// and its one-tap notes. The desktop program's side: "/slist.asp" (the list page) and "/pdel.asp"
// (delete one entry); the page's delete button uses the latter too.
//
// Every request must carry the household key, as the query field "k" or as the cookie "k" that
// the page sets; without it nothing is read or changed. Called on the server's worker threads.
class ServiceHandlers
{
public:
    ServiceHandlers(const HouseholdKey &key, EntryQueue &queue, const ServiceLimits &limits);

    // Before anything of the request but its first lines is read: turns away a client that asks
    // too often, then one without the key. The refusal, or nothing when the request may go on.
    std::optional<ServiceResponse> admit(const std::string &peer, QStringView key);

    ServiceResponse handle(const ServiceRequest &request);

    // The key a request carries: the query's "k", else the cookie "k".
    static QString presentedKey(const QString &queryKey, const QString &cookieHeader);

    // The notes the page offers before the desktop program has sent the book's.
    static QStringList defaultNotes(const QString &kind);

    // How many one-tap notes of a kind are kept, and how long one may be.
    static constexpr int QuickNoteCount = 12;
    static constexpr int QuickNoteMaxLength = 20;

private:
    ServiceResponse phonePage() const;
    ServiceResponse asset(const QString &resource, const QByteArray &contentType) const;
    ServiceResponse add(const ServiceRequest &request);
    ServiceResponse list(const ServiceRequest &request);
    ServiceResponse remove(const ServiceRequest &request);
    ServiceResponse phoneList(const ServiceRequest &request);
    void takeQuickNotes(const ServiceRequest &request);
    QStringList quickNotes(const QString &kind);

    const HouseholdKey &m_key;
    EntryQueue &m_queue;
    RequestLimiter m_limiter;
};
