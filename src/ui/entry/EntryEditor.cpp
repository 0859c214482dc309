/*
 * A dialog that adds a new entry to the open book or modifies an existing one. open() resets the
 * form through prepareForm, and through loadEntry in modify mode, unless the editor is already
 * showing. The keypad, people list, tag menu and tag picker windows only write into its fields.
 * onOk checks the amount and hands the typed entry to EntryWriter; in add mode with the keep-open
 * setting the form clears for the next entry and m_added remembers the save. Every way of closing
 * ends in done(), which closes the helpers and reports added entries once through entriesChanged.
 */
#include "EntryEditor.h"

#include "app/AmountReader.h"
#include "app/Clock.h"
#include "app/DateTexts.h"
#include "app/LedgerApp.h"
#include "app/TextHelpers.h"
#include "store/BookDatabase.h"
#include "store/EntryWriter.h"
#include "store/UsageCounters.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Pictures.h"
#include "ui/entry/KeypadWindow.h"
#include "ui/entry/PeopleWindow.h"
#include "ui/entry/TagMenu.h"
#include "ui/entry/TagPickerWindow.h"

#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <optional>
#include <utility>

namespace {
// Fixed pixel layout in three columns: the red required mark, the label, then the control. Flat
// buttons follow the control at ControlLeft + ControlWidth + 4 = 456.
constexpr int MarkLeft = 18;
constexpr int LabelLeft = 44;
constexpr int LabelWidth = 72;
constexpr int ControlLeft = 122;
constexpr int ControlWidth = 330;
constexpr int RowHeight = 24;
constexpr int FlatButtonSize = 22;

// Row tops in pixels. The note row is 69 high, so it ends at 189, before the person row at 200.
constexpr int KindTop = 16;
constexpr int AmountTop = 50;
constexpr int DateTop = 86;
constexpr int NoteTop = 120;
constexpr int NoteHeight = 69;
constexpr int PersonTop = 200;
constexpr int SeparatorTop = 240;
constexpr int ButtonTop = 254;

// Text colours of the amount box, chosen by showKind for the current kind.
const QColor ExpenseColour(0, 136, 255);
const QColor IncomeColour(255, 0, 0);

// The two characters that showKind puts at the front of every field label.
QString kindCaption(EntryKind kind)
{
    return kind == EntryKind::Expense ? QStringLiteral("支出") : QStringLiteral("收入");
}
} // namespace

// The dialog has no parent, so it is a top-level window; the app and the book are held by
// reference and must outlive it.
EntryEditor::EntryEditor(LedgerApp &app, BookDatabase &book) : QDialog(nullptr), m_app(app), m_book(book)
{
    setObjectName(QStringLiteral("entryEditor"));
    setWindowIcon(Pictures::appIcon());
    setWindowTitle(QStringLiteral("添加"));
    setFixedSize(DesignWidth, DesignHeight);

    // showKind is first reached through prepareForm, after every label it rewrites exists. Expense
    // is checked before the income button is connected, so building the rows fires no caption
    // change.
    createKindRow();
    createAmountRow();
    createDateRow();
    createNoteRow();
    createPersonRow();
    createButtons();

    m_tagMenu = new TagMenu(m_book, this);
    connect(m_tagMenu, &TagMenu::noteChosen, this, &EntryEditor::setNote);

    // The picker opens only after the tag menu has closed.
    m_pickerTimer = new QTimer(this);
    m_pickerTimer->setObjectName(QStringLiteral("tagPickerTimer"));
    m_pickerTimer->setSingleShot(true);
    m_pickerTimer->setInterval(100);
    connect(m_pickerTimer, &QTimer::timeout, this, &EntryEditor::openTagPicker);
    // qOverload picks the no-argument start, so the 100 ms interval set above is used.
    connect(m_tagMenu, &TagMenu::moreTagsChosen, m_pickerTimer, qOverload<>(&QTimer::start));

    // An open editor belongs to the book it was opened on; it must not save into another one.
    connect(&m_book, &BookDatabase::bookChanged, this, [this] {
        // close() on a visible dialog rejects it, which reaches done(): the helper windows close,
        // and entries already added are still reported.
        if (isVisible())
            close();
    });
}

