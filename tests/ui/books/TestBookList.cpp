/*
 * Tests for the book list window and the new-or-edit book window. Each test starts the program in
 * a TempHome on its default home.mdb, adds books with makeBook and drives BookListWindow through
 * its buttons and rows. Switching, editing and deleting can ask for a password, confirm or report,
 * so the answers are queued in ScriptedDialogs in the order the code asks them. Modal
 * NewBookWindow steps are worked by onNextBookWindow from inside the modal loop, and results are
 * read back from the book files through BookPeek and from the settings file.
 */
#include "FileContents.h"
#include "FixedClock.h"
#include "NamedChild.h"
#include "ScriptedDialogs.h"
#include "StartedProgram.h"
#include "TempHome.h"
#include "app/LedgerApp.h"
#include "app/Settings.h"
#include "store/BookDatabase.h"
#include "store/BookPeek.h"
#include "store/BookTemplate.h"
#include "store/EntryWriter.h"
#include "store/PasswordHash.h"
#include "ui/books/BookListWindow.h"
#include "ui/books/NewBookWindow.h"
#include "ui/common/BookAccess.h"
#include "ui/entry/EntryEditor.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RecordListModel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

using Kind = ScriptedDialogs::Shown::Kind;

// One run of the program in the current temporary home, started on its current book.
void makeBook(const QString &path, const QString &name, const QString &stored = QString())
{
    // The book is made from the template and then given its header name and stored password; an
    // empty stored value means no password, and the value is written as given, so a plain text
    // makes an older-style book.
    QVERIFY(BookTemplate::writeTo(path));
    DbConnection connection;
    QVERIFY(connection.open(path));
    QVERIFY(connection.execute(QStringLiteral("update home_zbname set name=?, pass=?"), {name, stored}));
}

// Reads a book's name and stored password straight from its file, apart from the book the program
// has open.
BookHeader headerOf(const QString &path)
{
    BookPeek peek;
    return peek.peekBookHeader(path);
}

QTreeWidget *books(const BookListWindow &list)
{
    return namedChild<QTreeWidget>(&list, QStringLiteral("bookList"));
}

QTreeWidgetItem *rowOf(const BookListWindow &list, const QString &fileName)
{
    // The file name must match exactly, letter case included, in the file name column; the result
    // is null when no row matches.
    const auto found = books(list)->findItems(fileName, Qt::MatchExactly, BookListWindow::FileNameColumn);
    return found.isEmpty() ? nullptr : found.first();
}

QPushButton *button(const QWidget &window, const char *name)
{
    return namedChild<QPushButton>(&window, QLatin1String(name));
}

QLineEdit *box(const NewBookWindow *window, const char *name)
{
    return namedChild<QLineEdit>(window, QLatin1String(name));
}

// Selects the book's row and acts on it with the button of that name.
void clickOnBook(BookListWindow &list, const QString &fileName, const char *buttonName)
{
    // On failure QVERIFY returns only from this helper, but the test is already marked failed.
    QTreeWidgetItem *row = rowOf(list, fileName);
    QVERIFY2(row, qPrintable(fileName));
    books(list)->setCurrentItem(row);
    QVERIFY(button(list, buttonName)->isEnabled());
    button(list, buttonName)->click();
}

int entryCount(const MainWindow &window)
{
    const auto *list = namedChild<QTableView>(&window, QStringLiteral("recordList"));
    return qobject_cast<const RecordListModel *>(list->model())->entryCount();
}

