/*
 * Supplies the desktop implementation of Shell, and lets instance return an installed replacement
 * in its place. The replacement pointer is not owned and stays in use until setInstance(nullptr).
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QProcess>

namespace {

class DesktopShell final : public Shell
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }

    bool openFile(const QString &path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

Shell *g_override = nullptr;

} // namespace

Shell &Shell::instance()
{
    static DesktopShell desktop;
    return g_override ? *g_override : desktop;
}

void Shell::setInstance(Shell *shell)
{
    g_override = shell;
}
