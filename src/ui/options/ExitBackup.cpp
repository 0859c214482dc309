#include "ExitBackup.h"

#include "app/LedgerApp.h"
#include "store/BookDatabase.h"
#include "ui/common/WindowState.h"

#include <QDir>
#include <QWidget>

ExitBackup::ExitBackup(LedgerApp &app, BookDatabase &book)
    : m_app(app)
    , m_book(book)
{
}

void ExitBackup::run(QWidget *mainWindow)
{
    m_book.close();
    if (!m_app.htmlDir.isEmpty())
        QDir(m_app.htmlDir).removeRecursively();
    m_app.settings().write(Keys::WindowState, QString::number(WindowState::numberOf(mainWindow)));
    mainWindow->hide();
}
