#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

// The program's files (settings, notices, pages, text exports) are GBK text.
namespace GbkCodec {

// Characters GBK cannot hold become '?'.
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);

// A decoder for GB18030, the superset of GBK that newer files are written in, to be fed a file
// piece by piece: a character split between two pieces is kept until the rest arrives.
QStringDecoder gb18030Decoder();

// Length of the text in bytes of its GBK form: a Chinese character counts 2.
qsizetype byteLength(const QString &text);

// True when every character of the text has a GBK code, so the text reads back unchanged.
bool canEncode(const QString &text);

} // namespace GbkCodec
