#include "PageFile.h"

#include "platform/GbkCodec.h"
#include "platform/SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstring>

namespace PageFile {

QByteArray bytesOf(const HtmlText &page)
{
    // One pass over the text: ASCII is copied, line ends become CR LF, and every other
    // character is converted once per page (pages hold few different ones). A GBK character
    // takes at most two bytes, as does a line end.
    const QString &text = page.html();
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char *out = bytes.data();
    QHash<char16_t, QByteArray> converted;
    const char16_t *at = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *const end = at + text.size();
    while (at < end) {
        const char16_t c = *at;
        if (c < 0x80) {
            if (c == u'\r' && at + 1 < end && at[1] == u'\n') {
                ++at; // the line feed that follows writes the whole line end
                continue;
            }
            if (c == u'\n')
                *out++ = '\r';
            *out++ = char(c);
            ++at;
            continue;
        }
        QByteArray code;
        qsizetype room = 2; // bytes that the converted units may take
        if (QChar::isHighSurrogate(c) && at + 1 < end && QChar::isLowSurrogate(at[1])) {
            code = GbkCodec::encode(QString(reinterpret_cast<const QChar *>(at), 2));
            room = 4;
            at += 2;
        } else {
            auto known = converted.constFind(c);
            if (known == converted.constEnd())
                known = converted.insert(c, GbkCodec::encode(QString(QChar(c))));
            code = *known;
            ++at;
        }
        const qsizetype size = std::min(code.size(), room);
        std::memcpy(out, code.constData(), size_t(size));
        out += size;
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

WrittenPage write(const QString &path, const HtmlText &page)
{
    SafeFileWriter writer(path, SafeFileWriter::Sync::None);
    if (writer.open() && writer.write(bytesOf(page)) && writer.commit())
        return {path, QString()};
    QFile::remove(path);
    return {path,
            QStringLiteral("报表页面无法写入: ") + QFileInfo(path).absolutePath() + QStringLiteral("\n\n")
                + writer.errorText()};
}

} // namespace PageFile
