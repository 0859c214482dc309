#include "AccessFormat.h"

#include <QFile>

namespace AccessFormat {

namespace {

// Page 0 of a Jet database: a page type and flags, the engine's signature, then the format
// version (0 for Jet 3, 1 for Jet 4, higher for the later ".accdb" formats).
constexpr char Magic[] = "\x00\x01\x00\x00Standard Jet DB\x00";
constexpr qsizetype MagicSize = sizeof(Magic) - 1;
constexpr qsizetype VersionOffset = 0x14;
constexpr char Jet4Version = 0x01;

} // namespace

bool hasJet4Header(const QByteArray &start)
{
    static_assert(MagicSize == VersionOffset);
    return start.size() >= HeaderSize && start.startsWith(QByteArray::fromRawData(Magic, MagicSize))
        && start.at(VersionOffset) == Jet4Version;
}

bool isAccessFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return hasJet4Header(file.read(HeaderSize));
}

} // namespace AccessFormat
