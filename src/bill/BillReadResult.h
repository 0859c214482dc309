#pragma once

#include "bill/BillRow.h"
#include "bill/BillSource.h"

#include <QList>
#include <QString>

// What reading a bill file gave.
struct BillReadResult
{
    enum class Outcome { Read, Failed, Cancelled };

    Outcome outcome = Outcome::Failed;
    QString message; // why nothing was read, naming the file and what was expected
    BillSource source = BillSource::Alipay;
    QList<BillRow> rows;

    bool isRead() const { return outcome == Outcome::Read; }
};
