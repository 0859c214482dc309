#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Opening files and addresses in the desktop's programs and starting programs. Tests install a
// recording implementation so that nothing is really opened.
class Shell
{
public:
    virtual ~Shell() = default;

    virtual bool openUrl(const QUrl &url) = 0;
    virtual bool openFile(const QString &path) = 0;
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;

    static Shell &instance();
    // Replaces the shell used by the program; nullptr restores the desktop one. Not owned.
    static void setInstance(Shell *shell);
};
