#pragma once

#include "bill/BillRow.h"
#include "bill/BillSource.h"

#include <QString>

// The fingerprint of a row of a bill: a digest of every field that stays the same between two
// exports of the same payment (time, 收/支, amount, category, counterparty, goods and both order
// numbers; not the status, which moves on, nor the payment method). Times and amounts enter in
// one form, so that the CSV and the XLSX export of a payment agree.
namespace BillFingerprint {

// The fields as they enter the digest; rows with equal keys are told apart by their occurrence.
QString keyOf(BillSource source, const BillRow &row);
// The digest of the key of the occurrence-th row (from 1) with that key in the same file.
QString of(const QString &key, int occurrence);

} // namespace BillFingerprint
