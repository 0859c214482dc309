#pragma once

#include <QDialog>

class BookDatabase;
class QLabel;
class QPushButton;
class QTreeWidget;

// The window "编辑常用名字": the book's people by use, where names are added and removed. The
// entry editor refills its person box when this window has gone.
class PeopleWindow : public QDialog
{
    Q_OBJECT
public:
    PeopleWindow(BookDatabase &book, QWidget *editor);

private:
    void fill();
    void onAdd();
    void onDelete();

    void createPicture();
    void createList();
    void createButtons();
    void updateDeleteButton();
    QString selectedName() const;

    BookDatabase &m_book;
    QLabel *m_picture = nullptr;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_exitButton = nullptr;
};
