#include "GbkCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace GbkCodec {

namespace {

// Encodes one character (or surrogate pair); empty when GBK has no code for it.
QByteArray encodeOne(QStringView piece)
{
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(piece);
    if (encoder.hasError())
        return {};
    return bytes;
}

} // namespace

QByteArray encode(const QString &text)
{
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray whole = encoder.encode(text);
    if (!encoder.hasError())
        return whole;

    // Slow path: some character has no GBK code; replace each such one by '?'.
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray bytes = encodeOne(QStringView(text).mid(i, len));
        if (bytes.isEmpty() || (bytes == "?" && text.at(i) != u'?'))
            out.append('?');
        else
            out.append(bytes);
        i += len - 1;
    }
    return out;
}

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QStringDecoder gb18030Decoder()
{
    QStringDecoder decoder("GB18030");
    if (!decoder.isValid())
        decoder = QStringDecoder("GBK");
    return decoder;
}

bool canEncode(const QString &text)
{
    return decode(encode(text)) == text;
}

qsizetype byteLength(const QString &text)
{
    return encode(text).size();
}

} // namespace GbkCodec
