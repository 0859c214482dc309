#pragma once

#include "app/Shell.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>

// Records what the program would open or start, instead of opening or starting it. Installed for
// its lifetime.
class RecordingShell : public Shell
{
public:
    RecordingShell() { Shell::setInstance(this); }
    ~RecordingShell() override { Shell::setInstance(nullptr); }
    RecordingShell(const RecordingShell &) = delete;
    RecordingShell &operator=(const RecordingShell &) = delete;

    bool openUrl(const QUrl &url) override
    {
        urls.append(url);
        return true;
    }
    bool openFile(const QString &path) override
    {
        files.append(path);
        return true;
    }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        programs.append({program, arguments});
        return programsStart;
    }

    QList<QUrl> urls;
    QStringList files;
    QList<QPair<QString, QStringList>> programs;
    bool programsStart = true; // what startProgram reports
};
