#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

// The Access books of the Windows version that the tests read, kept outside the project.
namespace LegacyFixtures {

// The first of the books that is missing from dir, empty when all are there.
inline QString firstMissing(const QString &dir)
{
    for (const char *name : {"family-2012.mdb", "protected.mdb", "empty.mdb", "not-a-book.mdb"}) {
        const QString path = dir + u'/' + QLatin1String(name);
        if (!QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

} // namespace LegacyFixtures

// Fails the test, naming the file, when a fixture book is missing.
#define REQUIRE_LEGACY_FIXTURES(dir)                                                                                   \
    do {                                                                                                               \
        const QString missingFixture = LegacyFixtures::firstMissing(dir);                                              \
        if (!missingFixture.isEmpty())                                                                                 \
            QFAIL(qPrintable(QStringLiteral("fixture book missing: ") + missingFixture));                              \
    } while (false)
