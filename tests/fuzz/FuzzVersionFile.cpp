// The version file of the update host, as any server could send it.

#include "net/VersionFile.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const VersionInfo info = VersionFile::read(body);
    // What the update check decides from the fields.
    info.isNewerThan(QStringLiteral("8.0"));
    info.forces(QStringLiteral("8.0"));
    info.canBeInstalled();
    return 0;
}
