#pragma once

#include "service/PhoneEntry.h"

#include <QByteArray>
#include <QList>

// The list page that the desktop program reads (MobileEntryService): UTF-8 text with the word
// "recordcount" followed by the number of entries and "-", then one block per entry between
// "<!-start->" and "<!-end->", each value between its own pair of markers. Values are written as
// they were stored: the desktop program takes them exactly as cut, and the page is served as
// plain text, so a browser never reads it as markup. Notes that hold "<!-" are refused on entry,
// so no value can end a marker pair early.
namespace ExchangePage {

QByteArray write(const QList<QueuedEntry> &entries);

// "2024-05-06 08:30" as the program's entry dates: "2024/05/06 08:30:00".
QString listDate(const QString &phoneDate);

} // namespace ExchangePage
