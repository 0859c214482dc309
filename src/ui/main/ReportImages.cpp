#include "ReportImages.h"

#include "ui/common/Pictures.h"

#include <QDir>
#include <QFile>

namespace ReportImages {

bool writeTo(const QString &directory)
{
    if (!QDir().mkpath(directory))
        return false;
    bool allWritten = true;
    for (int i = 1; i <= 9; ++i) {
        const QString name = QStringLiteral("pic%1.gif").arg(i);
        // Written again at every start and removed at exit, so they need no flush to disk.
        QFile file(QDir(directory).filePath(name));
        const QByteArray bytes = Pictures::bytes(name);
        allWritten = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
            && allWritten;
    }
    return allWritten;
}

} // namespace ReportImages
