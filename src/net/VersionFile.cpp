#include "VersionFile.h"

#include "app/LedgerApp.h"
#include "app/Settings.h"
#include "net/ServiceAddresses.h"
#include "net/WebGet.h"

#include <QDir>
#include <QTemporaryFile>

namespace VersionFile {

QUrl address()
{
    return ServiceAddresses::pageUnder(ServiceAddresses::updateHost(), QStringLiteral("/ver/homever.txt"));
}

VersionInfo read(const QByteArray &body)
{
    // The file is read by the same private-profile reader as the settings, through a temporary
    // copy of a name of its own (two programs checking at once never share one).
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/update-XXXXXX.ini"));
    const qsizetype end = body.indexOf('\0');
    const QByteArray text = end < 0 ? body : body.left(end);
    if (!copy.open() || copy.write(text) != text.size() || !copy.flush())
        return {};

    const Settings file(copy.fileName(), LedgerApp::Title);
    VersionInfo info;
    info.latestVersion = file.read(QStringLiteral("最新版本号"));
    info.downloadUrl = file.read(QStringLiteral("最新版下载地址"));
    info.forcedVersions = file.read(QStringLiteral("强制升级的版本号"));
    info.notice = file.read(QStringLiteral("公告"));
    info.noticeUrl = file.read(QStringLiteral("公告地址"));
    info.downloadSha256 = file.read(QStringLiteral("最新版SHA256"));
    info.noticeIsUpdate = info.notice.contains(VersionInfo::UpdateMarker);
    return info;
}

VersionInfo fetch(const WebClientOptions &options)
{
    const WebReply reply = webGet(address(), options);
    if (!reply.ok() || reply.httpStatus != 200)
        return {};
    return read(reply.body);
}

} // namespace VersionFile
