/*
 * Passes a valid, non-empty address or a non-empty path to the shell; any other input is silently
 * ignored.
 */
#include "OpenInBrowser.h"

#include "app/Shell.h"

void openInBrowser(const QUrl &address)
{
    if (address.isValid() && !address.isEmpty())
        Shell::instance().openUrl(address);
}

void openInBrowser(const QString &localFile)
{
    if (!localFile.isEmpty())
        Shell::instance().openFile(localFile);
}
