/*
 * Runs one GET on a client made and dropped for this call.
 */
#include "WebGet.h"

#include "net/WebClient.h"

WebReply webGet(const QUrl &url, const WebClientOptions &options)
{
    WebClient client(options);
    return client.get(url);
}
