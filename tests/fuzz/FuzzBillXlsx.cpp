// Workbooks of WeChat Pay, or made to look like them. Changed bytes rarely survive the checksums
// of a ZIP archive, so an input is mostly the parts themselves, packed here with QuaZip: the
// workbook, its relations, the first sheet and the shared strings, in that order, separated by a
// NUL byte (XML holds none). An input that begins as a ZIP archive is read as the file itself, so
// that the archive's own headers are tried too.

#include "BillFuzzing.h"
#include "bill/BillReadControl.h"
#include "bill/XlsxBillReader.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <cstddef>
#include <cstdint>

namespace {

const char *const PartNames[] = {
    "xl/workbook.xml",
    "xl/_rels/workbook.xml.rels",
    "xl/worksheets/sheet1.xml",
    "xl/sharedStrings.xml",
};

void pack(const QString &path, const QByteArray &input)
{
    QFile::remove(path);
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        std::abort();
    const QList<QByteArray> parts = input.split('\0');
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(std::size(PartNames)); ++i) {
        QuaZipFile part(&zip);
        if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(PartNames[i]))))
            std::abort();
        part.write(parts.at(i));
        part.close();
    }
    zip.close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = BillFuzzing::inputPath(QStringLiteral("xlsx"));
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (input.startsWith(QByteArrayLiteral("PK\x03\x04")))
        BillFuzzing::writeInput(path, input);
    else
        pack(path, input);
    BillReadControl control;
    BillFuzzing::planAsTheImportDoes(XlsxBillReader::read(path, control));
    return 0;
}