EntryEditor::~EntryEditor() = default;

void EntryEditor::createKindRow()
{
    addFieldLabel(QStringLiteral("操作类别"), QStringLiteral("kindLabel"), KindTop, true, nullptr);
    m_expenseButton = new QRadioButton(QStringLiteral("支出"), this);
    m_expenseButton->setObjectName(QStringLiteral("expenseButton"));
    m_expenseButton->setGeometry(ControlLeft, KindTop, 70, RowHeight);
    m_expenseButton->setChecked(true);
    m_incomeButton = new QRadioButton(QStringLiteral("收入"), this);
    m_incomeButton->setObjectName(QStringLiteral("incomeButton"));
    m_incomeButton->setGeometry(ControlLeft + 80, KindTop, 70, RowHeight);

    // Only income's toggled signal is watched. The two radio buttons share a parent and exclude
    // each other, so it fires on every switch in either direction.
    connect(m_incomeButton, &QRadioButton::toggled, this, [this] { showKind(kind()); });
    // clicked comes only from the user; focus goes back to the amount box after a kind is picked.
    connect(m_expenseButton, &QRadioButton::clicked, this, &EntryEditor::onKindClicked);
    connect(m_incomeButton, &QRadioButton::clicked, this, &EntryEditor::onKindClicked);
}

void EntryEditor::createAmountRow()
{
    m_amountBox = new QLineEdit(this);
    m_amountBox->setObjectName(QStringLiteral("amountBox"));
    QFont bold = m_amountBox->font();
    bold.setBold(true);
    m_amountBox->setFont(bold);
    m_amountBox->setGeometry(ControlLeft, AmountTop, ControlWidth, RowHeight);
    // The label is made after its box so that it can take the box as its buddy.
    m_amountLabel = addFieldLabel(QStringLiteral("支出金额"), QStringLiteral("amountLabel"), AmountTop, true,
                                  m_amountBox);
    // Enter moves on to the note. Because no button is the default, the dialog is not accepted.
    connect(m_amountBox, &QLineEdit::returnPressed, this, [this] { m_noteBox->setFocus(); });

    m_keypadButton = addFlatButton(QStringLiteral("keypadButton"), QStringLiteral("keypad.png"),
                                   QStringLiteral("数字键盘"), AmountTop);
    // The keypad is given the cursor's x position at the moment of the click.
    connect(m_keypadButton, &QToolButton::clicked, this, [this] { openKeypad(QCursor::pos().x()); });
}

void EntryEditor::createDateRow()
{
    m_datePicker = new QDateTimeEdit(this);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    // Only the date is shown; the time of day stays in the value and is saved with it.
    m_datePicker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_datePicker->setCalendarPopup(true);
    m_datePicker->setGeometry(ControlLeft, DateTop, 150, RowHeight);
    m_dateLabel = addFieldLabel(QStringLiteral("支出日期"), QStringLiteral("dateLabel"), DateTop, false, m_datePicker);
}

void EntryEditor::createNoteRow()
{
    m_noteBox = new QPlainTextEdit(this);
    m_noteBox->setObjectName(QStringLiteral("noteBox"));
    // Tab moves focus instead of typing a tab character into the note.
    m_noteBox->setTabChangesFocus(true);
    m_noteBox->setGeometry(ControlLeft, NoteTop, ControlWidth, NoteHeight);
    m_noteLabel = addFieldLabel(QStringLiteral("支出说明"), QStringLiteral("noteLabel"), NoteTop, false, m_noteBox);

    m_tagButton = addFlatButton(QStringLiteral("tagButton"), QStringLiteral("tags.png"), QStringLiteral("选择标签"),
                                NoteTop);
    // The menu gets the current kind and opens at the cursor.
    connect(m_tagButton, &QToolButton::clicked, this, [this] { m_tagMenu->show(kind(), QCursor::pos()); });
}

