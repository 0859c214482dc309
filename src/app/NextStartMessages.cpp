/*
 * Keeps undelivered messages in a UTF-8 file in the data directory by appending each one; take
 * reads, trims and deletes them so they are shown once.
 */
#include "NextStartMessages.h"

#include <QFile>

namespace NextStartMessages {

QString fileIn(const QString &dataDir)
{
    return dataDir + QStringLiteral("/退出时的消息.txt");
}

void keep(const QString &file, const QString &message)
{
    if (file.isEmpty())
        return;
    QFile kept(file);
    if (!kept.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // The blank line after each message separates it from the next; take trims the last one away.
    kept.write(message.toUtf8() + "\n\n");
}

QString take(const QString &file)
{
    QFile kept(file);
    if (!kept.open(QIODevice::ReadOnly))
        return QString();
    const QString messages = QString::fromUtf8(kept.readAll()).trimmed();
    kept.close();
    kept.remove();
    if (messages.isEmpty())
        return QString();
    return QStringLiteral("上次退出时有消息没能显示:\n\n") + messages;
}

} // namespace NextStartMessages
