/*
 * Drives NotepadWindow through Qt Test against a temporary book. The tests check when it opens,
 * how its password is asked, changed and stored, when closing offers to save, and what it
 * remembers between openings. Every test builds TempHome, ScriptedDialogs and TestBook, then
 * queues each dialog answer on ScriptedDialogs before the action that shows that dialog; shown(),
 * last() and unexpected() then tell which dialogs came up. The helpers find the window among the
 * visible top-level widgets and its parts by object name. They read or write the home_texts table
 * with SQL, so the note, its save time and the password can be set or checked behind the window's
 * back.
 */
#include "BookDump.h"
#include "FixedClock.h"
#include "NamedChild.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"
#include "app/Settings.h"
#include "store/BookTemplate.h"
#include "store/PasswordHash.h"
#include "ui/common/SingleWindows.h"
#include "ui/notepad/NotepadWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using Kind = ScriptedDialogs::Shown::Kind;

// The FixedClock time of the saving tests; a saved note's ModifyTime and the window's label both
// show it to the second.
const QDateTime Saved(QDate(2012, 5, 8), QTime(21, 30, 5));

// Only visible windows count, so a notepad that has been closed but not yet deleted is not found.
QList<NotepadWindow *> openNotepads()
{
    QList<NotepadWindow *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *notepad = qobject_cast<NotepadWindow *>(widget); notepad && notepad->isVisible())
            found.append(notepad);
    return found;
}

// Closes the window like its close box and lets it go away.
void closeAndDestroy(NotepadWindow *window)
{
    // The QPointer turns null once the window is destroyed, which proves that closing also deletes
    // the window.
    QPointer<NotepadWindow> guard(window);
    window->close();
    // close() only posts the deletion; flushing DeferredDelete events runs it now, with no event
    // loop needed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
}

// The statement has no where clause, so every row of home_texts gets the value; the column name is
// spliced into the SQL while the value is bound.
void setColumn(TestBook &book, const QString &column, const QString &value)
{
    QVERIFY(book.book().connection().execute(QStringLiteral("update home_texts set ") + column + QStringLiteral("=?"),
                                             {value}));
}

// Reads the first row of home_texts as text; a null column comes back as an empty string.
QString column(TestBook &book, const QString &name)
{
    return book.scalar(QStringLiteral("select ") + name + QStringLiteral(" from home_texts")).toString();
}

QPushButton *passwordButton(NotepadWindow *window)
{
    // Also fails the test when the button carries another caption, but still returns the button so
    // the caller can go on.
    QPushButton *button = namedChild<QPushButton>(window, QStringLiteral("passwordButton"));
    if (button && button->text() != QStringLiteral("设置密码(&P)"))
        QTest::qFail(qPrintable(QStringLiteral("the password button reads ") + button->text()), __FILE__, __LINE__);
    return button;
}

QPlainTextEdit *textBox(NotepadWindow *window)
{
    return namedChild<QPlainTextEdit>(window, QStringLiteral("noteText"));
}

QLabel *modifiedLabel(NotepadWindow *window)
{
    return namedChild<QLabel>(window, QStringLiteral("modifiedLabel"));
}

// Opens the notepad of a book without a password as the menu item does, and returns it.
NotepadWindow *openNotepad(TestBook &book, SingleWindows &windows)
{
    // The main window exists only for the call; the notepad must not become its child, since this
    // widget is gone when the function returns.
    QWidget mainWindow;
    NotepadWindow::open(book.app(), book.book(), windows, &mainWindow);
    const QList<NotepadWindow *> open = openNotepads();
    // Without a password the window has to be shown within the call itself, before any event is
    // processed.
    if (open.size() != 1)
        QTest::qFail("the notepad did not open at once", __FILE__, __LINE__);
    return open.value(0);
}

} // namespace

// Each slot builds its own home, book and scripted dialogs, so tests share only the application's
// top-level widgets.
class TestNotepad : public QObject
{
    Q_OBJECT
private slots:
    void opensAtOnceWithoutPassword();
    void passwordIsAskedOnceTheMenuHasClosed_data();
    void passwordIsAskedOnceTheMenuHasClosed();
    void closingAsksOnlyAfterAChange();
    void refusedSaveKeepsTheWindowAndTheText();
    void noteSavedByAnotherCopyIsNotOverwritten();
    void settingChangingAndClearingThePassword();
    void windowStateIsRemembered();
    void aSwitchedBookClosesTheWindowAndKeepsItsOwnNote();
};

