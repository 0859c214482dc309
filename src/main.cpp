#include "app/LedgerApp.h"
#include "app/QtTranslations.h"
#include "store/BookDatabase.h"
#include "ui/common/Dialogs.h"
#include "ui/main/MainWindow.h"
#include "ui/webview/WebEngineView.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The embedded HTML view wants to share its drawing contexts; this must precede the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvor-ledger"));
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
    window.show();
    return QApplication::exec();
}
