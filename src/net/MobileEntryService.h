#pragma once

#include "net/MobileFetchResult.h"
#include "net/MobileServiceEndpoint.h"
#include "net/ServiceAddresses.h"
#include "net/WebClientOptions.h"
#include "net/WebReply.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// The client side of the mobile entry service: the list of entries stored for one phone number,
// and the deletion of one entry.
//
// A plain value: copy it into a worker thread freely. Its calls are const and each makes its own
// web client on the calling thread, so they block that thread until the reply is in (see
// WebClient) and may run on several threads at once. A worker hands the result to the window by
// a queued signal carrying MobileFetchResult (a registered meta-type).
class MobileEntryService
{
public:
    explicit MobileEntryService(const QUrl &serviceAddress = ServiceAddresses::mobileService(),
                                const WebClientOptions &options = {});
    // A service that wants the household key: every request carries it as the query field "k".
    explicit MobileEntryService(const MobileServiceEndpoint &endpoint, const WebClientOptions &options = {});

    // The book's most used notes, sent with every list request as "expense_note" and
    // "income_note" fields, so that the household's service offers them on the phone page.
    void setBookNotes(const QStringList &expense, const QStringList &income);

    // Downloads "/slist.asp?myphone=<phone>&pid=<random 99..99999>" (the number keeps caches from
    // answering), with the key and the book's notes when there are any, and cuts the page into
    // entries.
    MobileFetchResult fetch(const QString &phone) const;

    // Sends "/pdel.asp?id=<serviceId>&myphone=<phone>". The service's answer says nothing the
    // program uses; the reply is returned only so that a caller can tell a failed request.
    WebReply remove(const QString &serviceId, const QString &phone) const;

    // The request addresses. Values are percent-encoded, so that no text from the user or the
    // service can add to or change the request ("&", "#", "+" and blanks arrive as typed).
    QUrl listAddress(const QString &phone, int pid) const;
    QUrl removeAddress(const QString &serviceId, const QString &phone) const;

    const QUrl &serviceAddress() const { return m_serviceAddress; }

private:
    QString keyAndNotes(bool withNotes) const;

    QUrl m_serviceAddress;
    QString m_key;
    QStringList m_expenseNotes;
    QStringList m_incomeNotes;
    WebClientOptions m_options;
};
