#include "TempHome.h"

#include <QDir>
#include <QFile>

TempHome::TempHome()
{
    const QString base = m_dir.path();
    for (const char *sub : {"kelvor", "home", "config", "data", "cache", "runtime"})
        QDir().mkpath(base + u'/' + QString::fromLatin1(sub));
    QFile::setPermissions(base + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setVariable("KELVOR_ROOT", kelvorRoot());
    setVariable("HOME", base + QStringLiteral("/home"));
    setVariable("XDG_CONFIG_HOME", base + QStringLiteral("/config"));
    setVariable("XDG_DATA_HOME", base + QStringLiteral("/data"));
    setVariable("XDG_CACHE_HOME", base + QStringLiteral("/cache"));
    setVariable("XDG_RUNTIME_DIR", base + QStringLiteral("/runtime"));
    // A started main window checks for updates; the check goes nowhere unless a test serves
    // a version file itself (the discard port, on which nothing answers).
    setVariable("KELVOR_UPDATE_URL", QStringLiteral("http://127.0.0.1:9"));
}

TempHome::~TempHome()
{
    for (const auto &[name, value] : std::as_const(m_saved))
        qputenv(name.constData(), value);
    for (const QByteArray &name : std::as_const(m_wasUnset))
        qunsetenv(name.constData());
}

void TempHome::setVariable(const char *name, const QString &value)
{
    if (qEnvironmentVariableIsSet(name))
        m_saved.append({QByteArray(name), qgetenv(name)});
    else
        m_wasUnset.append(QByteArray(name));
    qputenv(name, value.toLocal8Bit());
}

QString TempHome::dataDir() const
{
    return kelvorRoot() + QStringLiteral("棠溪舟家庭记账软件");
}

QString TempHome::bookDir() const
{
    return dataDir() + QStringLiteral("/Data/");
}

QString TempHome::settingsFile() const
{
    return kelvorRoot() + QStringLiteral("Kelvorsoft.p");
}

void TempHome::makeRootUnusable()
{
    // A plain file where the root folder should be: nothing can be created in it, even by root.
    const QString blocked = m_dir.path() + QStringLiteral("/blocked");
    QFile file(blocked);
    file.open(QIODevice::WriteOnly);
    file.close();
    qputenv("KELVOR_ROOT", (blocked + QStringLiteral("/kelvor")).toLocal8Bit());
}
