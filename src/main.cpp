#include "app/LedgerApp.h"
#include "bill/BillImportCommand.h"
#include "store/BookDatabase.h"
#include "ui/common/Dialogs.h"
#include "ui/main/MainWindow.h"
#include "ui/webview/WebEngineView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include <cstring>

namespace {

const char ImportBillOption[] = "--import-bill";

bool wantsBillImport(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], ImportBillOption, sizeof ImportBillOption - 1) == 0)
            return true;
    }
    return false;
}

// The import of a bill from the command line needs no window, and so no display.
int importBill(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvor-ledger"));
    QCommandLineParser parser;
    const QCommandLineOption bill(QStringLiteral("import-bill"), QStringLiteral("把支付宝或微信支付的账单导入当前账本"),
                                  QStringLiteral("FILE"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"), QStringLiteral("只列出将导入的记录，不保存"));
    parser.addOptions({bill, dryRun});
    parser.process(application);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return BillImportCommand(out, err).run(parser.value(bill), parser.isSet(dryRun));
}

} // namespace

int main(int argc, char *argv[])
{
    if (wantsBillImport(argc, argv))
        return importBill(argc, argv);

    // The embedded HTML view wants to share its drawing contexts; this must precede the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvor-ledger"));
    // Lets the desktop match the windows to the installed menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("io.kelvor.Ledger"));
    QApplication::setQuitOnLastWindowClosed(false);
    Dialogs::installProblemReporter();

    WebEngineView::install();

    LedgerApp app;
    BookDatabase book(app);
    MainWindow window(app, book);
    window.start();
    window.show();
    return QApplication::exec();
}
