#pragma once

#include "net/WebClientOptions.h"
#include "net/WebReply.h"

#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;

// The program's one way onto the web: plain GET requests over a QNetworkAccessManager, with a
// time-out and a size cap of our own, redirects followed only when they are not less safe
// (never from https to http), and the desktop's proxy settings honoured.
//
// Threading: get() blocks its calling thread until the reply is complete, running a local event
// loop meanwhile. It is meant for worker threads (QThread, QtConcurrent, std::thread); a worker
// hands its result to the window by a queued signal. A client belongs to the thread that created
// it; make one per thread (they are cheap), never share one between threads. A QCoreApplication
// must exist. Called on the user-interface thread, the window keeps painting but user input
// waits until the reply is in, so that no click can re-enter the caller meanwhile.
class WebClient
{
public:
    explicit WebClient(const WebClientOptions &options = {});
    ~WebClient();
    WebClient(const WebClient &) = delete;
    WebClient &operator=(const WebClient &) = delete;

    // One GET of the address. Sends "Content-Type: application/x-www-form-urlencoded" and
    // "Connection: close", as the mobile entry service and the update host expect. The HTTP status
    // is reported but not judged: an error page's body comes back like any other.
    WebReply get(const QUrl &url);

    const WebClientOptions &options() const { return m_options; }

private:
    QNetworkRequest requestFor(const QUrl &url) const;

    WebClientOptions m_options;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
