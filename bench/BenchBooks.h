#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

struct sqlite3;

// Books of a given number of entries for the benchmarks, made once and cached under
// /tmp/kelvor-bench/<entries>/, and the timing helpers they share.
namespace BenchBooks {

struct Book
{
    QString root; // what KELVOR_ROOT points at
    QString path; // the book file
};

// The cached book of that size, generated first when it is missing or of another size:
// entries spread over ten years up to 12 December 2026, as a household would record them.
Book bookOfSize(int entries);

// Milliseconds, the median of a few warm runs.
double timeIt(const std::function<void()> &work, int runs = 5);

// sqlite3 alone, beside the program: one connection to the book, opened as the program opens
// its own (journal and syncs alike) and kept open as the program keeps it, so that what is
// compared is the statements' work and not the opening of a file.
class SqliteAlone
{
public:
    explicit SqliteAlone(const QString &path);
    ~SqliteAlone();
    SqliteAlone(const SqliteAlone &) = delete;
    SqliteAlone &operator=(const SqliteAlone &) = delete;

    // Milliseconds to prepare and step every statement through all its rows, with the values
    // bound as texts; the median of a few warm runs.
    double time(const QStringList &statements, const QVariantList &values = {}, int runs = 5);

    sqlite3 *db() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace BenchBooks
