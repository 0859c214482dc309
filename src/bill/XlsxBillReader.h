#pragma once

#include "bill/BillReadResult.h"

class BillReadControl;

// Reads a bill saved as an XLSX workbook (WeChat Pay's only export since 2025): the first sheet,
// its shared strings and inline strings. The workbook is opened with QuaZip and its parts read
// with QXmlStreamReader, fed piece by piece, so that neither a large sheet nor a part that
// unpacks to far more than it claims is ever held whole.
class XlsxBillReader
{
public:
    // Nothing a real bill needs comes near this; a part that unpacks beyond it is refused.
    static constexpr qint64 MaxUnpackedBytes = 192LL * 1024 * 1024;

    static BillReadResult read(const QString &path, BillReadControl &control);
};
