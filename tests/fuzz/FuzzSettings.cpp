// The settings file, as a user, another program or a damaged disk could leave it: it is read,
// and a key written into it reads back as written while every other key keeps its value.

#include "app/LedgerApp.h"
#include "app/Settings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

namespace {

const QString Section = LedgerApp::Title;
const QStringList SomeKeys = {QStringLiteral("数据库文件名"), QStringLiteral("位置"), QStringLiteral("显示记录"),
                              QStringLiteral("x")};

QString settingsPath()
{
    // A folder of its own in memory where there is one: every input is written and read back.
    static const QString path = [] {
        const QString base = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString dir = base + QStringLiteral("/kelvor-fuzz-settings-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(dir);
        return dir + QStringLiteral("/Kelvorsoft.p");
    }();
    return path;
}

// The settings keep what they parsed until the file changes; each input is a change.
void markChanged(const QString &path)
{
    static qint64 counter = 0;
    ++counter;
    const timespec times[2] = {{counter, 0}, {counter, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = settingsPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    markChanged(path);

    const Settings settings(path, Section);
    QStringList before;
    for (const QString &key : SomeKeys)
        before.append(settings.read(key, QStringLiteral("<none>")));
    settings.readFlag(SomeKeys.at(0), true);
    settings.readNumber(SomeKeys.at(1));

    // A write replaces its own key only.
    const QString written = QStringLiteral("新值 1");
    if (!settings.write(SomeKeys.at(3), written))
        return 0;
    markChanged(path);
    if (settings.read(SomeKeys.at(3)) != written)
        std::abort();
    for (int i = 0; i < 3; ++i) {
        if (settings.read(SomeKeys.at(i), QStringLiteral("<none>")) != before.at(i))
            std::abort();
    }
    return 0;
}
