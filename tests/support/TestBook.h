#pragma once

#include "app/LedgerApp.h"
#include "store/BookDatabase.h"
#include "store/EntryRow.h"

#include <QDateTime>
#include <QString>

#include <memory>

// A book for one test: an empty book file written into a folder and opened as the current book.
class TestBook
{
public:
    // Writes an empty book at dataDir/Data/<fileName> and opens it.
    TestBook(const QString &dataDir, const QString &fileName = QStringLiteral("home.mdb"));
    // Writes an empty book where the program looks for its current book at start (the
    // locations chosen as the program chooses them) and opens it.
    static std::unique_ptr<TestBook> atStartLocation();

    LedgerApp &app() { return m_app; }
    BookDatabase &book() { return *m_book; }
    QString path() const { return m_book->path(); }

    // Appends an entry as the program writes one, without counting its uses.
    qint64 add(EntryKind kind, double amount, const QDateTime &when, const QString &note = QString(),
               const QString &person = QStringLiteral("自己"));

    // Appends an entry with an amount that no way in takes any more, as older versions and hands
    // let them in.
    qint64 addOutOfRange(EntryKind kind, double amount, const QDateTime &when);

    // One value of the first row of a query on the book (for checks).
    QVariant scalar(const QString &sql, const QVariantList &values = {});

private:
    TestBook(const LedgerApp &located, const QString &fileName);
    void create(const QString &fileName);

    LedgerApp m_app;
    std::unique_ptr<BookDatabase> m_book;
};
