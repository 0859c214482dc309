#pragma once

#include <QString>
#include <QUrl>

// A web address taken from text that came over the network (a version file, a service page).
// Without a scheme the address is taken as https; only http and https addresses with a host are
// accepted, so that such text can never make the program open a local file or another kind of
// handler. Anything else gives an empty QUrl.
QUrl webAddressFromText(const QString &text);

// Whether the address is a valid http or https address with a host.
bool isWebAddress(const QUrl &url);
