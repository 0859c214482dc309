/*
 * GUI tests for how the program handles book files in the old Access format, whether it opens them
 * at startup, lists them, switches to them, edits them, deletes them or fails to convert them.
 * Each test builds a fresh TempHome, copies fixtures into its book directory, and queues the
 * answers for ScriptedDialogs before the action that shows the dialogs. It then starts or drives
 * the program and checks window text, list rows, how many dialogs appeared and what they said.
 * SHA-256 hashes of the files show that originals stay byte-identical and that a converted book's
 * original is kept as a ".access" copy.
 */
#include "FileSizeLimit.h"
#include "LegacyFixtures.h"
#include "NamedChild.h"
#include "ScriptedDialogs.h"
#include "StartedProgram.h"
#include "TempHome.h"
#include "app/LedgerApp.h"
#include "app/Settings.h"
#include "store/BookDatabase.h"
#include "store/BookPeek.h"
#include "store/NoteStore.h"
#include "store/PasswordHash.h"
#include "ui/books/BookListWindow.h"
#include "ui/books/NewBookWindow.h"
#include "ui/common/BookAccess.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RecordListModel.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

// Books written by the Windows version (Access 2000 files), described in the README beside them.
const QString FixtureDir = QStringLiteral(LEGACY_ACCESS_FIXTURES);

