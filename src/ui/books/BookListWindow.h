#pragma once

#include <QDialog>

class BookDatabase;
class QAbstractButton;
class QTreeWidget;
struct BookHeader;

// "请选择帐本": the books of the book directory with their names and whether they have an
// access password. From here the user switches the program to another book and creates, edits
// and deletes books; the window asks and shows, the current book and its shelf do the work.
class BookListWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 561;
    static constexpr int DesignHeight = 262;

    enum Column { NameColumn, FileNameColumn, StatusColumn, PathColumn };

    explicit BookListWindow(BookDatabase &book, QWidget *parent = nullptr);

private:
    // Lists the books again and selects the current one.
    void fill();
    void onOpen();
    void onEdit();
    void onNew();
    void onDelete();

    void createPicture();
    void createList();
    void createButtons();
    void onSelectionChanged();
    QString selectedPath() const;
    // Asks for the book's password when it has one.
    bool passwordAllows(const QString &path, const BookHeader &header, QString *typed = nullptr);

    BookDatabase &m_book;

    QTreeWidget *m_list = nullptr;
    QAbstractButton *m_newButton = nullptr;
    QAbstractButton *m_editButton = nullptr;
    QAbstractButton *m_deleteButton = nullptr;
    QAbstractButton *m_openButton = nullptr;
    QAbstractButton *m_cancelButton = nullptr;
};
