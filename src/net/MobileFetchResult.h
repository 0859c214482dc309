#pragma once

#include "net/ServicePage.h"
#include "net/WebReply.h"

#include <QMetaType>
#include <QString>

// What one download from the mobile entry service brought. A failed request leaves the page
// empty (count 0), which the window reports like a phone without entries; the error says why,
// for whoever wants to know.
struct MobileFetchResult
{
    ServicePage page;
    WebError error = WebError::None;
    QString errorText;
};

Q_DECLARE_METATYPE(MobileFetchResult)
