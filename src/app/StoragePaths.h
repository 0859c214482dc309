#pragma once

#include <QString>

struct LedgerApp;

// Where the program keeps its data and its settings file.
//
// The preferred data root is $KELVOR_ROOT (else ~/Kelvor/). It counts as usable when the notice
// file can be written into it; otherwise the data go under ${XDG_DATA_HOME}/3d/ and the settings
// file into ${XDG_CONFIG_HOME}/.
class StoragePaths
{
public:
    enum class Folder { System, Temporary };

    static inline const QString NoticeFileName = QStringLiteral("用户注意.txt");
    static inline const QString NoticeText = QStringLiteral(
        "本目录为数据保存目录,用户请勿手动修改或删除本目录下任何文件,以免相应的软件运行出错\r\n");
    static inline const QString PreferredSettingsName = QStringLiteral("Kelvorsoft.p");
    static inline const QString FallbackSettingsName = QStringLiteral("Quillmar.txt");

    // A system folder, always ending in "/".
    static QString specialFolder(Folder kind);

    // The start-up's choice: the title and version, the settings file and the data directory
    // with its book directory, whose folders are created. Returns the file name of the current
    // book as the settings name it (home.mdb when they name none).
    static QString chooseLocations(LedgerApp &app);

private:
    static bool writeNoticeFile();
    static QString dataRootFor(bool preferredUsable);
    static QString settingsFileFor(bool preferredUsable);
};