namespace {

using Kind = ScriptedDialogs::Shown::Kind;

// One run of the program in the current temporary home, started on its current book.
QByteArray hashOf(const QString &path)
{
    // Returns an empty QByteArray when the file cannot be opened, otherwise the hex SHA-256 of the
    // file's whole content.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

QString fixture(const QString &name)
{
    return FixtureDir + u'/' + name;
}

// Copies an old book into the book directory, as a household copying it from the old computer.
QString place(const TempHome &home, const QString &fixtureName, const QString &fileName)
{
    // The path is bookDir() with the file name appended and no separator added between them. A
    // failed copy only logs a warning, and the later hash checks then report the mismatch.
    QDir().mkpath(home.bookDir());
    const QString path = home.bookDir() + fileName;
    if (!QFile::copy(fixture(fixtureName), path))
        qWarning() << "cannot copy" << fixtureName;
    return path;
}

void useAtStart(const TempHome &home, const QString &fileName)
{
    // Names the book the program opens on start. It must be written before StartedProgram is
    // constructed.
    Settings(home.settingsFile(), LedgerApp::Title).write(QStringLiteral("数据库文件名"), fileName);
}

QTableView *recordList(const MainWindow &window)
{
    return namedChild<QTableView>(&window, QStringLiteral("recordList"));
}

int entryCount(const MainWindow &window)
{
    // The cast assumes the list's model is a RecordListModel. Any other model would give a null
    // pointer here.
    return qobject_cast<const RecordListModel *>(recordList(window)->model())->entryCount();
}

QString cell(const QTableView *list, int row, int column)
{
    return list->model()->index(row, column).data().toString();
}

QTreeWidget *books(const BookListWindow &list)
{
    return namedChild<QTreeWidget>(&list, QStringLiteral("bookList"));
}

QTreeWidgetItem *rowOf(const BookListWindow &list, const QString &fileName)
{
    // Matches the file-name column exactly, and returns nullptr when the file is not listed. The
    // tests use that nullptr to check that a file is left out of the list.
    const auto found = books(list)->findItems(fileName, Qt::MatchExactly, BookListWindow::FileNameColumn);
    return found.isEmpty() ? nullptr : found.first();
}

void click(const QWidget &window, const char *buttonName)
{
    namedChild<QPushButton>(&window, QLatin1String(buttonName))->click();
}

QLineEdit *box(const QWidget *window, const char *name)
{
    return namedChild<QLineEdit>(window, QLatin1String(name));
}

QStringList filesIn(const QString &dir)
{
    // Hidden files are included and names come sorted, so the expected lists below are written in
    // name order, with "2012.mdb" before "home.mdb".
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestOldBooks : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void startConvertsTheBookNamedBySettings_data();
    void startConvertsTheBookNamedBySettings();
    void startOnAFileThatIsNoBookSaysWhyOnce();
    void listShowsOldBooksWithoutChangingThem();
    void switchingConvertsOnlyAfterThePassword();
    void editingConvertsTheBookFirst();
    void deletingAnOldProtectedBookChecksItsPassword_data();
    void deletingAnOldProtectedBookChecksItsPassword();
    void failedConversionKeepsTheCurrentBook();
};

void TestOldBooks::init()
{
    // init runs before every test function, so each test is subject to the fixture check.
    REQUIRE_LEGACY_FIXTURES(FixtureDir);
}

void TestOldBooks::startConvertsTheBookNamedBySettings_data()
{
    QTest::addColumn<QString>("fixtureName");
    // An empty password also means no dialog may appear at startup.
    QTest::addColumn<QString>("password"); // typed when asked; empty: no question expected
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("income");
    QTest::newRow("family") << QStringLiteral("family-2012.mdb") << QString() << QStringLiteral("我们家的账本") << 40
                            << QStringLiteral("总支出:3252.65") << QStringLiteral("总收入:42500.2");
    QTest::newRow("protected") << QStringLiteral("protected.mdb") << QStringLiteral("SECRET1")
                               << QStringLiteral("私房钱") << 3 << QStringLiteral("总支出:250.6")
                               << QStringLiteral("总收入:1000");
}

void TestOldBooks::startConvertsTheBookNamedBySettings()
{
    QFETCH(QString, fixtureName);
    QFETCH(QString, password);
    QFETCH(QString, name);
    QFETCH(int, entries);
    QFETCH(QString, expense);
    QFETCH(QString, income);
    TempHome home;
    ScriptedDialogs dialogs;
    const QString path = place(home, fixtureName, QStringLiteral("旧账.mdb"));
    useAtStart(home, QStringLiteral("旧账.mdb"));
    // The answer is queued before StartedProgram because the password question is shown during
    // startup.
    if (!password.isEmpty())
        dialogs.answerText(password);

    StartedProgram run;
    // The title is the program title, then the full book path, then the book's name in brackets.
    QCOMPARE(run.window.windowTitle(),
             QStringLiteral("棠溪舟家庭记账软件 v8.0 - ") + path + QStringLiteral(" - [") + name + u']');
    const QTableView *list = recordList(run.window);
    QCOMPARE(entryCount(run.window), entries);
    // The totals are read from row entries + 1. For "family" that is row 41, with 40 entries.
    QCOMPARE(cell(list, entries + 1, RecordListModel::Expense), expense);
    QCOMPARE(cell(list, entries + 1, RecordListModel::Income), income);
    // An unprotected book converts with no dialog at all, and a protected one shows only the
    // password question.
    QCOMPARE(dialogs.shown().size(), password.isEmpty() ? 0 : 1);
    if (!password.isEmpty()) {
        QCOMPARE(dialogs.last().title, QStringLiteral("请输入帐本[私房钱]的授权密码"));
        // After conversion the book stores a hash, not the typed password.
        QVERIFY(PasswordHash::isHash(run.book.storedPassword()));
    }
    QCOMPARE(dialogs.unexpected(), 0);

    // The original stays beside the new book, unchanged, under a name the list does not show.
    QCOMPARE(hashOf(path + QStringLiteral(".access")), hashOf(fixture(fixtureName)));
    QCOMPARE(filesIn(home.bookDir()), (QStringList{QStringLiteral("旧账.mdb"), QStringLiteral("旧账.mdb.access")}));
    if (fixtureName == QLatin1String("family-2012.mdb"))
        QCOMPARE(NoteStore(run.book).read().text, QStringLiteral("存折密码在抽屉里\r\n第二行"));
}

void TestOldBooks::startOnAFileThatIsNoBookSaysWhyOnce()
{
    TempHome home;
    ScriptedDialogs dialogs;
    const QString path = place(home, QStringLiteral("not-a-book.mdb"), QStringLiteral("通讯录.mdb"));
    useAtStart(home, QStringLiteral("通讯录.mdb"));
    // This OK answers the single message shown while the program starts.
    dialogs.answerOk();
    StartedProgram run;
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.last().text, QStringLiteral("文件 %1 不是账本(其中没有账本的表 home_zbname),没有转换").arg(path));
    QCOMPARE(entryCount(run.window), 0);

    // Every later action says the same again, never that the engine found no database.
    QCoreApplication::processEvents();
    dialogs.answerOk();
    namedChild<QAction>(&run.window, QStringLiteral("refreshAction"))->trigger();
    QCOMPARE(dialogs.shown().size(), 2);
    // The refresh repeats the startup message word for word.
    QCOMPARE(dialogs.last().text, dialogs.shown().first().text);
    run.window.close();
    // The non-book file is left as it was, and no ".access" copy is made of it.
    QCOMPARE(hashOf(path), hashOf(fixture(QStringLiteral("not-a-book.mdb"))));
    QCOMPARE(filesIn(home.bookDir()), QStringList{QStringLiteral("通讯录.mdb")});
}

void TestOldBooks::listShowsOldBooksWithoutChangingThem()
{
    TempHome home;
    ScriptedDialogs dialogs;
    // With no book named in settings, the program opens home.mdb, which is why the list below
    // counts it.
    StartedProgram run;
    const QStringList fixtures = {QStringLiteral("empty.mdb"), QStringLiteral("family-2012.mdb"),
                                  QStringLiteral("protected.mdb"), QStringLiteral("not-a-book.mdb")};
    for (const QString &name : fixtures)
        place(home, name, name);

    // Building the list shows exactly one message, the one about not-a-book.mdb, which this OK
    // answers.
    dialogs.answerOk();
    BookListWindow list(run.book, &run.window);
    const struct
    {
        QString file, name, status;
    } expected[] = {
        {QStringLiteral("empty.mdb"), QStringLiteral("家庭主要帐目"), QStringLiteral("未加密")},
        {QStringLiteral("family-2012.mdb"), QStringLiteral("我们家的账本"), QStringLiteral("未加密")},
        {QStringLiteral("protected.mdb"), QStringLiteral("私房钱"), QStringLiteral("已加密")},
    };
    // Four rows are the three readable fixtures plus home.mdb. The non-book file is not listed.
    QCOMPARE(books(list)->topLevelItemCount(), 4); // with home.mdb
    for (const auto &book : expected) {
        QTreeWidgetItem *row = rowOf(list, book.file);
        QVERIFY2(row, qPrintable(book.file));
        QCOMPARE(row->text(BookListWindow::NameColumn), book.name);
        QCOMPARE(row->text(BookListWindow::StatusColumn), book.status);
    }
    QVERIFY(!rowOf(list, QStringLiteral("not-a-book.mdb")));
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY(dialogs.last().text.contains(home.bookDir() + QStringLiteral("not-a-book.mdb")));

    // Looking converts nothing.
    for (const QString &name : fixtures)
        QCOMPARE(hashOf(home.bookDir() + name), hashOf(fixture(name)));
    // Five files remain, the four fixtures plus home.mdb, so no ".access" copies were made.
    QCOMPARE(filesIn(home.bookDir()).size(), fixtures.size() + 1);
}

void TestOldBooks::switchingConvertsOnlyAfterThePassword()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    const QString path = place(home, QStringLiteral("protected.mdb"), QStringLiteral("私房钱.mdb"));
    BookListWindow list(run.book, &run.window);
    books(list)->setCurrentItem(rowOf(list, QStringLiteral("私房钱.mdb")));

