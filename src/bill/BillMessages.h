#pragma once

#include <QString>

// The texts that tell the user why a file gives no bill. Each names the file and says what was
// expected.
namespace BillMessages {

QString cannotOpen(const QString &path, const QString &reason);
QString empty(const QString &path);
QString tooLarge(const QString &path, qint64 bytes, qint64 limit);
QString noHeader(const QString &path);
QString tooManyRows(const QString &path, int limit);
QString damagedSheet(const QString &path, const QString &detail);
// A quote that opens a cell on quoteLine and is not closed there took in the rows from
// swallowedLine on.
QString unclosedQuote(const QString &path, int quoteLine, int swallowedLine);

} // namespace BillMessages
