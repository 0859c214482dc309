#pragma once

#include "net/VersionInfo.h"
#include "ui/online/UpdaterLauncher.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;
class QThread;
class QWidget;
struct LedgerApp;
struct UpdateHandOff;

// The update check: once per run the version file is fetched on a worker thread; its notice is
// shown in the main window's header, and a newer version is offered (or, for a version that
// must upgrade, handed to the updater without asking). The menu item "检测升级" and a click on
// an update notice compare again with what was fetched at start, and say what they found: the
// newest version, a newer one that is offered, or a newer one that can only be had by hand.
//
// When the updater has been started, updaterStarted() is emitted: the main window then hides
// and arms its exit timer, so that the program ends and the updater can replace it.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    UpdateCheck(const LedgerApp &app, QWidget *window, QLabel *noticeLabel, QObject *parent = nullptr);
    ~UpdateCheck() override;

    // Starts the fetch on a worker thread of its own; the answer is handled on this object's
    // thread. Once per run: later calls do nothing.
    void runAtStartup();
    void checkFromMenu();
    // Ends the check for good (the program is closing): a fetch still under way is abandoned
    // and its answer ignored.
    void stop();

    const VersionInfo &versionInfo() const { return m_info; }
    // The updater program that is carried (tests give a stand-in).
    void setUpdaterProgram(const QString &path) { m_launcher = UpdaterLauncher(path); }

signals:
    // The version file fetched at start has been handled (notice shown, update offered).
    void versionInfoReceived();
    void updaterStarted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the updater was started.
    bool offerUpdate(const VersionInfo &info, const QString &runningVersion, bool manual, bool forced);
    void onNoticeClicked();
    void onVersionInfo(const VersionInfo &info);
    void showNotice();
    void restoreWindow();
    // The answer to a check the user asked for, titled "检测结果".
    void tellResult(const QString &text);
    // A newer version whose download cannot be checked: where to get it by hand.
    static QString notInstallableMessage(const QString &latestVersion);
    bool startUpdater(const VersionInfo &info);
    UpdateHandOff handOffFor(const VersionInfo &info) const;

    const LedgerApp &m_app;
    QPointer<QWidget> m_window;
    QPointer<QLabel> m_noticeLabel;
    VersionInfo m_info;
    UpdaterLauncher m_launcher;
    std::unique_ptr<QThread> m_worker;
    bool m_stopped = false;
};