    // The password is checked against the old book itself; a wrong one changes nothing.
    dialogs.answerText(QStringLiteral("guess"));
    // The first answer goes to the password question and the OK to the error message that follows
    // it.
    dialogs.answerOk();
    click(list, "openButton");
    QCOMPARE(dialogs.last().text, QStringLiteral("对不起,授权密码错误"));
    QCOMPARE(hashOf(path), hashOf(fixture(QStringLiteral("protected.mdb"))));
    QVERIFY(!QFile::exists(path + QStringLiteral(".access")));
    // The program is still on home.mdb after the wrong password.
    QCOMPARE(run.book.path(), home.bookDir() + QStringLiteral("home.mdb"));

    dialogs.clear();
    // The test expects this lowercase form of the password to be accepted.
    dialogs.answerText(QStringLiteral("secret1"));
    click(list, "openButton");
    QCOMPARE(list.result(), int(QDialog::Accepted));
    // After clear(), shown() counts only this second attempt, which asks once.
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.last().title, QStringLiteral("请输入帐本[私房钱]的授权密码"));
    QCOMPARE(run.book.path(), path);
    QCOMPARE(run.book.name(), QStringLiteral("私房钱"));
    QCOMPARE(hashOf(path + QStringLiteral(".access")), hashOf(fixture(QStringLiteral("protected.mdb"))));
    // The converted book's header holds a hashed password.
    QVERIFY(PasswordHash::isHash(BookPeek().peekBookHeader(path).password));
    // The main list opens without asking again in this run.
    QVERIFY(BookAccess::check(&run.window, run.book));
    namedChild<QAction>(&run.window, QStringLiteral("refreshAction"))->trigger();
    QCOMPARE(entryCount(run.window), 3);
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.unexpected(), 0);
}

