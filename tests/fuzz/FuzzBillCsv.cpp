// Bills saved as CSV by the payment services, or made to look like them: the reader decodes GBK,
// GB18030 or UTF-8, finds the header among the lines before it, splits the fields with libcsv,
// and the rows are planned as the import plans them.

#include "BillFuzzing.h"
#include "bill/BillReadControl.h"
#include "bill/CsvBillReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = BillFuzzing::inputPath(QStringLiteral("csv"));
    BillFuzzing::writeInput(path, QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    BillReadControl control;
    BillFuzzing::planAsTheImportDoes(CsvBillReader::read(file, path, qint64(size), control));
    return 0;
}
