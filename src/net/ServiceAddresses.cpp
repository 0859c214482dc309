#include "ServiceAddresses.h"

#include "net/WebAddress.h"

#include <QRegularExpression>

#include <optional>

namespace ServiceAddresses {

namespace {

const QString DefaultMakerSite = QStringLiteral("https://www.kelvorsoft.example");

// The override in the variable when it is a usable web address.
std::optional<QUrl> overrideIn(const char *variable)
{
    const QString value = qEnvironmentVariable(variable).trimmed();
    if (!value.isEmpty()) {
        const QUrl url(value, QUrl::StrictMode);
        if (isWebAddress(url))
            return url;
    }
    return std::nullopt;
}

// The override in the variable when it is a usable web address, else the default.
QUrl configured(const char *variable, const QString &fallback)
{
    return overrideIn(variable).value_or(QUrl(fallback));
}

// The names reserved for examples: a site there is a stand-in for one not known yet.
bool isStandIn(const QUrl &address)
{
    const QString host = address.host().toLower();
    return host == QStringLiteral("example") || host.endsWith(QStringLiteral(".example"));
}

} // namespace

QUrl updateHost()
{
    return configured("KELVOR_UPDATE_URL", QStringLiteral("https://update.kelvorsoft.example"));
}

QUrl mobileService()
{
    return configured("KELVOR_SERVICE_URL", QStringLiteral("https://m.kelvorsoft.example"));
}

QUrl homePage()
{
    return configured("KELVOR_HOME_PAGE", QStringLiteral("https://www.kelvorsoft.example/"));
}

QUrl makerSite()
{
    return configured("KELVOR_MAKER_SITE", DefaultMakerSite);
}

bool makerSiteConfigured()
{
    return overrideIn("KELVOR_MAKER_SITE").has_value() || !isStandIn(QUrl(DefaultMakerSite));
}

QUrl makerHelpPage()
{
    return pageUnder(makerSite(), QStringLiteral("/Home/js.htm"));
}

QUrl shareService()
{
    return configured("KELVOR_SHARE_SERVICE", QStringLiteral("https://share.kelvorsoft.example"));
}

QString shareAccount()
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
    const QString value = qEnvironmentVariable("KELVOR_SHARE_ACCOUNT").trimmed();
    return digits.match(value).hasMatch() ? value : QStringLiteral("1160018");
}

QUrl pageUnder(const QUrl &base, const QString &pagePath)
{
    QUrl url = base;
    QString path = base.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + pagePath);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace ServiceAddresses
