#pragma once

#include "net/ServicePage.h"
#include "net/WebReply.h"

#include <QMetaType>
#include <QString>
#include <QUrl>

// What one download from the mobile entry service brought. A failed request leaves the page
// empty (count 0); the error tells it from a service that holds nothing for the phone, and the
// reason says why in words for the user.
struct MobileFetchResult
{
    ServicePage page;
    QUrl serviceAddress; // the service that was asked, without its key
    WebError error = WebError::None;
    QString errorText; // the network layer's wording, for diagnostics
    QString reason; // Chinese, for the user; empty when the service answered

    // True when the service gave no usable answer (not reached, too slow, too large).
    bool failed() const { return error != WebError::None; }
};

Q_DECLARE_METATYPE(MobileFetchResult)