// Works the book window that the next modal step opens, as soon as it shows.
void onNextBookWindow(std::function<void(NewBookWindow *)> step)
{
    // A zero-delay timer runs once the event loop turns, and that happens inside the modal exec
    // the caller's next click starts, so the step finds the window as the active modal widget.
    QTimer::singleShot(0, [step] {
        auto *window = qobject_cast<NewBookWindow *>(QApplication::activeModalWidget());
        // If no book window is the modal one, the failure is recorded and whatever modal widget is
        // open gets closed, so the test does not hang inside its exec.
        if (!window) {
            QTest::qFail("no book window was opened", __FILE__, __LINE__);
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        step(window);
    });
}

void typeInto(QLineEdit *box, const QString &text)
{
    // Selecting all and pressing Backspace empties the box by keystrokes before typing, so the
    // window sees the change as typed edits; with an empty text the box is simply left empty.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

class TestBookList : public QObject
{
    Q_OBJECT
private slots:
    void listsTheBooksAndSelectsTheCurrentOne();
    void switchesToAProtectedBookInAnyLetterCase();
    void refusedPasswordLeavesEverythingAsItWas_data();
    void refusedPasswordLeavesEverythingAsItWas();
    void switchingToAnOpenBookKeepsTheTypedPassword();

    void proposesTheNextFreeBookName();
    void newBookFileNames_data();
    void newBookFileNames();
    void refusesEmptyFieldsExistingFilesAndUnwritableNames();
    void doubleClickEditsAndKeepsAnUnchangedPassword();
    void editClearsOrReplacesThePassword();

    void refusesToDeleteTheBookInUse();
    void deletionNeedsBothConfirmationsAndThePassword_data();
    void deletionNeedsBothConfirmationsAndThePassword();
    void failedSwitchStaysOnTheCurrentBook();
    void failedDeletionIsReported();
    void switchThroughTheMainWindow();
    void newProtectedBook();
};

void TestBookList::listsTheBooksAndSelectsTheCurrentOne()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    makeBook(home.bookDir() + QStringLiteral("我的账目1.mdb"), QStringLiteral("私房钱"),
             PasswordHash::hash(QStringLiteral("x")));
    makeBook(home.bookDir() + QStringLiteral("旅行.MDB"), QStringLiteral("旅行"));
    // A book with an empty name is a case of its own; the count of three rows below shows it is
    // not listed.
    makeBook(home.bookDir() + QStringLiteral("无名.mdb"), QString());
    const QByteArray junk = QByteArray("no book at all ").repeated(300);
    QFile damaged(home.bookDir() + QStringLiteral("坏的.mdb"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(junk);
    damaged.close();
    BookTemplate::writeTo(home.bookDir() + QStringLiteral("备注.txt"));

    // One OK answers the engine's report on the damaged file, shown while the list is being built.
    dialogs.answerOk();
    BookListWindow list(run.book, &run.window);
    QCOMPARE(list.windowTitle(), QStringLiteral("请选择帐本"));
    // The three rows are home.mdb, the protected book and the .MDB file; the nameless book, the
    // damaged file and the .txt file are left out.
    QCOMPARE(books(list)->topLevelItemCount(), 3);
    const struct
    {
        QString file, name, status;
    } expected[] = {
        {QStringLiteral("home.mdb"), QStringLiteral("家庭主要帐目"), QStringLiteral("未加密")},
        {QStringLiteral("我的账目1.mdb"), QStringLiteral("私房钱"), QStringLiteral("已加密")},
        {QStringLiteral("旅行.MDB"), QStringLiteral("旅行"), QStringLiteral("未加密")},
    };
    for (const auto &book : expected) {
        QTreeWidgetItem *row = rowOf(list, book.file);
        QVERIFY2(row, qPrintable(book.file));
        QCOMPARE(row->text(BookListWindow::NameColumn), book.name);
        QCOMPARE(row->text(BookListWindow::StatusColumn), book.status);
        QCOMPARE(row->text(BookListWindow::PathColumn), home.bookDir() + book.file);
    }

    // The damaged file is reported in the engine's words, left out and left as it was.
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.last().icon, Dialogs::Icon::None);
    QVERIFY(dialogs.last().text.contains(QStringLiteral("not a database")));
    QCOMPARE(contentOf(damaged.fileName()), junk);

    // When the list opens, the row of the book in use is selected, which enables the three buttons
    // that act on a selection.
    QCOMPARE(books(list)->selectedItems(), QList<QTreeWidgetItem *>{rowOf(list, QStringLiteral("home.mdb"))});
    const struct
    {
        const char *name;
        QString text;
    } forTheSelection[] = {{"openButton", QStringLiteral("确定(&Y)")},
                           {"editButton", QStringLiteral("编辑(&M)")},
                           {"deleteButton", QStringLiteral("删除(&D)")}};
    for (const auto &selected : forTheSelection) {
        QCOMPARE(button(list, selected.name)->text(), selected.text);
        QVERIFY(button(list, selected.name)->isEnabled());
    }
    // Clearing the selection disables those three, while the new-book button stays enabled either
    // way.
    books(list)->clearSelection();
    for (const auto &selected : forTheSelection)
        QVERIFY(!button(list, selected.name)->isEnabled());
    QCOMPARE(button(list, "newButton")->text(), QStringLiteral("新建(&N)"));
    QVERIFY(button(list, "newButton")->isEnabled());
}

void TestBookList::switchesToAProtectedBookInAnyLetterCase()
{
    TempHome home;
    ScriptedDialogs dialogs;
    const QString target = home.bookDir() + QStringLiteral("我的账目1.mdb");
    {
        StartedProgram run;
        // An older book keeps its password in clear; it is hashed once it has been typed.
        makeBook(target, QStringLiteral("私房钱"), QStringLiteral("secret"));
        BookListWindow list(run.book, &run.window);
        QSignalSpy switched(&run.book, &BookDatabase::bookChanged);
        // The answer differs in letter case from the stored plain password and is still accepted,
        // because matching ignores letter case.
        dialogs.answerText(QStringLiteral("SeCRET"));
        clickOnBook(list, QStringLiteral("我的账目1.mdb"), "openButton");

        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.last().kind, Kind::Question);
        QCOMPARE(dialogs.last().title, QStringLiteral("请输入帐本[私房钱]的授权密码"));
        // The book's name is in the title, the text is empty, and the input is masked.
        QCOMPARE(dialogs.last().text, QString());
        QVERIFY(dialogs.last().masked);

        // The switch accepts the list and emits bookChanged once; the path, window title, entered
        // password, connection, name and settings key all move to the new book.
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QCOMPARE(switched.size(), 1);
        QCOMPARE(run.book.fileName(), QStringLiteral("我的账目1.mdb"));
        QCOMPARE(run.book.path(), target);
        QCOMPARE(run.window.windowTitle(),
                 QStringLiteral("棠溪舟家庭记账软件 v8.0 - ") + target + QStringLiteral(" - [私房钱]"));
        QCOMPARE(run.book.enteredPassword(), QStringLiteral("SeCRET"));
        QCOMPARE(run.book.connection().filePath(), target);
        QCOMPARE(run.book.name(), QStringLiteral("私房钱"));
        QCOMPARE(Settings(home.settingsFile(), LedgerApp::Title).read(QStringLiteral("数据库文件名")),
                 QStringLiteral("我的账目1.mdb"));
        // After the plain-text match, the header holds a hash that matches the same password.
        const QString stored = headerOf(target).password;
        QVERIFY(PasswordHash::isHash(stored));
        QVERIFY(PasswordHash::matches(stored, QStringLiteral("secret")));

        // The main window's list asks nothing more in this run.
        QVERIFY(BookAccess::check(&run.window, run.book));
        QCOMPARE(dialogs.shown().size(), 1);
    }

    // The next start opens the same book, which asks for its password again.
    dialogs.answerText(QStringLiteral("secret"));
    // The settings key written by the switch makes the next start open this book, and its password
    // question is the test's second dialog.
    StartedProgram next;
    QCOMPARE(next.book.path(), target);
    QVERIFY(next.window.windowTitle().endsWith(QStringLiteral(" - [私房钱]")));
    QCOMPARE(dialogs.shown().size(), 2);
    QCOMPARE(dialogs.unexpected(), 0);
}

void TestBookList::refusedPasswordLeavesEverythingAsItWas_data()
{
    // std::optional tells a cancelled question, with no value, apart from an empty answer.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<bool>("complaint");
    // Only a wrong answer that is not empty gets the complaint; empty and cancelled answers end
    // quietly.
    QTest::newRow("wrong") << std::optional<QString>(QStringLiteral("guess")) << true;
    QTest::newRow("empty") << std::optional<QString>(QString()) << false;
    QTest::newRow("cancelled") << std::optional<QString>() << false;
}

void TestBookList::refusedPasswordLeavesEverythingAsItWas()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(bool, complaint);
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    makeBook(home.bookDir() + QStringLiteral("b.mdb"), QStringLiteral("私房钱"),
             PasswordHash::hash(QStringLiteral("secret")));
    const QString before = run.book.path();
    BookListWindow list(run.book, &run.window);
    QSignalSpy switched(&run.book, &BookDatabase::bookChanged);
    if (answer)
        dialogs.answerText(*answer);
    else
        dialogs.cancelText();
    if (complaint)
        dialogs.answerOk();
    clickOnBook(list, QStringLiteral("b.mdb"), "openButton");

    QCOMPARE(dialogs.shown().size(), complaint ? 2 : 1);
    if (complaint) {
        QCOMPARE(dialogs.last().title, QStringLiteral("认证结果"));
        QCOMPARE(dialogs.last().text, QStringLiteral("对不起,授权密码错误"));
        QCOMPARE(dialogs.last().icon, Dialogs::Icon::Information);
    }
    // A refusal changes nothing: no bookChanged, the same path and connection, no entered
    // password, and no settings file, because nothing was written.
    QCOMPARE(switched.size(), 0);
    QCOMPARE(run.book.path(), before);
    QCOMPARE(run.book.connection().filePath(), before);
    QVERIFY(run.book.enteredPassword().isEmpty());
    QVERIFY(!QFile::exists(home.settingsFile()));
}

