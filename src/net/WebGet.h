#pragma once

#include "net/WebClientOptions.h"
#include "net/WebReply.h"

#include <QUrl>

// One GET of a full address on a client of the calling thread's own; blocks until the reply is
// complete (see WebClient for the threading rules). The body is in reply.body; a failure is
// reported in reply.error, never shown.
WebReply webGet(const QUrl &url, const WebClientOptions &options = {});
