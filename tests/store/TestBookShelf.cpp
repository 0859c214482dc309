#include "FileContents.h"
#include "TempHome.h"
#include "TestBook.h"
#include "store/BookShelf.h"
#include "store/PasswordHash.h"

#include <QTest>

// The life of the book files below the windows: names and passwords changed one operation at a
// time, and deletion.
class TestBookShelf : public QObject
{
    Q_OBJECT
private slots:
    void namesAndPasswords();
    void deletion();
};

void TestBookShelf::namesAndPasswords()
{
    const TempHome home;
    TestBook current(home.dataDir());
    BookShelf &shelf = current.book().shelf();
    QCOMPARE(shelf.proposedFileName(), QStringLiteral("我的账目1.mdb"));
    const BookChange created = shelf.create(QStringLiteral(" 我的账目1 "), QStringLiteral(" 出门 "), QString());
    QVERIFY2(created.ok(), qPrintable(created.message));
    const QString path = home.bookDir() + QStringLiteral("我的账目1.mdb");
    QCOMPARE(created.path, path);
    QCOMPARE(shelf.proposedFileName(), QStringLiteral("我的账目2.mdb"));
    QCOMPARE(shelf.header(path).name, QStringLiteral("出门"));
    QVERIFY(!shelf.header(path).hasPassword());

    const auto opens = [&](const QString &typed) { return PasswordHash::matches(shelf.header(path).password, typed); };
    QVERIFY(shelf.setPassword(path, QStringLiteral("First")).ok());
    QVERIFY(PasswordHash::isHash(shelf.header(path).password));
    QVERIFY(opens(QStringLiteral("FIRST")));
    QVERIFY(shelf.setPassword(path, QStringLiteral("second")).ok());
    QVERIFY(opens(QStringLiteral("second")) && !opens(QStringLiteral("first")));

    // A new name keeps the password, and the other way round.
    QVERIFY(shelf.rename(path, QStringLiteral("旅行")).ok());
    QCOMPARE(shelf.header(path).name, QStringLiteral("旅行"));
    QVERIFY(opens(QStringLiteral("second")));
    QCOMPARE(shelf.rename(path, QStringLiteral("   ")).problem, BookChange::Problem::EmptyField);
    QCOMPARE(shelf.header(path).name, QStringLiteral("旅行"));
    QVERIFY(shelf.removePassword(path).ok());
    QVERIFY(!shelf.header(path).hasPassword());
    QCOMPARE(shelf.header(path).name, QStringLiteral("旅行"));

    // The current book is another file and stays as it was.
    QCOMPARE(current.book().name(), QStringLiteral("家庭主要帐目"));
    QCOMPARE(shelf.list().size(), 2);
}

void TestBookShelf::deletion()
{
    const TempHome home;
    TestBook current(home.dataDir());
    BookShelf &shelf = current.book().shelf();
    QVERIFY(shelf.create(QStringLiteral("b.mdb"), QStringLiteral("旧账"), QString()).ok());
    const QString path = home.bookDir() + QStringLiteral("b.mdb");
    // Left by a write that was cut short: a new book of the same name must never meet it.
    QVERIFY(writeFile(path + QStringLiteral("-journal"), "journal of the old book"));
    QVERIFY(shelf.remove(path).ok());
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));

    const BookChange missing = shelf.remove(path);
    QCOMPARE(missing.problem, BookChange::Problem::NotDeleted);
    QVERIFY(missing.message.startsWith(QStringLiteral("账本文件无法删除: ") + path));

    // The book in use, also when its path is written another way.
    const BookChange inUse = shelf.remove(home.dataDir() + QStringLiteral("/Data/../Data/home.mdb"));
    QCOMPARE(inUse.problem, BookChange::Problem::InUse);
    QCOMPARE(inUse.message, BookShelf::InUseMessage);
    QVERIFY(QFile::exists(current.path()));
}

QTEST_GUILESS_MAIN(TestBookShelf)
#include "TestBookShelf.moc"
