#include "BillFingerprint.h"

#include "app/AmountRange.h"
#include "bill/BillValues.h"

#include <QCryptographicHash>
#include <QStringList>

namespace BillFingerprint {

QString keyOf(BillSource source, const BillRow &row)
{
    const auto moment = BillValues::moment(row.time);
    const auto amount = BillValues::amount(row.amount);
    const QStringList fields = {
        billSourceName(source),
        moment ? moment->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : row.time,
        row.direction,
        // An amount no book takes has no cents to compare; its text stands for it.
        amount && AmountRange::contains(*amount) ? BillValues::centsText(BillValues::cents(*amount)) : row.amount,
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