void TestNotepad::opensAtOnceWithoutPassword()
{
    TempHome home;
    ScriptedDialogs dialogs;
    TestBook book(home.dataDir());
    SingleWindows windows;
    QWidget mainWindow;
    NotepadWindow::open(book.app(), book.book(), windows, &mainWindow);

    // The window must be open straight after open() returns, with no password question.
    QCOMPARE(openNotepads().size(), 1);
    NotepadWindow *window = openNotepads().first();
    QCOMPARE(window->windowTitle(), QStringLiteral("私密记事本"));
    QVERIFY(textBox(window)->toPlainText().isEmpty());
    QVERIFY(modifiedLabel(window)->isHidden());
    // Neither modal nor owned by the main window it was opened from, so it lives on its own.
    QVERIFY(!window->isModal());
    QVERIFY(!window->parentWidget());
    // The text box starts at 598 by 336; growing the window by 100 by 60 must grow it to 698 by
    // 396, one for one on both axes.
    QCOMPARE(textBox(window)->size(), QSize(598, 336));

    // The text follows all four edges; the buttons keep to the bottom-right corner.
    QPushButton *button = passwordButton(window);
    // The gap from the button's bottom-right corner to the window's bottom-right corner, which
    // must be the same after the resize.
    const QPoint fromCorner = QPoint(window->width(), window->height()) - button->geometry().bottomRight();
    window->resize(window->width() + 100, window->height() + 60);
    QCOMPARE(textBox(window)->size(), QSize(698, 396));
    QCOMPARE(QPoint(window->width(), window->height()) - button->geometry().bottomRight(), fromCorner);
    QVERIFY(dialogs.shown().isEmpty());
    closeAndDestroy(window);
    QVERIFY(dialogs.shown().isEmpty());
}

// Rows give the stored Mypass value, the typed answer (no value means the question was cancelled),
// whether the notepad opens and whether a wrong-password notice follows. Letter case is ignored, a
// clear-text password is still accepted, and an empty answer is refused without any notice.
void TestNotepad::passwordIsAskedOnceTheMenuHasClosed_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("complaint");
    const QString hashed = PasswordHash::hash(QStringLiteral("abc"));
    QTest::newRow("right, other case") << hashed << std::optional<QString>(QStringLiteral("ABC")) << true << false;
    QTest::newRow("clear text of an older book")
        << QStringLiteral("abc") << std::optional<QString>(QStringLiteral("aBc")) << true << false;
    QTest::newRow("wrong") << hashed << std::optional<QString>(QStringLiteral("abd")) << false << true;
    QTest::newRow("empty") << hashed << std::optional<QString>(QString()) << false << false;
    QTest::newRow("cancelled") << hashed << std::optional<QString>() << false << false;
}

void TestNotepad::passwordIsAskedOnceTheMenuHasClosed()
{
    QFETCH(QString, stored);
    QFETCH(std::optional<QString>, answer);
    QFETCH(bool, opens);
    QFETCH(bool, complaint);
    TempHome home;
    ScriptedDialogs dialogs;
    TestBook book(home.dataDir());
    SingleWindows windows;
    setColumn(book, QStringLiteral("Mypass"), stored);
    // The question is answered first; a complaint needs a second, OK answer for its notice.
    answer ? dialogs.answerText(*answer) : dialogs.cancelText();
    if (complaint)
        dialogs.answerOk();
    QWidget mainWindow;
    NotepadWindow::open(book.app(), book.book(), windows, &mainWindow);

    // Nothing happens while the menu is still closing.
    QVERIFY(dialogs.shown().isEmpty());
    QVERIFY(openNotepads().isEmpty());
    // QTRY_COMPARE runs the event loop until the deferred question, and for a wrong answer its
    // notice, have come up.
    QTRY_COMPARE(dialogs.shown().size(), complaint ? 2 : 1);
    const auto &question = dialogs.shown().first();
    QCOMPARE(question.kind, Kind::Question);
    QCOMPARE(question.title, QStringLiteral("记事本已被加密,请输入密码"));
    QCOMPARE(question.text, QString());
    QVERIFY(question.masked);
    if (complaint) {
        QCOMPARE(dialogs.last().title, QStringLiteral("提示"));
        QCOMPARE(dialogs.last().text, QStringLiteral("对不起,密码错误"));
        QCOMPARE(dialogs.last().icon, Dialogs::Icon::Information);
    }
    QCOMPARE(openNotepads().size(), opens ? 1 : 0);
    // An accepted password is stored again as a hash of its lower-case form: typing ABC, or
    // opening a book that holds the clear text abc, leaves a hash that matches abc.
    const QString after = column(book, QStringLiteral("Mypass"));
    if (opens) {
        QVERIFY(PasswordHash::isHash(after));
        QVERIFY(PasswordHash::matches(after, QStringLiteral("abc")));
    } else {
        // A refused or cancelled answer leaves the stored value as it was, clear text included.
        QCOMPARE(after, stored);
    }
}

