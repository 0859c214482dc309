#include "PageFile.h"

#include "platform/GbkCodec.h"
#include "platform/SafeFileWriter.h"

namespace PageFile {

QByteArray bytesOf(const HtmlText &page)
{
    QString text = page.html();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return GbkCodec::encode(text);
}

bool write(const QString &path, const HtmlText &page)
{
    return SafeFileWriter::writeFile(path, bytesOf(page), SafeFileWriter::Sync::None);
}

} // namespace PageFile
