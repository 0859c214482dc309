#pragma once

#include <QByteArray>
#include <QString>

// The program's files (settings, notices, pages, text exports) are GBK text.
namespace GbkCodec {

// Characters GBK cannot hold become '?'.
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);

// Length of the text in bytes of its GBK form: a Chinese character counts 2.
qsizetype byteLength(const QString &text);

// True when every character of the text has a GBK code, so the text reads back unchanged.
bool canEncode(const QString &text);

} // namespace GbkCodec
