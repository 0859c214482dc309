#include "StoragePaths.h"

#include "app/FileNames.h"
#include "app/LedgerApp.h"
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

void StoragePaths::chooseLocations(LedgerApp &app)
{
    app.title = LedgerApp::Title;
    app.version = LedgerApp::Version;
    app.settingsFile = chooseSettingsFile();
    const QString stored = app.settings().read(Keys::BookFileName);
    app.dataDir = chooseDataRoot() + app.title;
    QDir().mkpath(app.dataDir);
    // The setting names a file of the book directory and nothing else.
    app.bookFileName = fileNameOfPath(stored);
    if (app.bookFileName == QStringLiteral(".") || app.bookFileName == QStringLiteral(".."))
        app.bookFileName.clear();
    if (app.bookFileName.isEmpty())
        app.bookFileName = LedgerApp::DefaultBookFileName;
    app.bookPath = app.pathInBookDir(app.bookFileName);
    QDir().mkpath(app.bookDir());
}
