/*
 * Lists this computer's private IPv4 addresses on interfaces that are up, running and not
 * loopback, without duplicates. It then orders them by rank for display.
 */
#include "LanAddresses.h"

#include <QNetworkInterface>

#include <algorithm>

namespace LanAddresses {

namespace {

// Returns 0 for 192.168/16 and 1 for 10/8. Everything else gets 2, and among the private addresses
// that find() keeps, that leaves only 172.16/12.
int rank(const QHostAddress &address)
{
    if (address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16))
        return 0;
    if (address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8))
        return 1;
    return 2;
}

} // namespace

bool isPrivate(const QHostAddress &address)
{
    // The protocol test comes first, so an IPv6 address never passes.
    return address.protocol() == QAbstractSocket::IPv4Protocol
        && (address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8)
            || address.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12)
            || address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16));
}

QList<QHostAddress> find()
{
    QList<QHostAddress> found;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            // An address that appears on two interfaces is listed once, at the place where it was
            // first found.
            if (isPrivate(entry.ip()) && !found.contains(entry.ip()))
                found.append(entry.ip());
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const QHostAddress &a, const QHostAddress &b) { return rank(a) < rank(b); });
    return found;
}

} // namespace LanAddresses