void TestBookList::switchingToAnOpenBookKeepsTheTypedPassword()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    // A password typed earlier stays when switching to a book without a password, and no question
    // is asked.
    run.book.setEnteredPassword(QStringLiteral("earlier"));
    makeBook(home.bookDir() + QStringLiteral("b.mdb"), QStringLiteral("公开"));
    BookListWindow list(run.book, &run.window);
    clickOnBook(list, QStringLiteral("b.mdb"), "openButton");
    QVERIFY(dialogs.shown().isEmpty());
    QCOMPARE(run.book.path(), home.bookDir() + QStringLiteral("b.mdb"));
    QCOMPARE(run.book.enteredPassword(), QStringLiteral("earlier"));
}

void TestBookList::proposesTheNextFreeBookName()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    makeBook(home.bookDir() + QStringLiteral("我的账目1.mdb"), QStringLiteral("一"));
    makeBook(home.bookDir() + QStringLiteral("我的账目2.mdb"), QStringLiteral("二"));
    // The proposal skips the numbers already used, 1 and 2, and offers 3; the book name defaults
    // to the file name without its extension.
    NewBookWindow window(run.book.shelf(), NewBookWindow::Mode::Create, QString());
    QCOMPARE(window.windowTitle(), QStringLiteral("新建账本"));
    QCOMPARE(box(&window, "fileNameBox")->text(), QStringLiteral("我的账目3.mdb"));
    QCOMPARE(box(&window, "nameBox")->text(), QStringLiteral("我的账目3"));
    QVERIFY(box(&window, "fileNameBox")->isEnabled());
    QCOMPARE(box(&window, "passwordBox")->echoMode(), QLineEdit::Password);
}

