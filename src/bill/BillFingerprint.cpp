#include "BillFingerprint.h"

#include "app/AmountRange.h"
#include "bill/BillValues.h"

#include <QCryptographicHash>
#include <QStringList>

namespace BillFingerprint {

namespace {

// An amount in one form; one that no book takes, as read or in fen, has no cents to compare and
// its text stands for it.
QString amountKey(const QString &text)
{
    const auto amount = BillValues::amount(text);
    if (!amount || !AmountRange::contains(*amount))
        return text;
    const qint64 cents = BillValues::cents(*amount);
    return AmountRange::contains(double(cents) / 100.0) ? BillValues::centsText(cents) : text;
}

} // namespace

QString keyOf(BillSource source, const BillRow &row)
{
    const auto moment = BillValues::moment(row.time);
    const QStringList fields = {
        billSourceName(source),
        moment ? moment->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : row.time,
        row.direction,
        amountKey(row.amount),
        row.category,
        row.counterparty,
        row.goods,
        row.orderNumber,
        row.merchantOrderNumber,
    };
    // The unit separator appears in no field of a bill.
    return fields.join(QChar(0x1F));
}

QString of(const QString &key, int occurrence)
{
    const QByteArray text = (key + QChar(0x1F) + QString::number(occurrence)).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

} // namespace BillFingerprint
