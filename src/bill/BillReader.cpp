/*
 * Opens a bill file and sends it to the reader for its form. It first checks that the path is an
 * existing, openable, non-empty file no larger than MaxFileBytes. It then looks at the first four
 * bytes: a ZIP archive goes to XlsxBillReader by path, and anything else goes to CsvBillReader
 * with the open file. Each refusal leaves the outcome at Failed with a message that names the
 * file.
 */
#include "BillReader.h"

#include "bill/BillMessages.h"
#include "bill/BillReadControl.h"
#include "bill/CsvBillReader.h"
#include "bill/XlsxBillReader.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Every XLSX workbook is a ZIP archive, which begins with a local file header.
const QByteArray ZipMark = QByteArrayLiteral("PK\x03\x04");

} // namespace

BillReadResult BillReader::read(const QString &path, BillReadControl &control)
{
    BillReadResult result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.message = BillMessages::cannotOpen(path, QStringLiteral("文件不存在"));
        return result;
    }
    if (!info.isFile()) {
        result.message = BillMessages::cannotOpen(path, QStringLiteral("这不是一个文件"));
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message = BillMessages::cannotOpen(path, file.errorString());
        return result;
    }
    const qint64 size = file.size();
    if (size == 0) {
        result.message = BillMessages::empty(path);
        return result;
    }
    if (size > MaxFileBytes) {
        result.message = BillMessages::tooLarge(path, size, MaxFileBytes);
        return result;
    }
    // peek() leaves the bytes unread, so the CSV reader still starts at the file's first byte.
    if (file.peek(ZipMark.size()) == ZipMark) {
        // The XLSX reader opens the archive itself by its path.
        file.close();
        return XlsxBillReader::read(path, control);
    }
    return CsvBillReader::read(file, path, size, control);
}

BillReadResult BillReader::read(const QString &path)
{
    BillReadControl control;
    return read(path, control);
}
