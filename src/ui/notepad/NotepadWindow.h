#pragma once

#include "store/NoteStore.h"

#include <QDialog>

class BookDatabase;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SingleWindows;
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

    // The menu item "私密记事本": brings the open window to the front, or opens it at once, or,
    // when the note has a password, asks for it shortly after, once the menu has closed. One
    // window at a time: a second window on the same note could save an old text over a newer one.
    static void open(LedgerApp &app, BookDatabase &book, SingleWindows &windows, QWidget *mainWindow);

    NotepadWindow(LedgerApp &app, BookDatabase &book, QWidget *parent = nullptr);
    ~NotepadWindow() override;

    // Escape closes the window the same way as its close box, with the save question.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Asks for the note's password and opens the window when it is right.
    static void askPassword(LedgerApp &app, BookDatabase &book, SingleWindows &windows);
    // The window on the current book's note, shown without asking; it deletes itself when closed.
    static NotepadWindow &openWindow(LedgerApp &app, BookDatabase &book, SingleWindows &windows);
    void onSetPassword();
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
