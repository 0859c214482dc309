#pragma once

#include <QNetworkReply>
#include <QString>

#include <chrono>

// Why a web request brought nothing, said in Chinese for a message to the user: the program's
// own words for the failures a household meets (a service that is off, no network, a slow
// answer), and Qt's wording beside them only where no plainer words fit.
namespace WebFailureReason {

// A request that ended with the network error (qtText: Qt's own description of it).
QString ofNetworkError(QNetworkReply::NetworkError error, const QString &qtText);

// No complete answer within the time-out.
QString timedOut(std::chrono::milliseconds timeout);

// An answer larger than the client takes.
QString tooLarge(qint64 maxBytes);

// An address that is no web address.
QString badAddress();

} // namespace WebFailureReason