void TestBookList::newBookFileNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("created");
    QTest::addColumn<bool>("listed");
    // typed goes into the file name box, created is the file expected in the book folder, and
    // listed says whether the list shows it; a name with another extension is made as typed but is
    // not listed.
    QTest::newRow("no extension") << QStringLiteral("旅行") << QStringLiteral("旅行.mdb") << true;
    QTest::newRow("own extension") << QStringLiteral("旅行.dat") << QStringLiteral("旅行.dat") << false;
    QTest::newRow("proposed") << QStringLiteral("我的账目1.mdb") << QStringLiteral("我的账目1.mdb") << true;
    // Blanks around the typed name are trimmed before the file is made.
    QTest::newRow("blanks around") << QStringLiteral(" 旅行.mdb ") << QStringLiteral("旅行.mdb") << true;
}

void TestBookList::newBookFileNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, created);
    QFETCH(bool, listed);
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    BookListWindow list(run.book, &run.window);
    onNextBookWindow([typed](NewBookWindow *window) {
        box(window, "nameBox")->setText(QStringLiteral("出门"));
        box(window, "fileNameBox")->setText(typed);
        button(*window, "okButton")->click();
    });
    button(list, "newButton")->click();

    QVERIFY(dialogs.shown().isEmpty());
    const QString path = home.bookDir() + created;
    QVERIFY(QFile::exists(path));
    const BookHeader header = headerOf(path);
    QCOMPARE(header.name, QStringLiteral("出门"));
    QVERIFY(header.password.isEmpty());
    QCOMPARE(rowOf(list, created) != nullptr, listed);
    if (listed)
        QCOMPARE(rowOf(list, created)->text(BookListWindow::StatusColumn), QStringLiteral("未加密"));
    // Creating a book does not switch to it: the book in use stays home.mdb and no dialog appears.
    QCOMPARE(run.book.path(), home.bookDir() + QStringLiteral("home.mdb"));
}

