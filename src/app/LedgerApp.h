#pragma once

#include "app/Settings.h"

#include <QString>

// What the whole program shares: its title and version, the settings file, and where things
// are kept. The session fills it once, when the program starts (StoragePaths::chooseLocations);
// nothing changes it afterwards. The current book is BookDatabase's.
struct LedgerApp
{
    static inline const QString Title = QStringLiteral("棠溪舟家庭记账软件");
    static inline const QString Version = QStringLiteral("8.0");
    static inline const QString DefaultBookFileName = QStringLiteral("home.mdb");

    QString title;
    QString version;
    QString settingsFile;
    QString dataDir; // data root + title, no trailing "/"

    Settings settings() const { return Settings(settingsFile, title); }

    QString bookDir() const { return dataDir + QStringLiteral("/Data/"); }
    QString backupDir() const { return dataDir + QStringLiteral("/Bak/"); }
    QString reportDir() const { return dataDir + QStringLiteral("/Html/"); }
    QString pathInBookDir(const QString &fileName) const { return bookDir() + fileName; }

    // "棠溪舟家庭记账软件 v8.0 - <book path> - [<book name>]"
    QString captionFor(const QString &bookPath, const QString &bookName) const
    {
        return title + QStringLiteral(" v") + version + QStringLiteral(" - ") + bookPath + QStringLiteral(" - [")
            + bookName + u']';
    }
};
