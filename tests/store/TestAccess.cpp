/*
 * Exercises the password gate that runs before a book is opened, and the salted, case-insensitive
 * hash it stores. Each test makes its own TestBook in the shared temporary folder and sets the
 * stored password with a raw update. It then queues scripted dialog answers, calls
 * BookAccess::check and counts the dialogs shown. The typed password is kept on the book. So a
 * later check in the same run asks again after a wrong or empty answer, but not after a right one.
 */
#include "ScriptedDialogs.h"
#include "TestBook.h"
#include "store/PasswordHash.h"
#include "ui/common/BookAccess.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Updates every row of home_zbname with a known name, which the password question shows in its
// title, and with the given stored password, hashed or clear.
void setStoredPassword(TestBook &book, const QString &stored)
{
    QVERIFY(book.book().connection().execute(QStringLiteral("update home_zbname set name=?, pass=?"),
                                             {QStringLiteral("私房钱"), stored}));
}

} // namespace

class TestAccess : public QObject
{
    Q_OBJECT
private slots:
    void hashFormat();
    void openBookAsksNothing();
    void rightPasswordInAnyCaseIsAskedOncePerRun();
    void clearPasswordOfAnOlderBookIsUpgraded();
    void wrongPasswordIsRemembered();
    void emptyAnswerRefusesSilently();

private:
    // One folder serves all tests, and each test names its own book path inside it so books from
    // different tests do not collide.
    QTemporaryDir m_dir;
};

void TestAccess::hashFormat()
{
    const QString first = PasswordHash::hash(QStringLiteral("Secret1"));
    const QString second = PasswordHash::hash(QStringLiteral("Secret1"));
    QVERIFY(PasswordHash::isHash(first));
    QVERIFY(first.size() <= 50); // fits the notepad password column
    QVERIFY(first != second); // salted
    QVERIFY(!first.contains(QStringLiteral("ecret")));
    // Matching ignores letter case, and two different salts still both accept the same text.
    QVERIFY(PasswordHash::matches(first, QStringLiteral("sEcReT1")));
    QVERIFY(!PasswordHash::matches(first, QStringLiteral("Secret2")));
    QVERIFY(!PasswordHash::matches(first, QString()));
    // A stored value that is not a hash is compared as clear text, still ignoring case. A value
    // with a malformed hash marker matches nothing, and an empty typed password never matches an
    // empty stored one.
    QVERIFY(PasswordHash::matches(QStringLiteral("abc"), QStringLiteral("ABC")));
    QVERIFY(!PasswordHash::matches(QStringLiteral("$k1$broken"), QStringLiteral("x")));
    QVERIFY(!PasswordHash::matches(QString(), QString()));
}

// A TestBook as made carries no password, so check succeeds without showing any dialog.
void TestAccess::openBookAsksNothing()
{
    ScriptedDialogs dialogs;
    TestBook book(m_dir.filePath(QStringLiteral("open")));
    QVERIFY(BookAccess::check(nullptr, book.book()));
    QVERIFY(dialogs.shown().isEmpty());
}

void TestAccess::rightPasswordInAnyCaseIsAskedOncePerRun()
{
    ScriptedDialogs dialogs;
    TestBook book(m_dir.filePath(QStringLiteral("right")));
    setStoredPassword(book, PasswordHash::hash(QStringLiteral("secret1")));
    // Only one answer is queued. The later checks reuse the password kept from the first answer,
    // which leaves the dialog count at one.
    dialogs.answerText(QStringLiteral("SECRET1"));
    QVERIFY(BookAccess::check(nullptr, book.book()));
    QVERIFY(BookAccess::check(nullptr, book.book()));
    QVERIFY(BookAccess::check(nullptr, book.book()));
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.last().kind, ScriptedDialogs::Shown::Kind::Question);
    QCOMPARE(dialogs.last().title, QStringLiteral("请输入帐本[私房钱]的授权密码"));
    QCOMPARE(dialogs.last().text, QString());
    QVERIFY(dialogs.last().masked);
    // The kept password is the text as typed, upper case included, not the stored form.
    QCOMPARE(book.book().enteredPassword(), QStringLiteral("SECRET1"));
}

void TestAccess::clearPasswordOfAnOlderBookIsUpgraded()
{
    ScriptedDialogs dialogs;
    TestBook book(m_dir.filePath(QStringLiteral("clear")));
    // The password is stored as clear text, as older books hold it.
    setStoredPassword(book, QStringLiteral("Secret1"));
    dialogs.answerText(QStringLiteral("secret1"));
    QVERIFY(BookAccess::check(nullptr, book.book()));
    const QString stored = book.scalar(QStringLiteral("select pass from home_zbname")).toString();
    // A single successful check rewrites the column as a hash, and that hash still matches in any
    // letter case.
    QVERIFY(PasswordHash::isHash(stored));
    QVERIFY(PasswordHash::matches(stored, QStringLiteral("SECRET1")));
    // No new question is needed because the typed password was kept on the book.
    QVERIFY(BookAccess::check(nullptr, book.book()));
    QCOMPARE(dialogs.shown().size(), 1);
}

void TestAccess::wrongPasswordIsRemembered()
{
    ScriptedDialogs dialogs;
    TestBook book(m_dir.filePath(QStringLiteral("wrong")));
    setStoredPassword(book, PasswordHash::hash(QStringLiteral("secret1")));
    dialogs.answerText(QStringLiteral("guess"));
    // There are two scripted replies: the typed guess, then the OK that closes the refusal
    // message.
    dialogs.answerOk();
    QVERIFY(!BookAccess::check(nullptr, book.book()));
    QCOMPARE(dialogs.shown().size(), 2);
    QCOMPARE(dialogs.last().title, QStringLiteral("认证结果"));
    QCOMPARE(dialogs.last().text, QStringLiteral("授权密码错误"));
    QCOMPARE(dialogs.last().icon, Dialogs::Icon::Information);
    QCOMPARE(book.book().enteredPassword(), QStringLiteral("guess"));

    // The wrong password is kept, so the next check asks again.
    dialogs.answerText(QStringLiteral("secret1"));
    QVERIFY(BookAccess::check(nullptr, book.book()));
    QCOMPARE(dialogs.shown().size(), 3);
    QCOMPARE(dialogs.unexpected(), 0);
}

void TestAccess::emptyAnswerRefusesSilently()
{
    ScriptedDialogs dialogs;
    TestBook book(m_dir.filePath(QStringLiteral("empty")));
    setStoredPassword(book, PasswordHash::hash(QStringLiteral("x")));
    // An empty answer and a cancelled question both refuse without any message, and neither leaves
    // a password kept on the book.
    dialogs.answerText(QString());
    QVERIFY(!BookAccess::check(nullptr, book.book()));
    dialogs.cancelText();
    QVERIFY(!BookAccess::check(nullptr, book.book()));
    QCOMPARE(dialogs.shown().size(), 2); // two questions, no message
    QCOMPARE(book.book().enteredPassword(), QString());
}

QTEST_MAIN(TestAccess)
#include "TestAccess.moc"
