#pragma once

#include <QString>

// What the version file on the update host says. All fields are empty while the file has not
// been read, and when it could not be fetched.
struct VersionInfo
{
    // A notice carrying this marker announces a new version: a click on it offers the update.
    static inline const QString UpdateMarker = QStringLiteral("[升级提示]");

    QString latestVersion; // "最新版本号", a decimal number as text
    QString downloadUrl; // "最新版下载地址"
    QString forcedVersions; // "强制升级的版本号", each enclosed in "/": /7.0/8.0/
    QString notice; // "公告", one line for the main window's header
    QString noticeUrl; // "公告地址", opened by a click on a notice that is no update notice
    QString downloadSha256; // "最新版SHA256", the digest the download must have
    bool noticeIsUpdate = false;

    // Newer only when the latest version exceeds the running one by more than 0.0000001; a
    // text that does not begin with a number counts as 0.
    bool isNewerThan(const QString &runningVersion) const;
    // True when the running version is listed among the versions that must upgrade.
    bool forces(const QString &runningVersion) const;
    // Whether the announced download can be installed at all: a web address and a digest to check
    // it against. Without them the updater could only fail after the program has closed.
    bool canBeInstalled() const;
};
