// The GBK codec on any bytes: decoding never fails, and what is decoded encodes back to text
// that decodes the same, as every file of the program is read and written.

#include "platform/GbkCodec.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = GbkCodec::decode(bytes);
    const QByteArray encoded = GbkCodec::encode(text);
    if (GbkCodec::byteLength(text) != encoded.size())
        std::abort();
    // Once through the codec, text is stable.
    if (GbkCodec::decode(encoded) != GbkCodec::decode(GbkCodec::encode(GbkCodec::decode(encoded))))
        std::abort();
    if (GbkCodec::canEncode(text) && GbkCodec::decode(encoded) != text)
        std::abort();
    return 0;
}
