#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

// A throwaway home for one test: KELVOR_ROOT, HOME and the XDG folders point into a temporary
// directory while it lives, so that nothing touches a real user's data, and the update host is
// a loopback address, so that nothing leaves the machine.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString kelvorRoot() const { return m_dir.path() + QStringLiteral("/kelvor/"); }
    QString dataDir() const; // <root>/棠溪舟家庭记账软件
    QString bookDir() const; // <dataDir>/Data/
    QString settingsFile() const; // <root>/Kelvorsoft.p

    // Points KELVOR_ROOT at a folder that cannot be written, so the fallback locations are used.
    void makeRootUnusable();

private:
    void setVariable(const char *name, const QString &value);

    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_saved;
    QList<QByteArray> m_wasUnset;
};
