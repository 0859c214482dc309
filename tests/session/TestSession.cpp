/*
 * Tests Session without any window. Each case sets up a TempHome so that every path points into a
 * temporary home, and calls start() before openBook() or mayOpen(). ScriptedPrompt stands in for a
 * face's PasswordPrompt: it answers from a list and records which books it was asked about and how
 * many refusals it got. setPassword writes the stored password straight into the book's table, so
 * the access check can start from a hashed, clear-text or empty password.
 */
#include "FileContents.h"
#include "TempHome.h"
#include "app/Settings.h"
#include "session/Session.h"
#include "store/PasswordHash.h"
#include "store/PasswordPrompt.h"

#include <QTest>

// The session without any window: the start that both faces share, and the access check with
// the password from whatever prompt the face gives it.
class TestSession : public QObject
{
    Q_OBJECT
private slots:
    void firstStartMakesTheRootAndTheFirstBook();
    void laterStartsLeaveTheBookAlone();
    void accessCheck_data();
    void accessCheck();
};

namespace {

class ScriptedPrompt : public PasswordPrompt
{
public:
    // Answers are used in order; once they run out, ask() returns an empty QString, which the
    // session treats as no password given.
    explicit ScriptedPrompt(QStringList answers) : m_answers(std::move(answers)) { }

    QString ask(const QString &bookName) override
    {
        asked.append(bookName);
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    }
    void refuse(const QString &) override { ++refused; }

    QStringList asked;
    int refused = 0;

private:
    QStringList m_answers;
};

void setPassword(Session &session, const QString &stored)
{
    QVERIFY(session.openBook());
    // The value is bound as ?1; an empty QString leaves the book without a password.
    QVERIFY(session.book().connection().execute(QStringLiteral("update home_zbname set pass=?1"), {stored}));
}

} // namespace

void TestSession::firstStartMakesTheRootAndTheFirstBook()
{
    const TempHome home;
    // With the root removed, start() must create it and its notice file itself.
    QVERIFY(QDir(home.kelvorRoot()).removeRecursively()); // nothing at all yet
    Session session;
    session.start();
    QVERIFY(QFile::exists(home.kelvorRoot() + QStringLiteral("用户注意.txt")));
    QCOMPARE(session.app().settingsFile, home.settingsFile());
    QCOMPARE(session.app().dataDir, home.dataDir());
    QCOMPARE(session.book().path(), home.bookDir() + QStringLiteral("home.mdb"));
    QVERIFY(session.openBook());
    QCOMPARE(session.book().name(), QStringLiteral("家庭主要帐目"));
    QVERIFY(!session.book().hasPassword());
    QVERIFY(!QFile::exists(home.settingsFile())); // made by the first write only
}

void TestSession::laterStartsLeaveTheBookAlone()
{
    const TempHome home;
    // A home.mdb that is not a book must survive, because the settings name a different book.
    QVERIFY(writeFile(home.bookDir() + QStringLiteral("home.mdb"), "not a book, but the user's file"));
    Settings(home.settingsFile(), LedgerApp::Title).write(QStringLiteral("数据库文件名"), QStringLiteral("旅行.mdb"));
    {
        // The book the settings name is made where it is missing; no other file is touched.
        Session session;
        session.start();
        QCOMPARE(session.book().path(), home.bookDir() + QStringLiteral("旅行.mdb"));
        QVERIFY(session.openBook());
        // The rename lets the second session prove it reopened the same file instead of making it
        // again.
        QVERIFY(session.book().connection().execute(QStringLiteral("update home_zbname set name='旅行'")));
    }
    Session again;
    again.start();
    QVERIFY(again.openBook());
    QCOMPARE(again.book().name(), QStringLiteral("旅行"));
    QCOMPARE(contentOf(home.bookDir() + QStringLiteral("home.mdb")), QByteArray("not a book, but the user's file"));
}

void TestSession::accessCheck_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<int>("refused");
    // The hash is computed once, and the hashed rows below share it.
    const QString hashed = PasswordHash::hash(QStringLiteral("secret"));
    QTest::newRow("no password: nothing asked") << QString() << QStringList() << true << 0;
    // Passwords match regardless of letter case.
    QTest::newRow("right, any letter case") << hashed << QStringList{"SeCrEt"} << true << 0;
    // A password kept in clear text still passes, and after success it is kept only as a hash, as
    // checked below.
    QTest::newRow("kept in clear by an older book") << QStringLiteral("secret") << QStringList{"SECRET"} << true << 0;
    // A wrong answer counts one refusal; when no answer is given, the "none given" row expects no
    // refusal at all.
    QTest::newRow("wrong") << hashed << QStringList{"guess"} << false << 1;
    QTest::newRow("none given") << hashed << QStringList() << false << 0;
}

void TestSession::accessCheck()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, answers);
    QFETCH(bool, passes);
    QFETCH(int, refused);
    const TempHome home;
    Session session;
    session.start();
    setPassword(session, stored);

    ScriptedPrompt prompt(answers);
    QCOMPARE(session.mayOpen(prompt), passes);
    // The prompt is asked once, with the book's name, and only when a password is stored.
    QCOMPARE(prompt.asked, stored.isEmpty() ? QStringList() : QStringList{QStringLiteral("家庭主要帐目")});
    QCOMPARE(prompt.refused, refused);
    if (!stored.isEmpty() && passes) {
        // Kept only as a hash from now on.
        QVERIFY(PasswordHash::isHash(session.book().storedPassword()));
    }

    // A password typed right is asked for once a run; after a wrong one, the next check asks again.
    ScriptedPrompt next({QStringLiteral("secret")});
    QVERIFY(session.mayOpen(next));
    // Worked through the rows: after a success, or with no password, the second check asks nothing
    // (0). After "wrong" or "none given" it asks once, and "secret" then passes against the stored
    // hash.
    QCOMPARE(next.asked.size(), passes || stored.isEmpty() ? 0 : 1);
}

QTEST_GUILESS_MAIN(TestSession)
#include "TestSession.moc"
