/*
 * Opens, shows and saves the per-book private note. open reuses a window already tracked by
 * SingleWindows. It opens the window directly when no password is stored and otherwise defers
 * askPassword, which checks the typed password against the stored value before openWindow builds
 * the window. The window reads the note once through its NoteStore and keeps that text in
 * m_loadedText, against which closeEvent compares the edited text to decide whether to offer
 * saving. Password changes go through storePassword, which stores a hash, or an empty value for no
 * password.
 */
#include "NotepadWindow.h"

#include "app/Clock.h"
#include "app/DateTexts.h"
#include "app/LedgerApp.h"
#include "store/BookDatabase.h"
#include "store/PasswordHash.h"
#include "ui/common/AnchorLayout.h"
#include "ui/common/Dialogs.h"
#include "ui/common/PasswordQuestion.h"
#include "ui/common/Pictures.h"
#include "ui/common/SingleWindows.h"
#include "ui/common/WindowState.h"

#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int Margin = 14;
constexpr int TextHeight = 336;
// The buttons start 20 pixels below the text box: 14 + 336 + 20 = 370.
constexpr int ButtonTop = Margin + TextHeight + 20;
constexpr int ButtonHeight = 30;

// The text box gives back line breaks as "\n" whatever the stored text used.
QString withPlainLineBreaks(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

void NotepadWindow::open(LedgerApp &app, BookDatabase &book, SingleWindows &windows, QWidget *mainWindow)
{
    if (NotepadWindow *open = windows.find<NotepadWindow>()) {
        SingleWindows::bringToFront(*open);
        return;
    }
    if (NoteStore(book).storedPassword().isEmpty()) {
        openWindow(app, book, windows);
        return;
    }
    // The main window is the timer's context, so the question is dropped if that window is gone
    // before it fires.
    QTimer::singleShot(10, mainWindow, [&app, &book, &windows] { askPassword(app, book, windows); });
}

void NotepadWindow::askPassword(LedgerApp &app, BookDatabase &book, SingleWindows &windows)
{
    NoteStore store(book);
    QString stored;
    QString typed;
    const PasswordQuestion question(QStringLiteral("记事本已被加密,请输入密码"), QStringLiteral("对不起,密码错误"),
                                    QStringLiteral("提示"));
    const bool accepted = question.ask(
        nullptr,
        [&](const QString &answer) {
            // The stored value is read again on every attempt, so stored ends up holding the value
            // that matched.
            stored = store.storedPassword();
            return PasswordHash::matches(stored, answer);
        },
        &typed);
    if (!accepted)
        return;
    // A stored value that matched but is not a hash is replaced by the hash of the typed password,
    // so later checks compare against a hash.
    if (!PasswordHash::isHash(stored))
        store.writePassword(PasswordHash::hash(typed));
    openWindow(app, book, windows);
}

NotepadWindow &NotepadWindow::openWindow(LedgerApp &app, BookDatabase &book, SingleWindows &windows)
{
    return windows.show<NotepadWindow>([&app, &book] {
        auto *window = new NotepadWindow(app, book);
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
}

NotepadWindow::NotepadWindow(LedgerApp &app, BookDatabase &book, QWidget *parent)
    : QDialog(parent, Qt::Window), m_app(app), m_store(book)
{
    setObjectName(QStringLiteral("notepadWindow"));
    setWindowTitle(QStringLiteral("私密记事本"));
    setWindowIcon(Pictures::appIcon());
    resize(DesignWidth, DesignHeight);
    createControls();
    attachAnchors();
    // The note belongs to its book: when another book becomes current the window closes, with
    // the offer to save into its own book.
    connect(&book, &BookDatabase::bookChanged, this, &QWidget::close);
    // Line breaks are normalised before the text is kept, so a stored "a\r\nb" and the box's
    // "a\nb" compare equal in closeEvent and an untouched note is not seen as changed.
    m_loadedText = withPlainLineBreaks(readNote());
    m_textBox->setPlainText(m_loadedText);
    restoreWindowState();
}

NotepadWindow::~NotepadWindow()
{
    // Written on every destruction; restoreWindowState reads the same key when the next window
    // opens.
    m_app.settings().write(Keys::NotepadState, QString::number(WindowState::numberOf(this)));
}

void NotepadWindow::createControls()
{
    m_textBox = new QPlainTextEdit(this);
    m_textBox->setObjectName(QStringLiteral("noteText"));
    m_textBox->setGeometry(Margin, Margin, DesignWidth - 2 * Margin, TextHeight);

    m_modifiedLabel = new QLabel(this);
    m_modifiedLabel->setObjectName(QStringLiteral("modifiedLabel"));
    m_modifiedLabel->setGeometry(Margin, ButtonTop + 5, 320, 20);
    m_modifiedLabel->hide();

    m_closeButton = new QPushButton(QStringLiteral("关闭(&E)"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setGeometry(DesignWidth - Margin - 90, ButtonTop, 90, ButtonHeight);
    m_passwordButton = new QPushButton(QStringLiteral("设置密码(&P)"), this);
    m_passwordButton->setObjectName(QStringLiteral("passwordButton"));
    // Right-aligned beside the close button: the close button sits at x = 626 − 14 − 90 = 522, and
    // this one 10 pixels to its left at 522 − 10 − 110 = 402.
    m_passwordButton->setGeometry(DesignWidth - Margin - 90 - 10 - 110, ButtonTop, 110, ButtonHeight);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_passwordButton, &QPushButton::clicked, this, &NotepadWindow::onSetPassword);
}

void NotepadWindow::attachAnchors()
{
    AnchorLayout::attach(m_textBox, AnchorLayout::AllSides);
    AnchorLayout::attach(m_passwordButton, AnchorLayout::RightBottom);
    AnchorLayout::attach(m_closeButton, AnchorLayout::RightBottom);
    AnchorLayout::attach(m_modifiedLabel, AnchorLayout::LeftBottom);
}

void NotepadWindow::restoreWindowState()
{
    WindowState::apply(this, WindowState::stored(this, m_app.settings(), Keys::NotepadState));
}

QString NotepadWindow::readNote()
{
    const NoteStore::Note note = m_store.read();
    // Before the first save the time is empty and the label stays hidden.
    if (!note.modifyTime.isEmpty()) {
        m_modifiedLabel->setText(QStringLiteral("上次修改时间 ") + note.modifyTime);
        m_modifiedLabel->show();
    }
    return note.text;
}

void NotepadWindow::reject()
{
    close();
}

void NotepadWindow::closeEvent(QCloseEvent *event)
{
    // Compared with what this window loaded: a note saved meanwhile by another copy of the
    // program is not overwritten by a window that was left unchanged.
    // When the program is told to end, nobody can be asked: what was typed is saved, never lost.
    const QString typed = m_textBox->toPlainText();
    if (typed != m_loadedText
        && (Dialogs::isDeferring()
            || Dialogs::confirm(this, QStringLiteral("内容已被改变,是否保存?"), QStringLiteral("询问"),
                                Dialogs::Icon::Information))) {
        if (!m_store.writeNote(typed, entryDateText(Clock::current()))) {
            // The engine has said why; the text stays here to be saved again.
            event->ignore();
            return;
        }
        // Taking the saved text as loaded means a later close sees no change and does not ask
        // again.
        m_loadedText = typed;
    }
    event->accept();
}

void NotepadWindow::onSetPassword()
{
    // Read again each time, so the choice between setting and changing follows what is stored now.
    const QString stored = m_store.storedPassword();
    if (stored.isEmpty())
        setNewPassword();
    else
        changePassword(stored);
}

void NotepadWindow::setNewPassword()
{
    const QString password = Dialogs::askLine(this, QStringLiteral("请输入新密码"), true);
    // An empty answer sets nothing.
    if (password.isEmpty())
        return;
    if (storePassword(password))
        Dialogs::notice(this, QStringLiteral("密码设置成功,请牢记"));
}

void NotepadWindow::changePassword(const QString &stored)
{
    const QString old = Dialogs::askLine(this, QStringLiteral("请输入旧密码"), true);
    if (old.isEmpty())
        return;
    // The old password must match the stored value before a new one is asked for.
    if (!PasswordHash::matches(stored, old)) {
        Dialogs::notice(this, QStringLiteral("旧密码错误"));
        return;
    }
    const QString password = Dialogs::askLine(this, QStringLiteral("请输入新密码,留空为清空密码"), true);
    // An empty new password clears the stored value, since storePassword writes an empty string
    // for it.
    if (storePassword(password))
        Dialogs::notice(
            this, password.isEmpty() ? QStringLiteral("密码已被成功清空") : QStringLiteral("新密码设置成功,请牢记"));
}

bool NotepadWindow::storePassword(const QString &password)
{
    // Empty stays empty, meaning no password; any other text is stored only as its
    // PasswordHash::hash.
    return m_store.writePassword(password.isEmpty() ? QString() : PasswordHash::hash(password));
}
