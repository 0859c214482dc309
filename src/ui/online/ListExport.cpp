/*
 * Copies the cells of a table view into a web page or a text file and opens the result. Both
 * export methods first check access to the book through BookAccess and hold a wait cursor for the
 * whole copy. They then collect headers and cell texts from the view's model and hand the bytes to
 * writeExport. The file is opened only when writeExport succeeds.
 */
#include "ListExport.h"

#include "app/LedgerApp.h"
#include "platform/SafeFileWriter.h"
#include "app/Shell.h"
#include "report/ListPage.h"
#include "report/ListText.h"
#include "report/PageFile.h"
#include "ui/common/BookAccess.h"
#include "ui/common/Dialogs.h"
#include "ui/online/OpenInBrowser.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

namespace {

// A long list takes a moment to copy; the pointer says so.
class WaitCursor
{
public:
    // Restored by the destructor, so every return path of an export, early ones included, gives
    // the normal pointer back; copying is deleted so the override is never restored twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Writes the file, or tells the user why it could not be written. An old copy is not shown as
// if it were the list of now.
bool writeExport(QWidget *parent, const QString &path, const QByteArray &bytes, SafeFileWriter::Sync sync,
                 const QString &what)
{
    QString message;
    // The target directory is created, with any parent directories not yet there, before the
    // write.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        Dialogs::notice(parent, what + QStringLiteral("没有保存: 无法建立目录 ") + QFileInfo(path).absolutePath());
        return false;
    }
    if (SafeFileWriter::writeFile(path, bytes, sync, &message, what))
        return true;
    Dialogs::notice(parent, message);
    return false;
}

} // namespace

ListExport::ListExport(const LedgerApp &app, BookDatabase &book, const QTableView &list)
    : m_app(app), m_book(book), m_list(list)
{ }

QString ListExport::webPagePath() const
{
    // The file name is appended directly to reportDir, with no separator added here, unlike
    // textPath.
    return m_app.reportDir() + QStringLiteral("temp.htm");
}

QString ListExport::textPath() const
{
    return m_app.dataDir + QStringLiteral("/文本显示.txt");
}

QWidget *ListExport::dialogParent() const
{
    return m_list.window();
}

QStringList ListExport::cellsOf(int row, bool withHidden) const
{
    const QAbstractItemModel *model = m_list.model();
    QStringList cells;
    // Cells follow the model's column order, not any reordering of the header; withHidden decides
    // whether hidden columns are skipped.
    for (int column = 0; column < model->columnCount(); ++column) {
        if (withHidden || !m_list.isColumnHidden(column))
            cells.append(model->index(row, column).data(Qt::DisplayRole).toString());
    }
    return cells;
}

void ListExport::showAsWebPage()
{
    if (!BookAccess::check(dialogParent(), m_book))
        return;
    const WaitCursor waiting;
    const QAbstractItemModel *model = m_list.model();
    QList<ListPage::Column> columns;
    for (int column = 0; column < model->columnCount(); ++column) {
        // A hidden column is in the page too, with width 0.
        const int width = m_list.isColumnHidden(column) ? 0 : m_list.columnWidth(column);
        columns.append({model->headerData(column, Qt::Horizontal).toString(), width});
    }
    ListPage page(LedgerApp::Title, columns);
    for (int row = 0; row < model->rowCount(); ++row)
        page.addRow(cellsOf(row, true));

    const QString path = webPagePath();
    if (writeExport(dialogParent(), path, PageFile::bytesOf(page.html()), SafeFileWriter::Sync::None,
                    QStringLiteral("网页形式的列表")))
        openInBrowser(path);
}

void ListExport::showAsText()
{
    if (!BookAccess::check(dialogParent(), m_book))
        return;
    const WaitCursor waiting;
    const QAbstractItemModel *model = m_list.model();
    QStringList titles;
    for (int column = 0; column < model->columnCount(); ++column) {
        // The hidden entry numbers are for the program, not for reading.
        if (!m_list.isColumnHidden(column))
            titles.append(model->headerData(column, Qt::Horizontal).toString());
    }
    ListText text(titles);
    for (int row = 0; row < model->rowCount(); ++row)
        text.addRow(cellsOf(row, false));

    const QString path = textPath();
    // The text file is synced to disk before it is opened; the web page is not.
    if (writeExport(dialogParent(), path, text.bytes(), SafeFileWriter::Sync::ToDisk, QStringLiteral("文本形式的列表")))
        Shell::instance().openFile(path);
}
