#pragma once

#include <QString>

// Every settings key of the program, with the default it reads as when absent. Keys whose
// default is the current state of a window have an empty default here; their readers pass the
// state themselves.
struct SettingKey
{
    QString name;
    QString defaultValue;
};

namespace Keys {

inline const QString On = QStringLiteral("真");
inline const QString Off = QStringLiteral("假");

inline const SettingKey BookFileName{QStringLiteral("数据库文件名"), QString()};
inline const SettingKey ListView{QStringLiteral("显示记录"), QStringLiteral("0")};
inline const SettingKey ShowOverview{QStringLiteral("切换外观"), QString()};
inline const SettingKey WindowState{QStringLiteral("位置"), QString()};
inline const SettingKey HideToTray{QStringLiteral("最小化时隐藏到托盘图标"), Off};
inline const SettingKey KeepEditorOpen{QStringLiteral("添加记录后不关闭"), Off};
inline const SettingKey DeleteWithoutAsking{QStringLiteral("删除记录时不询问"), Off};
inline const SettingKey BackupAtExit{QStringLiteral("每次关闭软件时自动备份数据库"), On};
inline const SettingKey BackupOncePerDay{QStringLiteral("每天只备份一次"), On};
inline const SettingKey PruneOldBackups{QStringLiteral("自动删除七天前备份"), On};
inline const SettingKey KeepThreeBackups{QStringLiteral("确保至少留3个备份文件"), On};
inline const SettingKey LastBackupDate{QStringLiteral("上次备份日期"), QString()};
inline const SettingKey NotepadState{QStringLiteral("私密记事本位置"), QString()};
inline const SettingKey MobileWindowPanel{QStringLiteral("手机记账窗口位置"), Off};
// The household's own mobile entry service on this computer: on or off (it starts with the
// program when on), and the port it listens at, kept so that the phones' bookmarks stay valid.
inline const SettingKey PhoneServiceOn{QStringLiteral("手机扫码记账"), Off};
inline const SettingKey PhoneServicePort{QStringLiteral("手机扫码记账端口"), QStringLiteral("8765")};
// A household service on a home server: its address and its household key.
inline const SettingKey MobileServiceAddress{QStringLiteral("手机记账服务地址"), QString()};
inline const SettingKey MobileServiceKey{QStringLiteral("手机记账服务密钥"), QString()};

} // namespace Keys
