#include "KnownKeys.h"

void KnownKeys::add(const QString &key)
{
    if (m_added.contains(key) || m_text.contains(key))
        return;
    m_text += key + QStringLiteral("\r\n");
    m_added.insert(key);
}

QStringList KnownKeys::keys() const
{
    QStringList keys = m_text.split(QStringLiteral("\r\n"));
    keys.removeLast(); // the empty text after the last line end
    return keys;
}
