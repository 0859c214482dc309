#pragma once

#include <QDialog>

#include <optional>

class BookShelf;
class QLabel;
class QLineEdit;
struct BookChange;

// "新建账本" / "编辑账本": asks for the name, file name and access password of a new book, or
// for a new name and password of an existing one, and has the shelf make or change the book.
class NewBookWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 499;
    static constexpr int DesignHeight = 291;

    enum class Mode { Create, Edit };

    // In mode Edit, path is the book to edit.
    NewBookWindow(BookShelf &shelf, Mode mode, const QString &path, QWidget *parent = nullptr);

private:
    // The window is accepted when a book was created or edited; otherwise it says why.
    void onOk();

    void createBanner();
    void createRows();
    void createButtons();
    QLineEdit *addRow(int top, const QString &caption, const QString &hint, bool required);
    void proposeNewBook();
    void loadBook();
    // The password to store: nothing when the box still holds the stand-in for the stored one.
    std::optional<QString> passwordToStore() const;
    void showProblem(const BookChange &change);
    QString modeText() const;

    BookShelf &m_shelf;
    Mode m_mode;
    QString m_path;

    QLabel *m_bannerLabel = nullptr;
    QLineEdit *m_nameBox = nullptr;
    QLineEdit *m_fileNameBox = nullptr;
    QLineEdit *m_passwordBox = nullptr;
};