void EntryEditor::createPersonRow()
{
    m_personBox = new QComboBox(this);
    m_personBox->setObjectName(QStringLiteral("personBox"));
    m_personBox->setEditable(true);
    // Names join the list through the counters when an entry is saved, not by pressing Enter.
    m_personBox->setInsertPolicy(QComboBox::NoInsert);
    m_personBox->setGeometry(ControlLeft, PersonTop, 200, RowHeight);
    m_personLabel = addFieldLabel(QStringLiteral("支出人员"), QStringLiteral("personLabel"), PersonTop, false,
                                  m_personBox);

    m_peopleButton = addFlatButton(QStringLiteral("peopleButton"), QStringLiteral("people.png"),
                                   QStringLiteral("编辑常用名字"), PersonTop);
    // Moved next to the narrower 200-pixel box instead of the usual column: 122 + 200 + 4 = 326.
    m_peopleButton->move(ControlLeft + 200 + 4, PersonTop + 1);
    connect(m_peopleButton, &QToolButton::clicked, this, &EntryEditor::openPeopleWindow);
}

void EntryEditor::createButtons()
{
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(10, SeparatorTop, DesignWidth - 20, 2);

    // Neither button is the default: Enter in the amount box moves on instead of saving.
    m_okButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setAutoDefault(false);
    // OK starts at DesignWidth − 224 and Cancel at DesignWidth − 122, leaving 12 pixels between
    // them and 32 after Cancel.
    m_okButton->setGeometry(DesignWidth - 32 - 2 * 96, ButtonTop, 90, 30);
    connect(m_okButton, &QPushButton::clicked, this, &EntryEditor::onOk);

    m_cancelButton = new QPushButton(QStringLiteral("取消(&E)"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    m_cancelButton->setGeometry(DesignWidth - 32 - 90, ButtonTop, 90, 30);
    connect(m_cancelButton, &QPushButton::clicked, this, &EntryEditor::onCancel);
}

// Places a label at the given row, adding a red "(*)" mark left of it when the field is required.
// The control takes the label text as its accessible name. The label is returned so that showKind
// can rewrite it; the kind row passes no control.
QLabel *EntryEditor::addFieldLabel(const QString &text, const QString &objectName, int top, bool required,
                                   QWidget *control)
{
    if (required) {
        auto *mark = new QLabel(QStringLiteral("(*)"), this);
        QPalette red = mark->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        mark->setPalette(red);
        mark->setGeometry(MarkLeft, top, LabelLeft - MarkLeft, RowHeight);
    }
    auto *label = new QLabel(text, this);
    label->setObjectName(objectName);
    label->setGeometry(LabelLeft, top, LabelWidth, RowHeight);
    if (control) {
        label->setBuddy(control);
        control->setAccessibleName(text);
    }
    return label;
}

QToolButton *EntryEditor::addFlatButton(const QString &objectName, const QString &picture, const QString &caption,
                                        int top)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(Pictures::icon(picture));
    button->setToolTip(caption);
    button->setAccessibleName(caption);
    // Every flat button goes right of the 330-wide controls, one pixel below the row top.
    button->setGeometry(ControlLeft + ControlWidth + 4, top + 1, FlatButtonSize, FlatButtonSize);
    return button;
}

EntryKind EntryEditor::kind() const
{
    // Anything but a checked income button counts as expense.
    return m_incomeButton->isChecked() ? EntryKind::Income : EntryKind::Expense;
}

void EntryEditor::openForAdd()
{
    // In add mode the entry number is not used; 0 is passed.
    open(Mode::Add, 0);
}

void EntryEditor::openForModify(qint64 entryNumber)
{
    open(Mode::Modify, entryNumber);
}

void EntryEditor::open(Mode mode, qint64 entryNumber)
{
    // A second request while the window is open must not throw away what is being typed, nor
    // redirect the save to another entry: the open editor comes to the front as it is.
    if (isVisible()) {
        // A minimised editor is restored first; raising alone would leave it hidden.
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        return;
    }
    // Mode and entry number change only when the editor was closed, so a visible editor keeps
    // saving to its own entry.
    m_mode = mode;
    m_entryNumber = entryNumber;
    prepareForm();
    show();
    activateWindow();
}

void EntryEditor::prepareForm()
{
    // Reset so that only saves of this session are reported by done().
    m_added = false;
    m_pickerTimer->stop();
    // Every session starts as expense; in modify mode loadEntry then sets the stored kind.
    m_expenseButton->setChecked(true);
    showKind(EntryKind::Expense);
    m_amountBox->clear();
    m_noteBox->clear();
    // Must come before loadEntry: fillPeople selects the first name, and loadEntry then overwrites
    // the edit text with the entry's person.
    fillPeople();
    if (m_mode == Mode::Add) {
        setWindowTitle(QStringLiteral("添加记录"));
        // A new entry takes the present moment, time of day included.
        m_datePicker->setDateTime(Clock::current());
    } else {
        setWindowTitle(QStringLiteral("修改记录"));
        loadEntry();
    }
    m_amountBox->setFocus();
}

void EntryEditor::fillPeople()
{
    m_personBox->clear();
    // Empty names from the counters are skipped.
    for (const QString &name : UsageCounters(m_book).peopleByUse()) {
        if (!name.isEmpty())
            m_personBox->addItem(name);
    }
    // Selecting index 0 puts the first listed name into the edit field as the default person.
    m_personBox->setCurrentIndex(0);
}

void EntryEditor::loadEntry()
{
    // When the book cannot be opened, the form stays as prepareForm reset it.
    if (!m_book.ensureOpen())
        return;
    // An entry deleted meanwhile reads as an empty row: the window stays as it is.
    const std::optional<EntryRow> row = m_book.queries().entry(m_entryNumber);
    if (!row || row->number == 0)
        return;
    m_personBox->setEditText(row->person);
    // An entry counts as an expense when its expense amount is non-zero, otherwise as income. For
    // example, expense 0 and income 12.5 loads as income showing 12.5.
    const bool expense = isNonZeroAmount(row->expense);
    const EntryKind kind = expense ? EntryKind::Expense : EntryKind::Income;
    (expense ? m_expenseButton : m_incomeButton)->setChecked(true);
    showKind(kind);
    m_amountBox->setText(amountText(expense ? row->expense : row->income));
    m_noteBox->setPlainText(row->note);
    m_datePicker->setDateTime(parseMoment(row->dateText));
}

void EntryEditor::showKind(EntryKind kind)
{
    const QString caption = kindCaption(kind);
    const std::pair<QLabel *, QWidget *> fields[] = {
        {m_amountLabel, m_amountBox},
        {m_dateLabel, m_datePicker},
        {m_noteLabel, m_noteBox},
        {m_personLabel, m_personBox},
    };
    for (const auto &[label, control] : fields) {
        // Each label keeps everything after its first two characters, so "支出金额" becomes "收入金额" for
        // income; the control's accessible name follows the new text.
        label->setText(caption + label->text().mid(2));
        control->setAccessibleName(label->text());
    }
    QPalette palette = m_amountBox->palette();
    palette.setColor(QPalette::Text, kind == EntryKind::Expense ? ExpenseColour : IncomeColour);
    m_amountBox->setPalette(palette);
}

void EntryEditor::onKindClicked()
{
    m_amountBox->setFocus();
}

void EntryEditor::setNote(const QString &note)
{
    // Replaces the whole note; it does not append.
    m_noteBox->setPlainText(note);
}

void EntryEditor::setAmountFromKeypad(const QString &amount)
{
    m_amountBox->setText(amount);
    // The keypad window had the focus, so the editor is activated again before focus moves to the
    // note.
    activateWindow();
    m_noteBox->setFocus();
}

void EntryEditor::onOk()
{
    // An empty amount, a text of no amount form and an amount out of range are refused alike:
    // the message says which, and everything typed stays for the user to mend.
    const AmountReader::Reading amount = AmountReader::read(m_amountBox->text());
    // No amount means a refusal; its text says why, and the amount box gets the focus back.
    if (!amount.amount) {
        Dialogs::notice(this, amount.refusal);
        m_amountBox->setFocus();
        return;
    }
    const QString note = normaliseNote(m_noteBox->toPlainText());
    // The normalised note is written back, so the box shows exactly what is saved.
    m_noteBox->setPlainText(note);
    const EntryKind kind = this->kind();
    const QDateTime when = m_datePicker->dateTime();
    const QString person = personOrUnknown(m_personBox->currentText());

    // The entry and its counters are stored together or not at all. On a failure the engine has
    // told the user why, and the window keeps everything typed so that it can be saved again.
    const TypedEntry entry{kind, *amount.amount, when, note, person};
    EntryWriter writer(m_book);
    // add succeeds when it returns a positive number; modify reports success as a bool.
    const bool saved = m_mode == Mode::Add ? writer.add(entry) > 0 : writer.modify(m_entryNumber, entry);
    if (!saved)
        return;

    // Only adds can keep the window open; a modify always closes it.
    if (m_mode == Mode::Add && keepsOpenAfterAdd()) {
        readyForNextEntry();
        return;
    }
    // Cleared before accept, so done() does not report this save a second time; it is reported
    // once, just after the window closes.
    m_added = false;
    accept();
    emit entriesChanged();
}

bool EntryEditor::keepsOpenAfterAdd() const
{
    // Read at every save, so a change of the setting counts from the next save.
    return m_app.settings().readFlag(Keys::KeepEditorOpen);
}

void EntryEditor::readyForNextEntry()
{
    // Kind, date and person stay as they are for the next entry; only the amount and the note are
    // cleared.
    m_amountBox->clear();
    m_noteBox->clear();
    // Remembers that entries were saved while the window stayed open; done() reports them when it
    // closes.
    m_added = true;
    setWindowTitle(QStringLiteral("添加成功!"));
    m_amountBox->setFocus();
}

void EntryEditor::onCancel()
{
    // Leads to done() like every other way of closing.
    reject();
}

void EntryEditor::done(int result)
{
    // The helper windows close first, so none is left writing into a closed editor.
    closePickWindows();
    // Read and cleared together. For example, three adds with the keep-open setting followed by
    // Cancel give one entriesChanged.
    const bool added = std::exchange(m_added, false);
    QDialog::done(result);
    if (added)
        emit entriesChanged();
}

void EntryEditor::closePickWindows()
{
    // Stops a pending picker, so it cannot open after the editor has closed.
    m_pickerTimer->stop();
    if (m_keypad)
        m_keypad->close();
    if (m_peopleWindow)
        m_peopleWindow->close();
    if (m_tagPicker)
        m_tagPicker->close();
}

void EntryEditor::openKeypad(int clickX)
{
    // A visible keypad is brought forward instead of opening a second one.
    if (m_keypad && m_keypad->isVisible()) {
        m_keypad->raise();
        m_keypad->activateWindow();
        return;
    }
    // The new keypad starts from the amount text typed so far.
    m_keypad = new KeypadWindow(this, clickX, m_amountBox->text());
    connect(m_keypad, &KeypadWindow::amountChosen, this, &EntryEditor::setAmountFromKeypad);
    m_keypad->show();
}

void EntryEditor::openPeopleWindow()
{
    if (m_peopleWindow && m_peopleWindow->isVisible()) {
        m_peopleWindow->raise();
        m_peopleWindow->activateWindow();
        return;
    }
    // fillPeople clears the box and selects the first name, so a person typed before the window
    // opened is replaced when it goes.
    m_peopleWindow = new PeopleWindow(m_book, this);
    // Runs once the window has gone, so the names it changed are read afresh.
    connect(m_peopleWindow, &QObject::destroyed, this, &EntryEditor::fillPeople, Qt::QueuedConnection);
    m_peopleWindow->show();
}

void EntryEditor::openTagPicker()
{
    // Also stops the timer when the picker is opened by a direct call rather than by the timeout.
    m_pickerTimer->stop();
    // A visible picker is raised but not activated.
    if (m_tagPicker && m_tagPicker->isVisible()) {
        m_tagPicker->raise();
        return;
    }
    // The picker offers the tags of the kind chosen at the moment it opens.
    m_tagPicker = new TagPickerWindow(kind(), this);
    connect(m_tagPicker, &TagPickerWindow::tagChosen, this, &EntryEditor::setNote);
    // Application modal: other windows take no input until the picker closes.
    m_tagPicker->setWindowModality(Qt::ApplicationModal);
    m_tagPicker->show();
}
