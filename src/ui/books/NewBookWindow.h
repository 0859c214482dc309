#pragma once

#include <QDialog>

#include <optional>

class BookPeek;
class QLabel;
class QLineEdit;
struct LedgerApp;

// "新建账本" / "编辑账本": creates a book file from the empty template under a chosen name, or
// changes the display name and access password of an existing book. Book files are written
// through the book list's own connection, never through the current book's.
class NewBookWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 499;
    static constexpr int DesignHeight = 291;

    enum class Mode { Create, Edit };

    // In mode Edit, path is the book to edit.
    NewBookWindow(LedgerApp &app, BookPeek &peek, Mode mode, const QString &path, QWidget *parent = nullptr);

private:
    // Checks and writes; the window is accepted when a book was created or edited.
    void onOk();

    void createBanner();
    void createRows();
    void createButtons();
    QLineEdit *addRow(int top, const QString &caption, const QString &hint, bool required);
    void proposeNewBook();
    void loadBook();
    // The password to store: nothing when the box still holds the stand-in for the stored one.
    std::optional<QString> passwordToStore() const;
    bool createBookFile(QString *path);
    QString modeText() const;

    LedgerApp &m_app;
    BookPeek &m_peek;
    Mode m_mode;
    QString m_path;

    QLabel *m_bannerLabel = nullptr;
    QLineEdit *m_nameBox = nullptr;
    QLineEdit *m_fileNameBox = nullptr;
    QLineEdit *m_passwordBox = nullptr;
};
