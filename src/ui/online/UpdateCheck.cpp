#include "UpdateCheck.h"

#include "app/LedgerApp.h"
#include "net/ServiceAddresses.h"
#include "net/VersionFile.h"
#include "net/WebAddress.h"
#include "ui/common/Dialogs.h"
#include "ui/common/WindowState.h"
#include "ui/online/OpenInBrowser.h"
#include "updater/UpdateHandOff.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>

namespace {

constexpr int Normal = 0;
constexpr int Minimised = 2;

} // namespace

UpdateCheck::UpdateCheck(const LedgerApp &app, QWidget *window, QLabel *noticeLabel, QObject *parent)
    : QObject(parent), m_app(app), m_window(window), m_noticeLabel(noticeLabel)
{
    if (m_noticeLabel) {
        // The notice comes from the network: it is shown as text, never as markup.
        m_noticeLabel->setTextFormat(Qt::PlainText);
        m_noticeLabel->setCursor(Qt::PointingHandCursor);
        m_noticeLabel->installEventFilter(this);
    }
}

UpdateCheck::~UpdateCheck()
{
    stop();
}

void UpdateCheck::runAtStartup()
{
    if (m_worker || m_stopped)
        return;
    m_worker.reset(QThread::create([this] {
        const VersionInfo info = VersionFile::fetch();
        QMetaObject::invokeMethod(
            this, [this, info] { onVersionInfo(info); }, Qt::QueuedConnection);
    }));
    m_worker->setObjectName(QStringLiteral("update check"));
    m_worker->start();
}

void UpdateCheck::stop()
{
    m_stopped = true;
    if (!m_worker)
        return;
    // Ending the worker's event loops ends a request that is still waiting for its reply. The
    // request is repeated until the worker is gone, in case it had not begun to wait yet.
    while (!m_worker->wait(50))
        m_worker->quit();
}

void UpdateCheck::onVersionInfo(const VersionInfo &info)
{
    if (m_stopped)
        return;
    m_info = info;
    showNotice();
    const bool forced = m_info.forces(m_app.version);
    if (offerUpdate(m_info, m_app.version, false, forced))
        emit updaterStarted();
    emit versionInfoReceived();
}

void UpdateCheck::showNotice()
{
    if (m_info.notice.isEmpty() || !m_noticeLabel)
        return;
    m_noticeLabel->setText(m_info.notice);
    m_noticeLabel->setToolTip(m_info.notice);
    m_noticeLabel->show();
}

bool UpdateCheck::offerUpdate(const VersionInfo &info, const QString &runningVersion, bool manual, bool forced)
{
    if (!info.isNewerThan(runningVersion)) {
        if (manual)
            tellResult(QStringLiteral("您的版本是最新的!"));
        return false;
    }
    if (!info.canBeInstalled()) {
        // A newer version exists, but its download cannot be checked: saying that this version
        // is the newest would be false, and installing it unchecked is not done.
        if (manual)
            tellResult(notInstallableMessage(info.latestVersion));
        return false;
    }
    if (m_window)
        WindowState::apply(m_window, Minimised);
    if (!forced) {
        const QString question = QStringLiteral("网上最新的版本号为:V") + info.latestVersion
            + QStringLiteral("\r\n您正使用的版本号为:V") + runningVersion + QStringLiteral("\r\n\r\n是否更新?");
        // Asked as a window of its own: a box that belongs to the minimised window could be
        // minimised with it and never be seen.
        if (Dialogs::instance().message(nullptr, QStringLiteral("升级提示"), question, Dialogs::Icon::None,
                                        Dialogs::Buttons::YesNo)
            != Dialogs::Answer::Yes) {
            restoreWindow();
            return false;
        }
    }
    return startUpdater(info);
}

bool UpdateCheck::startUpdater(const VersionInfo &info)
{
    const UpdaterLauncher::Outcome outcome = m_launcher.start(handOffFor(info));
    if (outcome == UpdaterLauncher::Outcome::Started)
        return true;
    // Closing the program now would look like an update that never comes: it stays open.
    restoreWindow();
    if (outcome != UpdaterLauncher::Outcome::HandOffNotWritten) {
        Dialogs::notice(m_window,
                        QStringLiteral("升级程序无法启动,软件没有升级。请稍后重新检测升级,"
                                       "或者到软件主页下载新版本。"));
    }
    return false;
}

UpdateHandOff UpdateCheck::handOffFor(const VersionInfo &info) const
{
    UpdateHandOff handOff;
    handOff.windowTitle = m_app.title;
    handOff.programDir = QCoreApplication::applicationDirPath() + u'/';
    handOff.downloadUrl = info.downloadUrl;
    handOff.sha256 = info.downloadSha256;
    handOff.programFile = QCoreApplication::applicationFilePath();
    handOff.pid = QCoreApplication::applicationPid();
    return handOff;
}

void UpdateCheck::tellResult(const QString &text)
{
    Dialogs::instance().message(m_window, QStringLiteral("检测结果"), text, Dialogs::Icon::Information,
                                Dialogs::Buttons::Ok);
}

QString UpdateCheck::notInstallableMessage(const QString &latestVersion)
{
    return QStringLiteral("网上最新的版本号为:V") + latestVersion
        + QStringLiteral("\r\n这个版本无法自动升级,请到软件主页下载安装:\r\n")
        + ServiceAddresses::homePage().toDisplayString();
}

void UpdateCheck::restoreWindow()
{
    if (!m_window)
        return;
    WindowState::apply(m_window, Normal);
    // Minimising may have hidden the window into the tray.
    m_window->show();
    m_window->activateWindow();
}

void UpdateCheck::checkFromMenu()
{
    if (offerUpdate(m_info, m_app.version, true, false))
        emit updaterStarted();
}

void UpdateCheck::onNoticeClicked()
{
    if (m_info.noticeIsUpdate) {
        checkFromMenu();
        return;
    }
    const QUrl address = webAddressFromText(m_info.noticeUrl);
    if (!address.isEmpty())
        openInBrowser(address);
}

bool UpdateCheck::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the label is also watched while it is being destroyed, when it is no
    // longer a label that the pointer may be read as.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_noticeLabel
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        onNoticeClicked();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
