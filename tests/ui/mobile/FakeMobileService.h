#pragma once

#include "LoopbackHttpServer.h"

#include <QByteArray>
#include <QUrl>

// Points the program's mobile entry service at a server while it lives.
class ServiceAddressOverride
{
public:
    explicit ServiceAddressOverride(const QUrl &address)
        : m_old(qgetenv("KELVOR_SERVICE_URL")), m_wasSet(qEnvironmentVariableIsSet("KELVOR_SERVICE_URL"))
    {
        qputenv("KELVOR_SERVICE_URL", address.toEncoded());
        qputenv("no_proxy", "127.0.0.1,localhost");
    }
    ~ServiceAddressOverride()
    {
        if (m_wasSet)
            qputenv("KELVOR_SERVICE_URL", m_old);
        else
            qunsetenv("KELVOR_SERVICE_URL");
    }
    ServiceAddressOverride(const ServiceAddressOverride &) = delete;
    ServiceAddressOverride &operator=(const ServiceAddressOverride &) = delete;

private:
    QByteArray m_old;
    bool m_wasSet;
};

// The fake mobile entry service: list pages from the files in tests/ui/mobile/data, every
// request recorded.
class FakeMobileService : public LoopbackHttpServer
{
public:
    static QString pageFile(const QString &name) { return QStringLiteral(KELVOR_MOBILE_TEST_DATA "/") + name; }

    // The list page that the next downloads get.
    void listPage(const QString &name) { serveFile(QStringLiteral("/slist.asp"), pageFile(name)); }

    QList<RecordedRequest> listRequests() const { return requestsFor(QStringLiteral("/slist.asp")); }
    QList<RecordedRequest> deleteRequests() const { return requestsFor(QStringLiteral("/pdel.asp")); }
};
