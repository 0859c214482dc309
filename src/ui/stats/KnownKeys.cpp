#include "KnownKeys.h"

#include <algorithm>

void KnownKeys::add(const QString &key)
{
    if (isHeld(key))
        return;
    m_text += key + QStringLiteral("\r\n");
    m_added.insert(key);
    m_longest = std::max(m_longest, key.size());
}

bool KnownKeys::isHeld(const QString &key) const
{
    if (key.isEmpty() || m_added.contains(key))
        return true; // the empty key lies in any text
    // A key without line ends can only lie within one key of the text; when no key is longer,
    // only in one that equals it. So the thousands of days of a book are not each looked for
    // in the whole text.
    const bool oneLine = !key.contains(u'\r') && !key.contains(u'\n');
    if (oneLine && key.size() >= m_longest)
        return false;
    return m_text.contains(key);
}

QStringList KnownKeys::keys() const
{
    QStringList keys = m_text.split(QStringLiteral("\r\n"));
    keys.removeLast(); // the empty text after the last line end
    return keys;
}