void TestBookList::refusesEmptyFieldsExistingFilesAndUnwritableNames()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    const QString existing = home.bookDir() + QStringLiteral("旧账.mdb");
    makeBook(existing, QStringLiteral("旧账"), PasswordHash::hash(QStringLiteral("p")));
    const QByteArray before = contentOf(existing);
    const QStringList filesBefore = QDir(home.bookDir()).entryList(QDir::Files);

    // Each case gives a name, a file name and the expected title and text of the information
    // message. A file name without an extension is checked with .mdb added, so 旧账 runs into the
    // existing file; 90 characters is too long for a file name, and a name of blanks counts as
    // empty.
    const struct
    {
        QString name, fileName, title, text;
    } cases[] = {
        {QString(), QStringLiteral("x.mdb"), QStringLiteral("提示"), QStringLiteral("内容不可为空")},
        {QStringLiteral("x"), QString(), QStringLiteral("提示"), QStringLiteral("内容不可为空")},
        {QStringLiteral("x"), QStringLiteral("旧账"), QStringLiteral("请改个数据库名称"),
         existing + QStringLiteral("已经存在,")},
        {QStringLiteral("x"), QStringLiteral("旧账.mdb"), QStringLiteral("请改个数据库名称"),
         existing + QStringLiteral("已经存在,")},
        {QStringLiteral("x"), QString(90, u'账'), QStringLiteral("提示"), QStringLiteral("数据库名称太长,请改短一些")},
        // The header row takes 255 characters; the book is not made with a name it cannot hold.
        {QString(256, u'名'), QStringLiteral("长名.mdb"), QStringLiteral("提示"),
         QStringLiteral("账本名称太长,最多255个字")},
        {QStringLiteral("  "), QStringLiteral("x.mdb"), QStringLiteral("提示"), QStringLiteral("内容不可为空")},
        // The settings file could not remember this name, so the book would be lost at the next start.
        {QStringLiteral("x"), QStringLiteral("한글.mdb"), QStringLiteral("提示"), BookShelf::UnsavableNameMessage},
    };
    // Each case gets a new window and one queued OK, since each refusal shows one message and
    // leaves the window Rejected.
    for (const auto &entry : cases) {
        NewBookWindow window(run.book.shelf(), NewBookWindow::Mode::Create, QString());
        box(&window, "nameBox")->setText(entry.name);
        box(&window, "fileNameBox")->setText(entry.fileName);
        dialogs.answerOk();
        button(window, "okButton")->click();
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(dialogs.last().title, entry.title);
        QCOMPARE(dialogs.last().text, entry.text);
        QCOMPARE(dialogs.last().icon, Dialogs::Icon::Information);
    }

    // A name that leaves the book directory is refused before anything is written.
    for (const QString &typed :
         {QStringLiteral("../逃出.mdb"), QStringLiteral("../../逃出"), QStringLiteral("子目录/逃出.mdb"),
          QStringLiteral("..\\逃出.mdb"), QStringLiteral("..")}) {
        // The name box is left empty, yet the single message must mention "..", so the file name
        // is refused before the empty name is reported.
        NewBookWindow window(run.book.shelf(), NewBookWindow::Mode::Create, QString());
        box(&window, "fileNameBox")->setText(typed);
        dialogs.clear();
        dialogs.answerOk();
        button(window, "okButton")->click();
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("提示"));
        QVERIFY2(dialogs.last().text.contains(QStringLiteral("..")), qPrintable(dialogs.last().text));
    }
    // No file appeared where the dot-dot steps would lead or in the book folder, and the existing
    // book's bytes are unchanged.
    QVERIFY(!QFile::exists(home.dataDir() + QStringLiteral("/逃出.mdb")));
    QVERIFY(!QFile::exists(home.kelvorRoot() + QStringLiteral("逃出.mdb")));
    QCOMPARE(QDir(home.bookDir()).entryList(QDir::Files), filesBefore);
    QCOMPARE(contentOf(existing), before);
    QCOMPARE(dialogs.unexpected(), 0);
}

void TestBookList::doubleClickEditsAndKeepsAnUnchangedPassword()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    const QString path = home.bookDir() + QStringLiteral("b.mdb");
    const QString stored = PasswordHash::hash(QStringLiteral("secret"));
    makeBook(path, QStringLiteral("私房钱"), stored);
    BookListWindow list(run.book, &run.window);
    list.show();
    // The list has to be shown and exposed so the mouse events land on a real position in the
    // viewport.
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // Editing asks for the book's password first; SECRET matches the stored hash of secret, since
    // letter case is ignored.
    dialogs.answerText(QStringLiteral("SECRET"));
    bool sawEditor = false;
    onNextBookWindow([&sawEditor](NewBookWindow *window) {
        sawEditor = true;
        QCOMPARE(window->windowTitle(), QStringLiteral("编辑账本"));
        QCOMPARE(box(window, "nameBox")->text(), QStringLiteral("私房钱"));
        QCOMPARE(box(window, "fileNameBox")->text(), QStringLiteral("b.mdb"));
        // In edit mode the file name box is disabled, so the file cannot be renamed.
        QVERIFY(!box(window, "fileNameBox")->isEnabled());
        QVERIFY(!box(window, "passwordBox")->text().isEmpty()); // a stand-in, not the stored hash
        QVERIFY(box(window, "passwordBox")->text() != QStringLiteral("secret"));
        box(window, "nameBox")->setText(QStringLiteral("小金库"));
        button(*window, "okButton")->click();
    });
    QTreeWidgetItem *row = rowOf(list, QStringLiteral("b.mdb"));
    const QRect rect = books(list)->visualItemRect(row);
    // A double click reaches a view as a press followed by the double-click press.
    QTest::mouseClick(books(list)->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(books(list)->viewport(), Qt::LeftButton, {}, rect.center());

    QVERIFY(sawEditor);
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.last().title, QStringLiteral("请输入帐本[私房钱]的授权密码"));
    QVERIFY(dialogs.last().masked);
    // The name changed and the stored hash is still exactly the old value, because the filled-in
    // password box was left as it was.
    QCOMPARE(headerOf(path).name, QStringLiteral("小金库"));
    QCOMPARE(headerOf(path).password, stored);
    QCOMPARE(rowOf(list, QStringLiteral("b.mdb"))->text(BookListWindow::NameColumn), QStringLiteral("小金库"));
    // Editing is no switch, and the typed password is not kept.
    QCOMPARE(run.book.path(), home.bookDir() + QStringLiteral("home.mdb"));
    QVERIFY(run.book.enteredPassword().isEmpty());
}

