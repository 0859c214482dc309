#include "ServiceAddresses.h"

#include "net/WebAddress.h"

#include <QRegularExpression>

namespace ServiceAddresses {

namespace {

// The override in the variable when it is a usable web address, else the default.
QUrl configured(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable).trimmed();
    if (!value.isEmpty()) {
        const QUrl url(value, QUrl::StrictMode);
        if (isWebAddress(url))
            return url;
    }
    return QUrl(fallback);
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
    return configured("KELVOR_MAKER_SITE", QStringLiteral("https://www.kelvorsoft.example"));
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
