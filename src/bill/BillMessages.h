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

} // namespace BillMessages
