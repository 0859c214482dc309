#pragma once

#include "ui/notepad/NoteStore.h"

#include <QDialog>

class BookDatabase;
class QLabel;
class QPlainTextEdit;
class QPushButton;
struct LedgerApp;

// "私密记事本": the free-text note that every book carries, optionally behind a password of its
// own. The window reads the note once when it opens and offers to save when it is closed with
// a changed text.
class NotepadWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 626;
    static constexpr int DesignHeight = 429;

    // The menu item "私密记事本": opens the window at once, or, when the note has a password,
    // asks for it shortly after, once the menu has closed.
    static void open(LedgerApp &app, BookDatabase &book, QWidget *mainWindow);
    // Asks for the note's password and opens the window when it is right.
    static NotepadWindow *askPassword(LedgerApp &app, BookDatabase &book);
    // A new window on the current book's note, shown; it deletes itself when closed.
    static NotepadWindow *openWindow(LedgerApp &app, BookDatabase &book);

    NotepadWindow(LedgerApp &app, BookDatabase &book, QWidget *parent = nullptr);
    ~NotepadWindow() override;

    void onSetPassword();

    QPlainTextEdit *textBox() const { return m_textBox; }
    QLabel *modifiedLabel() const { return m_modifiedLabel; }

    // Escape closes the window the same way as its close box, with the save question.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void attachAnchors();
    void restoreWindowState();
    QString readNote();
    void setNewPassword();
    void changePassword(const QString &stored);
    bool storePassword(const QString &password);

    LedgerApp &m_app;
    NoteStore m_store;
    QString m_loadedText; // the note as this window loaded or last saved it

    QPlainTextEdit *m_textBox = nullptr;
    QLabel *m_modifiedLabel = nullptr;
    QPushButton *m_passwordButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
