#include "StoragePaths.h"

#include "platform/GbkCodec.h"
#include "platform/SystemFolders.h"

#include <QDir>
#include <QSaveFile>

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
    QSaveFile file(root + NoticeFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(GbkCodec::encode(NoticeText));
    return file.commit();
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
