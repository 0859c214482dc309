#pragma once

#include "bill/BillReadResult.h"

class BillReadControl;

// Reads the bill of a payment service from a file of either form, CSV or XLSX, told apart by
// their content rather than by their names.
class BillReader
{
public:
    // A month's bill is far smaller; a file beyond this is refused before it is read.
    static constexpr qint64 MaxFileBytes = 64LL * 1024 * 1024;

    static BillReadResult read(const QString &path, BillReadControl &control);
    static BillReadResult read(const QString &path);
};