void TestOldBooks::editingConvertsTheBookFirst()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    const QString path = place(home, QStringLiteral("family-2012.mdb"), QStringLiteral("2012.mdb"));
    BookListWindow list(run.book, &run.window);
    books(list)->setCurrentItem(rowOf(list, QStringLiteral("2012.mdb")));
    bool edited = false;
    // The zero-delay timer fires inside the editor's modal loop once editButton opens it. A
    // QVERIFY in the lambda returns only from the lambda, so the edited flag confirms afterwards
    // that it ran.
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<NewBookWindow *>(QApplication::activeModalWidget());
        QVERIFY(editor);
        edited = true;
        QCOMPARE(box(editor, "nameBox")->text(), QStringLiteral("我们家的账本"));
        QVERIFY(box(editor, "passwordBox")->text().isEmpty());
        box(editor, "nameBox")->setText(QStringLiteral("2012年的账"));
        click(*editor, "okButton");
    });
    click(list, "editButton");
    QVERIFY(edited);
    // An unprotected book converts and opens for editing without any dialog.
    QVERIFY(dialogs.shown().isEmpty());
    QCOMPARE(BookPeek().peekBookHeader(path).name, QStringLiteral("2012年的账"));
    QCOMPARE(rowOf(list, QStringLiteral("2012.mdb"))->text(BookListWindow::NameColumn), QStringLiteral("2012年的账"));
    // The ".access" copy shows the book was converted before the new name was saved.
    QCOMPARE(hashOf(path + QStringLiteral(".access")), hashOf(fixture(QStringLiteral("family-2012.mdb"))));
}

void TestOldBooks::deletingAnOldProtectedBookChecksItsPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("wrong") << QStringLiteral("Secret2") << false;
    // The capitalized password typed at startup in the first test also deletes the book.
    QTest::newRow("right in capitals") << QStringLiteral("SECRET1") << true;
}

void TestOldBooks::deletingAnOldProtectedBookChecksItsPassword()
{
    QFETCH(QString, password);
    QFETCH(bool, deleted);
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    const QString path = place(home, QStringLiteral("protected.mdb"), QStringLiteral("私房钱.mdb"));
    BookListWindow list(run.book, &run.window);
    books(list)->setCurrentItem(rowOf(list, QStringLiteral("私房钱.mdb")));
    // Three answers are queued: Yes to confirm the deletion, the password, and then Yes or OK for
    // the third dialog depending on the outcome.
    dialogs.answerYes();
    dialogs.answerText(password);
    deleted ? dialogs.answerYes() : dialogs.answerOk();
    click(list, "deleteButton");
    // The second dialog, at index 1, must be the password question.
    QCOMPARE(dialogs.shown().at(1).kind, Kind::Question);
    QCOMPARE(dialogs.shown().at(1).title, QStringLiteral("请输入帐本[私房钱]的授权密码"));
    QCOMPARE(QFile::exists(path), !deleted);
    // Deleting converts nothing first: no copy of the old book stays behind.
    QCOMPARE(filesIn(home.bookDir()),
             deleted ? QStringList{QStringLiteral("home.mdb")}
                     : (QStringList{QStringLiteral("home.mdb"), QStringLiteral("私房钱.mdb")}));
    QCOMPARE(dialogs.unexpected(), 0);
}

void TestOldBooks::failedConversionKeepsTheCurrentBook()
{
    TempHome home;
    ScriptedDialogs dialogs;
    StartedProgram run;
    const QString path = place(home, QStringLiteral("family-2012.mdb"), QStringLiteral("2012.mdb"));
    BookListWindow list(run.book, &run.window);
    books(list)->setCurrentItem(rowOf(list, QStringLiteral("2012.mdb")));
    {
        // No file may grow past 32 KB, so the new book (some 60 KB) cannot be written.
        FileSizeLimit limit(32 * 1024);
        dialogs.answerOk();
        click(list, "openButton");
    }
    // The size limit ended with the block above, so the checks below run without it.
    QVERIFY(list.result() != QDialog::Accepted);
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY2(
        dialogs.last().text.startsWith(QStringLiteral("旧版账本 %1 无法转换:新账本写入失败,原文件没有改动").arg(path)),
        qPrintable(dialogs.last().text));
    QCOMPARE(hashOf(path), hashOf(fixture(QStringLiteral("family-2012.mdb"))));
    // Only the untouched original and home.mdb remain. Neither a partial new book nor a ".access"
    // copy is left.
    QCOMPARE(filesIn(home.bookDir()), (QStringList{QStringLiteral("2012.mdb"), QStringLiteral("home.mdb")}));
    QCOMPARE(run.book.path(), home.bookDir() + QStringLiteral("home.mdb"));
    QCOMPARE(run.book.name(), QStringLiteral("家庭主要帐目"));
    QVERIFY(run.book.connection().isOpen());
    // A failed conversion does not record the book as the one to open at start.
    QCOMPARE(Settings(home.settingsFile(), LedgerApp::Title).read(QStringLiteral("数据库文件名")), QString());
}

QTEST_MAIN(TestOldBooks)
#include "TestOldBooks.moc"
