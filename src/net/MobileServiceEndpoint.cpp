/*
 * Picks the endpoint in a fixed order of precedence, then lets KELVOR_SERVICE_KEY replace whatever
 * key came with it.
 */
#include "MobileServiceEndpoint.h"

#include "net/ServiceAddresses.h"
#include "net/WebAddress.h"

MobileServiceEndpoint MobileServiceEndpoint::choose(const std::optional<MobileServiceEndpoint> &ownService,
                                                    const MobileServiceEndpoint &configured)
{
    MobileServiceEndpoint chosen;
    if (!qEnvironmentVariableIsEmpty("KELVOR_SERVICE_URL")) {
        // mobileService reads the URL variable itself, so the configured address is passed over
        // while its key is kept.
        chosen = {ServiceAddresses::mobileService(), configured.key};
    } else if (ownService) {
        chosen = *ownService;
    } else if (isWebAddress(configured.address)) {
        chosen = configured;
    } else {
        chosen = {ServiceAddresses::mobileService(), configured.key};
    }
    // IsSet rather than IsEmpty: a variable set to an empty value clears the key.
    if (qEnvironmentVariableIsSet("KELVOR_SERVICE_KEY"))
        chosen.key = qEnvironmentVariable("KELVOR_SERVICE_KEY").trimmed();
    return chosen;
}
