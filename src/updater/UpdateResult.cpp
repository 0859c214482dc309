/*
 * Turns an UpdateResult status into the Chinese text shown to the user, adding the system's detail
 * after a blank line where the status carries one.
 */
#include "UpdateResult.h"

namespace {

QString withDetail(const QString &text, const QString &detail)
{
    // An empty detail adds nothing; otherwise text "A" and detail "B" give "A", a blank line, then
    // "B".
    return detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail;
}

} // namespace

QString UpdateResult::userMessage() const
{
    switch (status) {
    case Status::Installed:
        // Installed and started gives empty text, which main takes as nothing to tell.
        return {};
    case Status::InstalledNotStarted:
        return withDetail(QStringLiteral("新版本已经安装,但没有能启动它,请手动启动软件。"), detail);
    case Status::NothingToInstall:
        return QStringLiteral("没有需要安装的新版本。");
    case Status::DownloadFailed:
        return withDetail(QStringLiteral("新版本下载失败,软件没有改变。"), detail);
    case Status::DigestMismatch:
        return QStringLiteral("下载的文件与升级信息公布的SHA-256校验值不符,为了安全没有安装,软件没有改变。");
    case Status::ProgramStillRunning:
        return QStringLiteral("软件没有退出,新版本没有安装。请关闭软件后重新检测升级。");
    case Status::SavedElsewhere:
        return withDetail(QStringLiteral("软件所在的文件夹不能写入,新版本没有安装。\n已下载并校验的新版本保存在:")
                              + savedCopy + QStringLiteral("\n请用安装软件时的方法(例如软件包管理器)升级。"),
                          detail);
    case Status::NotSaved:
        return withDetail(QStringLiteral("新版本既不能安装,也不能保存,软件没有改变。"), detail);
    }
    return {};
}
