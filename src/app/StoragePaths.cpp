#include "StoragePaths.h"

#include "platform/GbkCodec.h"
#include "platform/SafeFileWriter.h"
#include "platform/SystemFolders.h"

#include <QDir>


QString StoragePaths::specialFolder(Folder kind)
{
    switch (kind) {
    case Folder::System: return SystemFolders::configFolder();
    case Folder::Temporary: return SystemFolders::tempFolder();
    }
    return SystemFolders::tempFolder();
}

bool StoragePaths::writeNoticeFile()
{
    const QString root = SystemFolders::preferredRoot();
    if (!QDir().mkpath(root))
        return false;
    return SafeFileWriter::writeFile(root + NoticeFileName, GbkCodec::encode(NoticeText));
}

QString StoragePaths::chooseDataRoot()
{
    if (writeNoticeFile())
        return SystemFolders::preferredRoot();
    const QString fallback = SystemFolders::fallbackRoot();
    QDir().mkpath(fallback);
    return fallback;
}

QString StoragePaths::chooseSettingsFile()
{
    if (writeNoticeFile())
        return chooseDataRoot() + PreferredSettingsName;
    const QString system = specialFolder(Folder::System);
    QDir().mkpath(system);
    return system + FallbackSettingsName;
}
