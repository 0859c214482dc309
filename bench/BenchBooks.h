#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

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

// sqlite3 alone: prepares and steps every statement through all its rows.
double sqliteOnly(const QString &path, const QStringList &statements, const QVariantList &values = {}, int runs = 5);

} // namespace BenchBooks
