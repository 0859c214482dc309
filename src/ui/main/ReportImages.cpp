#include "ReportImages.h"

#include "ui/common/Pictures.h"

#include <QDir>
#include <QSaveFile>

namespace ReportImages {

bool writeTo(const QString &directory)
{
    if (!QDir().mkpath(directory))
        return false;
    bool allWritten = true;
    for (int i = 1; i <= 9; ++i) {
        const QString name = QStringLiteral("pic%1.gif").arg(i);
        QSaveFile file(QDir(directory).filePath(name));
        if (!file.open(QIODevice::WriteOnly)) {
            allWritten = false;
            continue;
        }
        file.write(Pictures::bytes(name));
        allWritten = file.commit() && allWritten;
    }
    return allWritten;
}

} // namespace ReportImages
