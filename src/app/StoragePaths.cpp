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
    case Folder::System:
        return SystemFolders::configFolder();
    case Folder::Temporary:
        return SystemFolders::tempFolder();
    }
    return SystemFolders::tempFolder();
}

bool StoragePaths::writeNoticeFile()
{
    const QString root = SystemFolders::preferredRoot();
    if (!QDir().mkpath(root))
        return false;
    // Written again at every start: checked, but not worth a wait for the disk.
    return SafeFileWriter::writeFile(root + NoticeFileName, GbkCodec::encode(NoticeText), SafeFileWriter::Sync::None);
}

QString StoragePaths::dataRootFor(bool preferredUsable)
{
    if (preferredUsable)
        return SystemFolders::preferredRoot();
    const QString fallback = SystemFolders::fallbackRoot();
    QDir().mkpath(fallback);
    return fallback;
}

QString StoragePaths::settingsFileFor(bool preferredUsable)
{
    if (preferredUsable)
        return SystemFolders::preferredRoot() + PreferredSettingsName;
    const QString system = specialFolder(Folder::System);
    QDir().mkpath(system);
    return system + FallbackSettingsName;
}

QString StoragePaths::chooseLocations(LedgerApp &app)
{
    app.title = LedgerApp::Title;
    app.version = LedgerApp::Version;
    // One notice file decides both: the settings file and the data live where it could be written.
    const bool preferredUsable = writeNoticeFile();
    app.settingsFile = settingsFileFor(preferredUsable);
    const QString stored = app.settings().read(Keys::BookFileName);
    app.dataDir = dataRootFor(preferredUsable) + app.title;
    QDir().mkpath(app.dataDir);
    // The setting names a file of the book directory and nothing else.
    QString bookFileName = fileNameOfPath(stored);
    if (bookFileName == QStringLiteral(".") || bookFileName == QStringLiteral(".."))
        bookFileName.clear();
    QDir().mkpath(app.bookDir());
    return bookFileName.isEmpty() ? LedgerApp::DefaultBookFileName : bookFileName;
}
