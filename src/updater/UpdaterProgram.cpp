#include "UpdaterProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace UpdaterProgram {

QString newCopyPath()
{
    // A folder only this user can enter: nobody can put another program under the name that
    // is about to be started.
    QTemporaryDir folder(QDir::tempPath() + u'/' + CopyFolderPrefix + QStringLiteral("XXXXXX"));
    if (!folder.isValid())
        return {};
    folder.setAutoRemove(false);
    return folder.filePath(CopyName);
}

bool isTemporaryCopy(const QString &programPath)
{
    const QFileInfo program(programPath);
    const QFileInfo folder(program.absolutePath());
    return program.fileName() == CopyName && folder.fileName().startsWith(CopyFolderPrefix)
        && QFileInfo(folder.absolutePath()).canonicalFilePath() == QFileInfo(QDir::tempPath()).canonicalFilePath();
}

} // namespace UpdaterProgram
