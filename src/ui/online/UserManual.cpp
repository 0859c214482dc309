/*
 * Finds the manual's pages among the installed data files and shows them in the web information
 * window. The help menu opens the maker's online page instead when the maker's site is configured.
 */
#include "UserManual.h"

#include "net/ServiceAddresses.h"
#include "platform/ProgramFiles.h"
#include "ui/common/Dialogs.h"
#include "ui/online/OpenInBrowser.h"
#include "ui/online/WebInfoWindow.h"

namespace UserManual {

QString pagePath(const QString &page)
{
    return ProgramFiles::dataFile(QStringLiteral("help/") + page);
}

void showPage(SingleWindows &windows, QWidget *parent, const QString &page)
{
    const QString path = pagePath(page);
    // An empty path means the page is not installed.
    if (path.isEmpty()) {
        Dialogs::notice(parent, QStringLiteral("找不到随软件安装的使用手册,软件可能没有安装完整。请重新安装本软件。"));
        return;
    }
    WebInfoWindow::show(windows, QStringLiteral("使用帮助"), path);
}

void showHelp(SingleWindows &windows, QWidget *parent)
{
    if (ServiceAddresses::makerSiteConfigured())
        openInBrowser(ServiceAddresses::makerHelpPage());
    else
        showPage(windows, parent);
}

} // namespace UserManual
