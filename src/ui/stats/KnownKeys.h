#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Period keys seen so far during this run, as one text in which every key is followed by
// CR LF. The list only grows, and a key is added only when the text does not already hold it
// anywhere, even as part of a longer key.
class KnownKeys
{
public:
    void add(const QString &key);

    const QString &text() const { return m_text; }
    QStringList keys() const;
    bool isEmpty() const { return m_text.isEmpty(); }

private:
    bool isHeld(const QString &key) const;

    QString m_text;
    QSet<QString> m_added; // a quick answer for keys that were added before
    qsizetype m_longest = 0; // the length of the longest key added
};
