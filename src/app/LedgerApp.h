#pragma once

#include "app/Settings.h"

#include <QString>

// The state the whole program shares: which book is open, where things are kept, and the
// access password typed during this run.
struct LedgerApp
{
    static inline const QString Title = QStringLiteral("棠溪舟家庭记账软件");
    static inline const QString Version = QStringLiteral("8.0");
    static inline const QString DefaultBookFileName = QStringLiteral("home.mdb");

    QString title;
    QString version;
    QString settingsFile;
    QString bookFileName;
    QString dataDir; // data root + title, no trailing "/"
    QString bookPath;
    QString bookName;
    QString bookPassword; // as stored in the book: a hash, or clear text in older books
    QString enteredPassword; // what the user typed last during this run
    QString htmlDir;

    Settings settings() const { return Settings(settingsFile, title); }

    QString bookDir() const { return dataDir + QStringLiteral("/Data/"); }
    QString backupDir() const { return dataDir + QStringLiteral("/Bak/"); }
    QString reportDir() const { return dataDir + QStringLiteral("/Html/"); }
    QString pathInBookDir(const QString &fileName) const { return bookDir() + fileName; }

    // "棠溪舟家庭记账软件 v8.0 - <book path> - [<book name>]"
    QString captionFor(const QString &name) const
    {
        return title + QStringLiteral(" v") + version + QStringLiteral(" - ") + bookPath + QStringLiteral(" - [") + name
            + u']';
    }
};
