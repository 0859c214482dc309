/*
 * Writes a fresh book file from the book template and opens it through BookDatabase. The book goes
 * either into a given data folder or where StoragePaths puts it at start. Entries go in through
 * EntryWriter with use counting off. Out-of-range amounts are forced afterwards by a direct update
 * on the book's connection, and scalar runs check queries on that same connection.
 */
#include "TestBook.h"

#include "app/StoragePaths.h"
#include "store/BookTemplate.h"
#include "store/EntryWriter.h"

#include <QDir>

TestBook::TestBook(const QString &dataDir, const QString &fileName)
{
    m_app.title = LedgerApp::Title;
    m_app.version = LedgerApp::Version;
    m_app.dataDir = dataDir;
    m_app.settingsFile = dataDir + QStringLiteral("/settings.p");
    // The book folder must exist before the template is written into it; the located constructor
    // does not create it.
    QDir().mkpath(m_app.bookDir());
    create(fileName);
}

TestBook::TestBook(const LedgerApp &located, const QString &fileName) : m_app(located)
{
    create(fileName);
}

std::unique_ptr<TestBook> TestBook::atStartLocation()
{
    LedgerApp located;
    // chooseLocations fills in the paths of located and returns the file name of the book to open.
    const QString fileName = StoragePaths::chooseLocations(located);
    // Built with new because the constructor is private, out of reach of make_unique.
    return std::unique_ptr<TestBook>(new TestBook(located, fileName));
}

void TestBook::create(const QString &fileName)
{
    BookTemplate::writeTo(m_app.pathInBookDir(fileName));
    m_book = std::make_unique<BookDatabase>(m_app);
    m_book->setFile(fileName);
    m_book->readHeader();
}

qint64 TestBook::add(EntryKind kind, double amount, const QDateTime &when, const QString &note, const QString &person)
{
    return EntryWriter(*m_book, EntryWriter::Counting::None).add(TypedEntry{kind, amount, when, note, person});
}

qint64 TestBook::addOutOfRange(EntryKind kind, double amount, const QDateTime &when)
{
    // The entry goes in with a zero amount. Then the expense or income column of that entry number
    // is overwritten. A failed insert (number <= 0) or a failed update gives 0.
    const qint64 number = add(kind, 0, when);
    const QString column = kind == EntryKind::Expense ? QStringLiteral("我的支出") : QStringLiteral("我的收入");
    if (number <= 0
        || !m_book->connection().execute(QStringLiteral("update home_sz set %1 = ?1 where 我的编号 = ?2").arg(column),
                                         {amount, number}))
        return 0;
    return number;
}

QVariant TestBook::scalar(const QString &sql, const QVariantList &values)
{
    m_book->ensureOpen();
    SqlStatement statement = m_book->connection().prepare(sql);
    statement.bindAll(values);
    // A query with no rows gives a null QVariant.
    if (!statement.next())
        return QVariant();
    return statement.value(0);
}