void TestBookList::editClearsOrReplacesThePassword()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    const QString path = home.bookDir() + QStringLiteral("b.mdb");
    makeBook(path, QStringLiteral("私房钱"), PasswordHash::hash(QStringLiteral("secret")));
    {
        NewBookWindow window(run.book.shelf(), NewBookWindow::Mode::Edit, path);
        // NewOne replaces the hash with one that matches newone, letter case being ignored, and
        // that no longer matches the old password.
        typeInto(box(&window, "passwordBox"), QStringLiteral("NewOne"));
        button(window, "okButton")->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }
    const QString replaced = headerOf(path).password;
    QVERIFY(PasswordHash::isHash(replaced));
    QVERIFY(PasswordHash::matches(replaced, QStringLiteral("newone")));
    QVERIFY(!PasswordHash::matches(replaced, QStringLiteral("secret")));
    {
        NewBookWindow window(run.book.shelf(), NewBookWindow::Mode::Edit, path);
        // Emptying the box and saving removes the password from the header.
        typeInto(box(&window, "passwordBox"), QString());
        button(window, "okButton")->click();
    }
    QVERIFY(headerOf(path).password.isEmpty());
    {
        // A book without a password shows an empty box, which saved as it is stays without.
        NewBookWindow window(run.book.shelf(), NewBookWindow::Mode::Edit, path);
        QVERIFY(box(&window, "passwordBox")->text().isEmpty());
        button(window, "okButton")->click();
    }
    QVERIFY(headerOf(path).password.isEmpty());
    BookListWindow list(run.book, &run.window);
    // The status column follows the header, so a book without a password shows as not encrypted.
    QCOMPARE(rowOf(list, QStringLiteral("b.mdb"))->text(BookListWindow::StatusColumn), QStringLiteral("未加密"));
    QVERIFY(dialogs.shown().isEmpty());
}

void TestBookList::refusesToDeleteTheBookInUse()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    // The same file, written another way, is still the book in use.
    run.app.dataDir += QStringLiteral("/../") + LedgerApp::Title;
    run.book.setFile(QStringLiteral("home.mdb"));
    BookListWindow list(run.book, &run.window);
    dialogs.answerOk();
    clickOnBook(list, QStringLiteral("home.mdb"), "deleteButton");
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.last().title, QStringLiteral("操作错误"));
    QCOMPARE(dialogs.last().text, QStringLiteral("使用中的帐本无法使用!请切换到其他帐本后再删除此帐本"));
    QCOMPARE(dialogs.last().icon, Dialogs::Icon::Information);
    QVERIFY(QFile::exists(home.bookDir() + QStringLiteral("home.mdb")));
    QVERIFY(rowOf(list, QStringLiteral("home.mdb")));
}

void TestBookList::deletionNeedsBothConfirmationsAndThePassword_data()
{
    // The answers have to be queued in the order they are asked: the first yes or no, then the
    // password, then either the OK for the wrong-password notice or the second yes or no.
    QTest::addColumn<bool>("firstYes");
    QTest::addColumn<QString>("password"); // empty: no password question expected
    QTest::addColumn<bool>("secondYes");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("no at first") << false << QString() << false << false;
    QTest::newRow("wrong password") << true << QStringLiteral("guess") << false << false;
    QTest::newRow("no at second") << true << QStringLiteral("SECRET") << false << false;
    QTest::newRow("both yes") << true << QStringLiteral("SECRET") << true << true;
}

