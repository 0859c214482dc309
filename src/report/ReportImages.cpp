#include "ReportImages.h"

#include "platform/SafeFileWriter.h"

#include <QDir>
#include <QFile>

namespace ReportImages {

QByteArray bytesOf(const QString &name)
{
    QFile file(QStringLiteral(":/report/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeTo(const QString &directory)
{
    if (!QDir().mkpath(directory))
        return false;
    bool allWritten = true;
    for (int i = 1; i <= 9; ++i) {
        const QString name = QStringLiteral("pic%1.gif").arg(i);
        // Written again at every start and removed at exit, so they need no flush to disk.
        allWritten = SafeFileWriter::writeFile(QDir(directory).filePath(name), bytesOf(name),
                                               SafeFileWriter::Sync::None)
            && allWritten;
    }
    return allWritten;
}

} // namespace ReportImages
