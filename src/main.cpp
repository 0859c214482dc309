#include "app/LedgerApp.h"
#include "store/BookDatabase.h"
#include "ui/main/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvor-ledger"));
    QApplication::setQuitOnLastWindowClosed(false);

    LedgerApp app;
    BookDatabase book(app);
    MainWindow window(app, book);
    window.start();
    window.show();
    return QApplication::exec();
}