void TestBookList::deletionNeedsBothConfirmationsAndThePassword()
{
    QFETCH(bool, firstYes);
    QFETCH(QString, password);
    QFETCH(bool, secondYes);
    QFETCH(bool, deleted);
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    const QString path = home.bookDir() + QStringLiteral("b.mdb");
    makeBook(path, QStringLiteral("私房钱"), PasswordHash::hash(QStringLiteral("secret")));
    BookListWindow list(run.book, &run.window);
    firstYes ? dialogs.answerYes() : dialogs.answerNo();
    if (firstYes)
        dialogs.answerText(password);
    // SECRET matches the hash of secret, letter case being ignored, so only those rows reach the
    // second question.
    const bool passwordRight = password == QStringLiteral("SECRET");
    if (firstYes && !passwordRight)
        dialogs.answerOk(); // the wrong password is said
    if (passwordRight)
        secondYes ? dialogs.answerYes() : dialogs.answerNo();
    clickOnBook(list, QStringLiteral("b.mdb"), "deleteButton");

    const auto &shown = dialogs.shown();
    QCOMPARE(shown.first().title, QStringLiteral("询问"));
    QCOMPARE(shown.first().text, QStringLiteral("注意,删除此数据库后无法恢复,是否删除？\r\n\r\n数据库文件名 ") + path);
    QCOMPARE(shown.first().icon, Dialogs::Icon::Question);
    QCOMPARE(shown.first().buttons, Dialogs::Buttons::YesNo);
    if (firstYes) {
        QCOMPARE(shown.at(1).title, QStringLiteral("请输入帐本[私房钱]的授权密码"));
        QVERIFY(shown.at(1).masked);
    }
    if (password == QStringLiteral("SECRET")) {
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(2).title, QStringLiteral("询问"));
        QCOMPARE(shown.at(2).text, QStringLiteral("请再次确认是否删除？ \r\n\r\n数据库文件名 ") + path);
        QCOMPARE(shown.at(2).icon, Dialogs::Icon::Information);
        QCOMPARE(shown.at(2).buttons, Dialogs::Buttons::YesNo);
    } else if (firstYes) {
        QCOMPARE(shown.last().text, QStringLiteral("对不起,授权密码错误"));
    }
    // The file is gone and its row removed only after both yeses and the right password; home.mdb
    // stays in every row.
    QCOMPARE(QFile::exists(path), !deleted);
    QCOMPARE(rowOf(list, QStringLiteral("b.mdb")) == nullptr, deleted);
    QVERIFY(QFile::exists(home.bookDir() + QStringLiteral("home.mdb")));
}

void TestBookList::failedSwitchStaysOnTheCurrentBook()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    const QString other = home.bookDir() + QStringLiteral("旅行.mdb");
    makeBook(other, QStringLiteral("旅行"));
    BookListWindow list(run.book, &run.window);
    // The row is selected while the file is still a book; it is damaged only afterwards, so the
    // failure comes when the switch opens it.
    books(list)->setCurrentItem(rowOf(list, QStringLiteral("旅行.mdb")));
    // Damaged after it was listed.
    QFile file(other);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("not a book ").repeated(500));
    file.close();

    dialogs.answerOk();
    button(list, "openButton")->click();
    // The failed switch leaves the list not accepted and names the file in its report, and the old
    // book stays open under its own name; the settings key was never written, so it reads empty.
    QVERIFY(list.result() != QDialog::Accepted);
    QVERIFY(dialogs.last().text.contains(other));
    QCOMPARE(run.book.path(), home.bookDir() + QStringLiteral("home.mdb"));
    QCOMPARE(run.book.name(), QStringLiteral("家庭主要帐目"));
    QCOMPARE(Settings(home.settingsFile(), LedgerApp::Title).read(QStringLiteral("数据库文件名")), QString());
    QVERIFY(run.book.connection().isOpen());
    QCOMPARE(run.book.connection().filePath(), home.bookDir() + QStringLiteral("home.mdb"));
}

void TestBookList::failedDeletionIsReported()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    const QString path = home.bookDir() + QStringLiteral("b.mdb");
    makeBook(path, QStringLiteral("旧账"));
    BookListWindow list(run.book, &run.window);
    books(list)->setCurrentItem(rowOf(list, QStringLiteral("b.mdb")));
    // Taken away by someone else while the questions were open.
    QVERIFY(QFile::rename(path, path + QStringLiteral(".moved")));
    // Four answers in the order asked: yes, the OK for the password check that cannot read the
    // moved file, the second yes, and the OK for the report that the file could not be deleted.
    dialogs.answerYes();
    dialogs.answerOk(); // the password check cannot read the book either
    dialogs.answerYes();
    dialogs.answerOk();
    button(list, "deleteButton")->click();
    QCOMPARE(dialogs.shown().size(), 4);
    QVERIFY(dialogs.last().text.startsWith(QStringLiteral("账本文件无法删除: ") + path));
    QCOMPARE(dialogs.unexpected(), 0);
}

