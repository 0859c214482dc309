#include "app/CommandLine.h"
#include "app/LedgerApp.h"
#include "app/QtTranslations.h"
#include "bill/BillImportCommand.h"
#include "store/BookDatabase.h"
#include "ui/common/Dialogs.h"
#include "ui/main/FirstPaintNotice.h"
#include "ui/main/MainWindow.h"
#include "ui/webview/WebEngineView.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

namespace {

bool desktopAvailable()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

int answer(const QString &text, std::FILE *stream, int status)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    return status;
}

int runBillImport(const CommandLine &commandLine)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return BillImportCommand(out, err).run(commandLine.billFile(), commandLine.dryRun());
}

// The import of a bill from the command line needs no window, and so no display.
int importBill(int argc, char *argv[], const CommandLine &commandLine)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvor-ledger"));
    return runBillImport(commandLine);
}

} // namespace

int main(int argc, char *argv[])
{
    // The command line is answered before anything needs a desktop, so that "--help" works in
    // any terminal.
    CommandLine commandLine;
    switch (commandLine.parse(CommandLine::argumentsOf(argc, argv))) {
    case CommandLine::Request::ShowHelp:
        return answer(commandLine.helpText(), stdout, 0);
    case CommandLine::Request::ShowVersion:
        return answer(commandLine.versionText(), stdout, 0);
    case CommandLine::Request::ImportBill:
        return importBill(argc, argv, commandLine);
    case CommandLine::Request::Refuse:
        // Qt takes its own options (such as -platform) when the application starts; without a
        // desktop it cannot start, so what is not understood is said now.
        if (!desktopAvailable())
            return answer(commandLine.errorText(), stderr, 1);
        break;
    case CommandLine::Request::Run:
        break;
    }

    // The embedded HTML view wants to share its drawing contexts; this must precede the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvor-ledger"));
    switch (commandLine.parse(QCoreApplication::arguments())) {
    case CommandLine::Request::Refuse:
        return answer(commandLine.errorText(), stderr, 1);
    case CommandLine::Request::ImportBill: // beside one of Qt's own options
        return runBillImport(commandLine);
    default:
        break;
    }
    // Lets the desktop match the windows to the installed menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("io.kelvor.Ledger"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's dialogs (printing, choosing files, message buttons) speak Chinese like the program.
    QtTranslations::install();
    Dialogs::installProblemReporter();

    WebEngineView::install();

    LedgerApp app;
    BookDatabase book(app);
    MainWindow window(app, book);
    window.start();
    FirstPaintNotice::watchIfAsked(&window);
    window.show();
    return QApplication::exec();
}
