#pragma once

#include <QString>

// What the program tells its updater, in the section "软件升级" of the hand-off file
// "Quillmar.txt" in the configuration folder (the file that also holds the settings when the
// data root cannot be used; the sections keep the two apart).
struct UpdateHandOff
{
    static inline const QString Section = QStringLiteral("软件升级");

    QString windowTitle; // "窗口标题": the title of the program's main window
    QString programDir; // "文件保存": the folder of the program's executable, ending in "/"
    QString downloadUrl; // "远程文件": where the new version is downloaded from
    QString sha256; // "文件SHA256": the SHA-256 the download must have, in hexadecimal
    QString programFile; // "程序文件": the executable that the download replaces
    qint64 pid = 0; // "进程号": the running program, which must have ended before installing

    // The hand-off file of this user.
    static QString filePath();

    // Writes the keys in the order "窗口标题", "文件保存", "远程文件", then the updater's own ones.
    // False when a key could not be written (the settings writer has told the user).
    bool write(const QString &path) const;
    static UpdateHandOff read(const QString &path);
};