void TestBookList::switchThroughTheMainWindow()
{
    TempHome home;
    ScriptedDialogs dialogs;
    FixedClock clock(QDateTime(QDate(2012, 5, 10), QTime(9, 0)));
    StartedProgram run;
    const QString other = home.bookDir() + QStringLiteral("旅行.mdb");
    makeBook(other, QStringLiteral("旅行"));
    {
        // A second BookDatabase on the same app writes one entry into the other book and is
        // destroyed at the end of this scope, before the switch.
        BookDatabase otherBook(run.app);
        otherBook.setFile(QStringLiteral("旅行.mdb"));
        EntryWriter(otherBook).add(TypedEntry{EntryKind::Expense, 88, QDateTime(QDate(2012, 5, 3), QTime(8, 0)),
                                              QStringLiteral("车票"), QStringLiteral("自己")});
    }
    // The current book has no entries, and after the switch the list shows the other book's one
    // entry.
    QCOMPARE(entryCount(run.window), 0);
    // An editor left open on the old book must not save into the new one.
    button(run.window, "addButton")->click();
    // The editor is found as a window of its own; the QPointer becomes null if it is deleted.
    const QPointer<QWidget> editor = namedWindow<QWidget>(QStringLiteral("entryEditor"));
    QVERIFY(editor && editor->isVisible());

    // This zero-delay timer runs inside the modal book list the action opens and chooses the other
    // book from it.
    QTimer::singleShot(0, [] {
        auto *list = qobject_cast<BookListWindow *>(QApplication::activeModalWidget());
        if (!list) {
            QTest::qFail("no book list was opened", __FILE__, __LINE__);
            return;
        }
        clickOnBook(*list, QStringLiteral("旅行.mdb"), "openButton");
    });
    run.window.findChild<QAction *>(QStringLiteral("bookListAction"))->trigger();

    QCOMPARE(run.window.windowTitle(),
             QStringLiteral("棠溪舟家庭记账软件 v8.0 - ") + other + QStringLiteral(" - [旅行]"));
    QCOMPARE(entryCount(run.window), 1);
    QCOMPARE(namedChild<QTableView>(&run.window, QStringLiteral("recordList"))
                 ->model()
                 ->index(0, RecordListModel::Note)
                 .data()
                 .toString(),
             QStringLiteral("车票"));
    // After the switch the editor is no longer visible, and the connection points at the other
    // file.
    QVERIFY(editor && !editor->isVisible());
    QCOMPARE(run.book.connection().filePath(), other);
}

void TestBookList::newProtectedBook()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    BookListWindow list(run.book, &run.window);
    onNextBookWindow([](NewBookWindow *window) {
        box(window, "nameBox")->setText(QStringLiteral("私房钱"));
        box(window, "fileNameBox")->setText(QStringLiteral("私房.mdb"));
        // The password is typed in mixed case, to check afterwards that it is matched without
        // regard to letter case.
        box(window, "passwordBox")->setText(QStringLiteral("Secret1"));
        button(*window, "okButton")->click();
    });
    button(list, "newButton")->click();

    const QString path = home.bookDir() + QStringLiteral("私房.mdb");
    const BookHeader header = headerOf(path);
    QCOMPARE(header.name, QStringLiteral("私房钱"));
    // Kept only as a hash, matched without regard to letter case.
    QVERIFY(PasswordHash::isHash(header.password));
    // The typed text does not appear in the stored value; SECRET1 matches, while secret2 does not.
    QVERIFY(!header.password.contains(QStringLiteral("Secret1")));
    QVERIFY(PasswordHash::matches(header.password, QStringLiteral("SECRET1")));
    QVERIFY(!PasswordHash::matches(header.password, QStringLiteral("secret2")));
    QCOMPARE(rowOf(list, QStringLiteral("私房.mdb"))->text(BookListWindow::StatusColumn), QStringLiteral("已加密"));

    // Switching to it asks for that password.
    dialogs.answerText(QStringLiteral("secret1"));
    // The queued answer secret1 is the lower-case form of the password typed at creation, and it
    // opens the book.
    clickOnBook(list, QStringLiteral("私房.mdb"), "openButton");
    QCOMPARE(run.book.path(), path);
    QCOMPARE(dialogs.last().title, QStringLiteral("请输入帐本[私房钱]的授权密码"));
}

QTEST_MAIN(TestBookList)
#include "TestBookList.moc"
