#pragma once

#include "store/EntryRow.h"

#include <QDialog>
#include <QPointer>

class BookDatabase;
class KeypadWindow;
class PeopleWindow;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class TagMenu;
class TagPickerWindow;
struct LedgerApp;

// The window in which an entry is added or changed: kind, amount, date, note and person. One
// editor serves the whole program; opening it while it is open only brings it to the front.
// Not modal: the main window stays usable beside it.
class EntryEditor : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Add, Modify };

    static constexpr int DesignWidth = 484;
    static constexpr int DesignHeight = 305;

    EntryEditor(LedgerApp &app, BookDatabase &book);
    ~EntryEditor() override;

    void openForAdd();
    // entryNumber: 我的编号 of the row to change.
    void openForModify(qint64 entryNumber);

signals:
    // Entries were written: the main list and the overview must be read again.
    void entriesChanged();

public slots:
    // Every way of closing the window ends here.
    void done(int result) override;

private:
    void onOk();
    void onCancel();
    // The pick windows, opened as their buttons do; clickX is the screen position of the click.
    void openKeypad(int clickX);
    void openPeopleWindow();
    void openTagPicker();

    EntryKind kind() const;
    void createKindRow();
    void createAmountRow();
    void createDateRow();
    void createNoteRow();
    void createPersonRow();
    void createButtons();
    QLabel *addFieldLabel(const QString &text, const QString &objectName, int top, bool required, QWidget *control);
    QToolButton *addFlatButton(const QString &objectName, const QString &picture, const QString &caption, int top);

    void open(Mode mode, qint64 entryNumber);
    void prepareForm();
    void fillPeople();
    void loadEntry();
    void showKind(EntryKind kind);
    void onKindClicked();
    void setNote(const QString &note);
    void setAmountFromKeypad(const QString &amount);
    void closePickWindows();

    bool keepsOpenAfterAdd() const;
    void readyForNextEntry();

    LedgerApp &m_app;
    BookDatabase &m_book;
    Mode m_mode = Mode::Add;
    qint64 m_entryNumber = 0;
    // Set when an entry was added while the window stayed open; the list is refreshed on closing.
    bool m_added = false;

    QRadioButton *m_expenseButton = nullptr;
    QRadioButton *m_incomeButton = nullptr;
    QLabel *m_amountLabel = nullptr;
    QLabel *m_dateLabel = nullptr;
    QLabel *m_noteLabel = nullptr;
    QLabel *m_personLabel = nullptr;
    QLineEdit *m_amountBox = nullptr;
    QDateTimeEdit *m_datePicker = nullptr;
    QPlainTextEdit *m_noteBox = nullptr;
    QComboBox *m_personBox = nullptr;
    QToolButton *m_keypadButton = nullptr;
    QToolButton *m_tagButton = nullptr;
    QToolButton *m_peopleButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QTimer *m_pickerTimer = nullptr;
    TagMenu *m_tagMenu = nullptr;

    QPointer<KeypadWindow> m_keypad;
    QPointer<PeopleWindow> m_peopleWindow;
    QPointer<TagPickerWindow> m_tagPicker;
};
