#pragma once

#include "app/SettingsKeys.h"

#include <QString>

// The settings file: one section in the private-profile (INI) format, GBK text. Nothing is kept
// in memory: every read goes to the file and every write reaches it at once, replacing only its
// own key and leaving every other line as it was.
class Settings
{
public:
    Settings(QString filePath, QString section);

    const QString &filePath() const { return m_filePath; }

    // The stored value, or the default when the key is absent or the file cannot be read.
    QString read(const QString &key, const QString &defaultValue = QString()) const;
    QString read(const SettingKey &key) const { return read(key.name, key.defaultValue); }

    // Only "真" is on.
    bool readFlag(const QString &key, bool defaultValue) const;
    bool readFlag(const SettingKey &key) const;

    // The number at the start of the value; 0 when there is none.
    double readNumber(const QString &key, const QString &defaultValue = QString()) const;
    double readNumber(const SettingKey &key) const { return readNumber(key.name, key.defaultValue); }

    // Replaces or adds the key; the file is replaced as a whole by a complete new copy, so a
    // crash never leaves it half-written. Line breaks in the value become blanks.
    bool write(const QString &key, const QString &value) const;
    bool write(const SettingKey &key, const QString &value) const { return write(key.name, value); }
    bool writeFlag(const QString &key, bool on) const;
    bool writeFlag(const SettingKey &key, bool on) const { return writeFlag(key.name, on); }

    static QString flagText(bool on);

    // Values longer than this many bytes are cut.
    static constexpr int MaxValueBytes = 10240;

private:
    QString m_filePath;
    QString m_section;
};
