#pragma once

#include "service/ServiceLimits.h"

#include <QHostAddress>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class ServiceHandlers;

// The HTTP side of the service (cpp-httplib): one listening socket per address, all on the same
// port, each served by a pool of worker threads that call the handlers. Bodies over the limit are
// refused before they are read, slow clients are cut off after a few seconds, and every answer
// carries headers that keep browsers from sniffing types, caching answers or passing on the key.
class HouseholdServer
{
public:
    HouseholdServer(ServiceHandlers &handlers, const ServiceLimits &limits);
    ~HouseholdServer();
    HouseholdServer(const HouseholdServer &) = delete;
    HouseholdServer &operator=(const HouseholdServer &) = delete;

    // Listens on every address at the port; port 0 takes a free one, the same for all addresses.
    // All or nothing: false with *error (Chinese) when one address cannot be used.
    bool listen(const QList<QHostAddress> &addresses, quint16 port, QString *error);
    // Ends listening and waits for the requests being served.
    void stop();

    bool isListening() const { return !m_endpoints.empty(); }
    quint16 port() const { return m_port; }
    QList<QHostAddress> addresses() const;

private:
    struct Endpoint;
    std::unique_ptr<Endpoint> makeEndpoint(const QHostAddress &address);
    static void start(Endpoint &endpoint);

    ServiceHandlers &m_handlers;
    const ServiceLimits m_limits;
    std::vector<std::unique_ptr<Endpoint>> m_endpoints;
    quint16 m_port = 0;
};
