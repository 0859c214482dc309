#pragma once

#include <QString>
#include <QStringList>

class BookDatabase;
class QTableView;
class QWidget;
struct LedgerApp;

// The main list, exactly as it shows now (whatever view or filter, the totals included), as a
// web page opened in the user's browser ("以网页形式显示") or as a text file opened in the
// desktop's text viewer ("以文本形式显示"). The cells are copied from the list; the book is
// not read again. Both files are replaced each time.
class ListExport
{
public:
    ListExport(const LedgerApp &app, BookDatabase &book, const QTableView &list);

    void showAsWebPage();
    void showAsText();

private:
    // "temp.htm" in the report directory.
    QString webPagePath() const;
    // "文本显示.txt" in the data directory.
    QString textPath() const;
    QStringList cellsOf(int row, bool withHidden) const;
    QWidget *dialogParent() const;

    const LedgerApp &m_app;
    BookDatabase &m_book;
    const QTableView &m_list;
};
