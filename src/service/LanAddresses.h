#pragma once

#include <QHostAddress>
#include <QList>

// The addresses a phone in the household's own network can reach this computer at: the IPv4
// addresses of private ranges (10/8, 172.16/12, 192.168/16) on interfaces that are up. Public
// addresses are never among them, so the service is not offered to the internet by itself.
namespace LanAddresses {

// Best first: 192.168 (home routers), then 10, then 172.16 (often a virtual machine's network).
QList<QHostAddress> find();

bool isPrivate(const QHostAddress &address);

} // namespace LanAddresses
