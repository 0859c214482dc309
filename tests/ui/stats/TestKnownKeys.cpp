/*
 * Tests that KnownKeys adds a key only when its text is not already held. An added text is checked
 * against the stored keys joined with CRLF, so the empty text, a repeat, part of a key, and a text
 * spanning two keys with their CRLF (2\r\n2 across 2012 and 2013) are all skipped. bcd is still
 * added, because the stored text holds bc followed by CRLF, not bcd.
 */
#include "ui/stats/KnownKeys.h"

#include <QTest>

class TestKnownKeys : public QObject
{
    Q_OBJECT
private slots:
    void keyHeldAnywhereIsNotAddedAgain();
};

void TestKnownKeys::keyHeldAnywhereIsNotAddedAgain()
{
    KnownKeys keys;
    const QStringList added = {QString(), // held even by the empty text
                               QStringLiteral("所有年"),
                               QStringLiteral("2012"),
                               QStringLiteral("2012"),
                               QStringLiteral("201"), // part of 2012
                               QStringLiteral("2013"),
                               QStringLiteral("2\r\n2"), // across two keys
                               QStringLiteral("2012/05"),
                               QStringLiteral("12/0"), // part of a longer key added later
                               QStringLiteral("a\r\nbc"),
                               QStringLiteral("bc"),
                               QStringLiteral("bcd")};
    for (const QString &key : added)
        keys.add(key);
    QCOMPARE(
        keys.keys(),
        QStringList({QStringLiteral("所有年"), QStringLiteral("2012"), QStringLiteral("2013"),
                     QStringLiteral("2012/05"), QStringLiteral("a"), QStringLiteral("bc"), QStringLiteral("bcd")}));
    // Each key is stored followed by CRLF, and keys() splits that text. So a\r\nbc, added as one
    // text, comes back as the two keys a and bc, which is why bc is then skipped.
    QCOMPARE(keys.text(), QStringLiteral("所有年\r\n2012\r\n2013\r\n2012/05\r\na\r\nbc\r\nbcd\r\n"));
}

QTEST_GUILESS_MAIN(TestKnownKeys)
#include "TestKnownKeys.moc"
