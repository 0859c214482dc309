#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Where the mobile entry service is and the household key it wants (empty: a service that asks
// for none).
struct MobileServiceEndpoint
{
    QUrl address;
    QString key;

    // The address the program uses: KELVOR_SERVICE_URL when set, else the household's own service
    // on this computer while it runs, else the address in the options, else the default
    // (ServiceAddresses::mobileService). The key goes with the address it was chosen with;
    // KELVOR_SERVICE_KEY overrides it.
    static MobileServiceEndpoint choose(const std::optional<MobileServiceEndpoint> &ownService,
                                        const MobileServiceEndpoint &configured);
};
