#pragma once

#include "net/MobileEntry.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

// The list page of the mobile entry service, cut into entries. The page announces its number of
// entries after the word "recordcount" (up to the next "-") and holds one block per entry between
// "<!-start->" and "<!-end->"; inside a block each value stands between its own pair of markers,
// in any order. Markers are matched without regard to case, and values may span lines.
struct ServicePage
{
    // The announced number, truncated toward zero; 0 when the word is missing or not followed
    // by a number. It only tells whether there is anything at all.
    int count = 0;
    // One entry per block, in page order; empty when count is 0 or less, whatever blocks the
    // page holds. A missing marker pair leaves its field empty.
    QList<MobileEntry> entries;
};

Q_DECLARE_METATYPE(ServicePage)

// The reply body as text: the bytes up to the first zero byte, read as UTF-8 (broken sequences
// become replacement characters, no error), then narrowed to what GBK can hold, as all text of
// the program is: characters without a GBK code become "?".
QString decodeServicePage(const QByteArray &body);

// Cuts a decoded page into its announced count and its entries.
ServicePage parseServicePage(const QString &page);