// Five rounds on one book: open and close untouched, change and answer No, change and answer Yes,
// reopen, and load a note with Windows line breaks; only the Yes round writes the note and the
// clock's time.
void TestNotepad::closingAsksOnlyAfterAChange()
{
    TempHome home;
    ScriptedDialogs dialogs;
    FixedClock clock(Saved);
    TestBook book(home.dataDir());
    SingleWindows windows;

    closeAndDestroy(openNotepad(book, windows));
    QVERIFY(dialogs.shown().isEmpty());
    // Closing without a change writes nothing, not even the save time.
    QVERIFY(column(book, QStringLiteral("ModifyTime")).isEmpty());

    NotepadWindow *window = openNotepad(book, windows);
    textBox(window)->setPlainText(QStringLiteral("不存"));
    dialogs.answerNo();
    closeAndDestroy(window);
    QCOMPARE(dialogs.shown().size(), 1);
    // Answering No still closes the window, and the book's note stays empty.
    QVERIFY(column(book, QStringLiteral("MyTexts")).isEmpty());

    window = openNotepad(book, windows);
    textBox(window)->setPlainText(QStringLiteral("存折密码在抽屉里\n第二行"));
    dialogs.answerYes();
    closeAndDestroy(window);
    QCOMPARE(dialogs.shown().size(), 2);
    QCOMPARE(dialogs.last().title, QStringLiteral("询问"));
    QCOMPARE(dialogs.last().text, QStringLiteral("内容已被改变,是否保存?"));
    QCOMPARE(dialogs.last().icon, Dialogs::Icon::Information);
    QCOMPARE(dialogs.last().buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(column(book, QStringLiteral("MyTexts")), QStringLiteral("存折密码在抽屉里\n第二行"));
    // The save time is the clock's time as year/month/day and hour:minute:second, each part
    // zero-padded.
    QCOMPARE(column(book, QStringLiteral("ModifyTime")), QStringLiteral("2012/05/08 21:30:05"));

    window = openNotepad(book, windows);
    QCOMPARE(textBox(window)->toPlainText(), QStringLiteral("存折密码在抽屉里\n第二行"));
    QVERIFY(modifiedLabel(window)->isVisible());
    // The label shows the saved time after a fixed prefix; with no save time it stays hidden, as
    // the first test shows.
    QCOMPARE(modifiedLabel(window)->text(), QStringLiteral("上次修改时间 2012/05/08 21:30:05"));
    closeAndDestroy(window);

    // A note written with Windows line breaks is no change either.
    setColumn(book, QStringLiteral("MyTexts"), QStringLiteral("一\r\n二"));
    // QPlainTextEdit hands its text back with plain line feeds, yet closing asks nothing, so the
    // window compares the loaded note in that same form.
    closeAndDestroy(openNotepad(book, windows));
    QCOMPARE(dialogs.shown().size(), 2);
    QCOMPARE(dialogs.unexpected(), 0);
}

// A trigger that aborts every update of home_texts makes the save fail; the window must stay open
// with the typed text, and the second dialog names the book's path.
void TestNotepad::refusedSaveKeepsTheWindowAndTheText()
{
    TempHome home;
    ScriptedDialogs dialogs;
    FixedClock clock(Saved);
    TestBook book(home.dataDir());
    SingleWindows windows;
    QVERIFY(book.book().connection().execute(
        QStringLiteral("create trigger refuse before update on home_texts begin select raise(abort, 'locked'); end")));

    NotepadWindow *window = openNotepad(book, windows);
    textBox(window)->setPlainText(QStringLiteral("银行卡号"));
    dialogs.answerYes();
    dialogs.answerOk();
    // Plain close() instead of closeAndDestroy, because the window has to outlive it.
    window->close();
    // Flushing deferred deletes shows that the refused close posted no deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window->isVisible());
    QCOMPARE(textBox(window)->toPlainText(), QStringLiteral("银行卡号"));
    QCOMPARE(dialogs.shown().size(), 2);
    QVERIFY(dialogs.last().text.contains(book.path()));

    // Once the book takes writes again, closing saves the text.
    QVERIFY(book.book().connection().execute(QStringLiteral("drop trigger refuse")));
    QCoreApplication::processEvents();
    dialogs.answerYes();
    closeAndDestroy(window);
    QCOMPARE(column(book, QStringLiteral("MyTexts")), QStringLiteral("银行卡号"));
    QCOMPARE(dialogs.unexpected(), 0);
}

// Another copy of the program writes the note while this window is open with an untouched text;
// closing must neither ask nor write, so the other copy's note stays.
void TestNotepad::noteSavedByAnotherCopyIsNotOverwritten()
{
    TempHome home;
    ScriptedDialogs dialogs;
    FixedClock clock(Saved);
    TestBook book(home.dataDir());
    SingleWindows windows;

    NotepadWindow *window = openNotepad(book, windows);
    setColumn(book, QStringLiteral("MyTexts"), QStringLiteral("另一个窗口写的"));
    closeAndDestroy(window);
    QVERIFY(dialogs.shown().isEmpty());
    QCOMPARE(column(book, QStringLiteral("MyTexts")), QStringLiteral("另一个窗口写的"));
}

// Six clicks on the password button of one open window, each with its answers queued; every step
// checks the questions' titles in order, the optional notice and what Mypass holds afterwards.
void TestNotepad::settingChangingAndClearingThePassword()
{
    TempHome home;
    ScriptedDialogs dialogs;
    TestBook book(home.dataDir());
    SingleWindows windows;
    NotepadWindow *window = openNotepad(book, windows);
    QPushButton *button = passwordButton(window);
    const auto stored = [&book] { return column(book, QStringLiteral("Mypass")); };

    // answers holds one entry per question, with no value meaning the question was cancelled.
    const struct Step
    {
        QList<std::optional<QString>> answers;
        QStringList titles; // of the questions, in order
        QString notice; // empty: none
    } steps[] = {
        {{QString()}, {QStringLiteral("请输入新密码")}, QString()},
        {{QStringLiteral("Secret")}, {QStringLiteral("请输入新密码")}, QStringLiteral("密码设置成功,请牢记")},
        {{QString()}, {QStringLiteral("请输入旧密码")}, QString()},
        {{QStringLiteral("wrong")}, {QStringLiteral("请输入旧密码")}, QStringLiteral("旧密码错误")},
        {{QStringLiteral("SECRET"), QStringLiteral("Other")},
         {QStringLiteral("请输入旧密码"), QStringLiteral("请输入新密码,留空为清空密码")},
         QStringLiteral("新密码设置成功,请牢记")},
        {{QStringLiteral("other"), std::nullopt},
         {QStringLiteral("请输入旧密码"), QStringLiteral("请输入新密码,留空为清空密码")},
         QStringLiteral("密码已被成功清空")},
    };
    // What Mypass must match after each step, by index; empty means no password is stored. An
    // empty new password sets nothing, and the old password is checked without letter case. A
    // wrong old password leaves the value as it was, and cancelling the new-password question
    // after a right old one clears it.
    const QString expectedAfter[] = {QString(),
                                     QStringLiteral("secret"),
                                     QStringLiteral("secret"),
                                     QStringLiteral("secret"),
                                     QStringLiteral("other"),
                                     QString()};
    for (int i = 0; i < int(std::size(steps)); ++i) {
        const Step &step = steps[i];
        // Clearing the record keeps shown() to this step's dialogs, so the counts and last() refer
        // to it alone.
        dialogs.clear();
        for (const auto &answer : step.answers)
            answer ? dialogs.answerText(*answer) : dialogs.cancelText();
        if (!step.notice.isEmpty())
            dialogs.answerOk();
        button->click();
        const auto &shown = dialogs.shown();
        // One dialog per question, plus one when a notice is expected.
        QCOMPARE(shown.size(), step.titles.size() + (step.notice.isEmpty() ? 0 : 1));
        for (int q = 0; q < step.titles.size(); ++q) {
            QCOMPARE(shown.at(q).kind, Kind::Question);
            QCOMPARE(shown.at(q).title, step.titles.at(q));
            QVERIFY(shown.at(q).masked);
        }
        if (!step.notice.isEmpty()) {
            QCOMPARE(dialogs.last().title, QStringLiteral("提示"));
            QCOMPARE(dialogs.last().text, step.notice);
            QCOMPARE(dialogs.last().icon, Dialogs::Icon::Information);
        }
        if (expectedAfter[i].isEmpty()) {
            // The step number is printed with a failure.
            QVERIFY2(stored().isEmpty(), qPrintable(QString::number(i)));
        } else {
            QVERIFY(PasswordHash::isHash(stored()));
            QVERIFY2(PasswordHash::matches(stored(), expectedAfter[i]), qPrintable(QString::number(i)));
        }
        QCOMPARE(dialogs.unexpected(), 0);
    }
    closeAndDestroy(window);
}

// Closing writes the window state under one setting, which the next opening reads back: 3 after a
// maximised window, 0 after a normal one.
void TestNotepad::windowStateIsRemembered()
{
    TempHome home;
    ScriptedDialogs dialogs;
    TestBook book(home.dataDir());
    SingleWindows windows;
    NotepadWindow *window = openNotepad(book, windows);
    QVERIFY(!window->isMaximized());
    window->showMaximized();
    closeAndDestroy(window);
    QCOMPARE(book.app().settings().read(QStringLiteral("私密记事本位置")), QStringLiteral("3"));

    window = openNotepad(book, windows);
    QVERIFY(window->isMaximized());
    window->showNormal();
    closeAndDestroy(window);
    QCOMPARE(book.app().settings().read(QStringLiteral("私密记事本位置")), QStringLiteral("0"));
}

// The program switches books while the notepad is open with a changed text; the save offered on
// the way out must land in the book the window was opened for.
void TestNotepad::aSwitchedBookClosesTheWindowAndKeepsItsOwnNote()
{
    TempHome home;
    ScriptedDialogs dialogs;
    // Named a.mdb so the test can switch back to it by path.
    TestBook book(home.dataDir(), QStringLiteral("a.mdb"));
    SingleWindows windows;
    const QString other = home.bookDir() + QStringLiteral("b.mdb");
    // A second book, b.mdb, is written from the template into the books folder.
    QVERIFY(BookTemplate::writeTo(other));
    NotepadWindow *window = openNotepad(book, windows);

    // The program switches to another book while the notepad holds a changed text: the window
    // closes with the offer to save, into its own book.
    QPointer<NotepadWindow> guard(window);
    textBox(window)->setPlainText(QStringLiteral("甲的记事"));
    dialogs.answerYes();
    // The switch closes the notepad, whose save offer is answered Yes, and schedules its deletion.
    QVERIFY(book.book().switchTo(other, QString(), QString(), {}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
    QCOMPARE(dialogs.shown().size(), 1);

    QVERIFY(column(book, QStringLiteral("MyTexts")).isEmpty()); // book b, now the current one
    // Switching back to a.mdb shows that the note was written there.
    QVERIFY(book.book().switchTo(home.bookDir() + QStringLiteral("a.mdb"), QString(), QString(), {}));
    QCOMPARE(column(book, QStringLiteral("MyTexts")), QStringLiteral("甲的记事"));
}

QTEST_MAIN(TestNotepad)
#include "TestNotepad.moc"
