#pragma once

#include <QByteArray>

// An environment variable set for the lifetime of the object, restored (or removed) afterwards.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_saved(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name.constData(), m_saved);
        else
            qunsetenv(m_name.constData());
    }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    QByteArray m_name;
    bool m_wasSet;
    QByteArray m_saved;
};
