/*
 * Turns network text into an http or https address with a host, or an empty QUrl.
 */
#include "WebAddress.h"

QUrl webAddressFromText(const QString &text)
{
    QString address = text.trimmed();
    if (address.isEmpty())
        return {};
    // Only text without "://" gets the https prefix; text naming another scheme keeps it and is
    // then refused below.
    if (!address.contains(QLatin1String("://")))
        address.prepend(QLatin1String("https://"));
    const QUrl url(address);
    return isWebAddress(url) ? url : QUrl();
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
