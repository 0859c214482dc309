#pragma once

#include <QString>
#include <QUrl>

// The web addresses the program talks to, with their defaults, in one place. Each can be
// overridden by an environment variable holding an http or https address (anything else is
// ignored and the default used), so that tests and private installations can point the program
// at a server of their own.
namespace ServiceAddresses {

// The update host; the version file lies under it at "/ver/homever.txt". KELVOR_UPDATE_URL.
QUrl updateHost();
// The mobile entry service; its pages lie under it at "/slist.asp" and "/pdel.asp".
// KELVOR_SERVICE_URL.
QUrl mobileService();
// The product home page. KELVOR_HOME_PAGE.
QUrl homePage();
// The maker's web site; the help page lies under it at "/Home/js.htm". KELVOR_MAKER_SITE.
QUrl makerSite();
// True when the maker's site is a real one: named by KELVOR_MAKER_SITE, or built in as an address
// that is more than a stand-in (a name under ".example", which never exists).
bool makerSiteConfigured();
// The maker's help page: the maker's site, path "/Home/js.htm".
QUrl makerHelpPage();

// The outside service behind the share page's button; its share script lies under it at
// "/static/js/share.js" and its button picture at "/static/img/weibo.png". KELVOR_SHARE_SERVICE.
QUrl shareService();
// The program's account number with the share service: digits only. KELVOR_SHARE_ACCOUNT.
QString shareAccount();

// The address of a page below a base address: the base's path (without trailing "/") followed
// by the page's path, which starts with "/". Any query or fragment of the base is dropped.
QUrl pageUnder(const QUrl &base, const QString &pagePath);

} // namespace ServiceAddresses
