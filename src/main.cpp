#include "app/QtTranslations.h"
#include "cli/CommandLine.h"
#include "session/Session.h"
#include "ui/common/Dialogs.h"
#include "ui/main/FirstPaintNotice.h"
#include "ui/main/MainWindow.h"
#include "ui/webview/WebEngineView.h"

#include <QApplication>
#include <QTextStream>

namespace {

bool desktopAvailable()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

int runCommandLine(const CommandLine &commandLine)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return commandLine.run(out, err);
}

// The options that work without a window need no display either.
int runCommand(int argc, char *argv[], const CommandLine &commandLine)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(CommandLine::ProgramName);
    return runCommandLine(commandLine);
}

} // namespace

int main(int argc, char *argv[])
{
    // The command line is answered before anything needs a desktop, so that "--help" works in
    // any terminal.
    CommandLine commandLine;
    switch (commandLine.parse(CommandLine::argumentsOf(argc, argv))) {
    case CommandLine::Request::Answer:
        return runCommandLine(commandLine);
    case CommandLine::Request::Command:
        return runCommand(argc, argv, commandLine);
    case CommandLine::Request::Refuse:
        // Qt takes its own options (such as -platform) when the application starts; without a
        // desktop it cannot start, so what is not understood is said now.
        if (!desktopAvailable())
            return runCommandLine(commandLine);
        break;
    case CommandLine::Request::Window:
        // Qt would end with its own words, in English.
        if (!desktopAvailable()) {
            QTextStream(stderr) << CommandLine::noDesktopText();
            return 1;
        }
        break;
    }

    // The embedded HTML view wants to share its drawing contexts; this must precede the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(CommandLine::ProgramName);
    // What is left once Qt has taken its own options.
    if (commandLine.parse(QCoreApplication::arguments()) != CommandLine::Request::Window)
        return runCommandLine(commandLine);
    // Lets the desktop match the windows to the installed menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("io.kelvor.Ledger"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's dialogs (printing, choosing files, message buttons) speak Chinese like the program.
    QtTranslations::install();
    Dialogs::installProblemReporter();

    WebEngineView::install();

    Session session;
    session.start();
    MainWindow window(session);
    window.start();
    FirstPaintNotice::watchIfAsked(&window);
    window.show();
    return QApplication::exec();
}
