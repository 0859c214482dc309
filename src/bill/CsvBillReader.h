#pragma once

#include "bill/BillReadResult.h"

class BillReadControl;
class QFile;

// Reads a bill saved as CSV: Alipay's in GBK or GB18030, WeChat Pay's in UTF-8 with or without a
// byte-order mark. The fields are split by libcsv; the text is decoded on the way in, piece by
// piece, so that a large file never sits in memory twice.
class CsvBillReader
{
public:
    // Reads the open file of the given size. Stops early when the control says so.
    static BillReadResult read(QFile &file, const QString &path, qint64 size, BillReadControl &control);
};
