/*
 * Decides from the fetched version file whether the running version is behind and whether it must
 * upgrade.
 */
#include "VersionInfo.h"

#include "app/TextHelpers.h"

bool VersionInfo::isNewerThan(const QString &runningVersion) const
{
    return parseNumber(latestVersion) - parseNumber(runningVersion) > 0.0000001;
}

bool VersionInfo::forces(const QString &runningVersion) const
{
    // The slashes keep "1.2" from matching inside "/11.2/".
    return forcedVersions.contains(u'/' + runningVersion + u'/');
}
