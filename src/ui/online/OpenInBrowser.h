#pragma once

#include <QString>
#include <QUrl>

// Shows a page in the user's web browser: a web address, or a local file by its full path
// (which the desktop opens with its handler for web pages). Nothing is reported either way: a
// desktop without a browser says so itself, if at all.
void openInBrowser(const QUrl &address);
void openInBrowser(const QString &localFile);
