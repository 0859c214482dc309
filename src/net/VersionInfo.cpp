/*
 * Answers the update questions from the version file's text fields: newer, forced, installable.
 */
#include "VersionInfo.h"

#include "app/TextHelpers.h"
#include "net/DownloadDigest.h"
#include "net/WebAddress.h"

bool VersionInfo::isNewerThan(const QString &runningVersion) const
{
    return parseNumber(latestVersion) - parseNumber(runningVersion) > 0.0000001;
}

bool VersionInfo::forces(const QString &runningVersion) const
{
    // The slashes around the version keep "7.0" from matching inside "/17.0/".
    return forcedVersions.contains(u'/' + runningVersion + u'/');
}

bool VersionInfo::canBeInstalled() const
{
    return !webAddressFromText(downloadUrl).isEmpty() && DownloadDigest::isDigest(downloadSha256);
}
