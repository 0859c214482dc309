#include "platform/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A fake install prefix laid out by the same folders that `cmake --install` uses, so that the
// helper lookup is checked against where helpers really get installed.
class TestProgramFiles : public QObject
{
    Q_OBJECT
private slots:
    void helperProgram_data();
    void helperProgram();
    void helperOfTheRunningProgramIsLookedUpBesideIt();
    void dataFile_data();
    void dataFile();
};

namespace {

const QString ProgramDir = QStringLiteral(KELVOR_INSTALL_BINDIR);
const QString InstalledHelperDir = QStringLiteral(KELVOR_HELPER_INSTALL_DIR);
const QString BesideProgram = ProgramDir;
const QString InstalledDataDir = QStringLiteral(KELVOR_DATA_INSTALL_DIR);
// The build folder keeps its copy of the data below the program's own folder.
const QString DataInBuild = ProgramDir + QStringLiteral("/share/kelvor-ledger");

bool createFile(const QString &path, bool executable)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n") < 0)
        return false;
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    return file.setPermissions(permissions);
}

} // namespace

void TestProgramFiles::helperProgram_data()
{
    // Folders below the prefix holding a file named like the helper; "-" marks one that is not
    // executable. The expected folder is empty when the helper is not to be found.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("expectedIn");

    QTest::newRow("installed") << QStringList{InstalledHelperDir} << InstalledHelperDir;
    QTest::newRow("build folder, beside the program") << QStringList{BesideProgram} << BesideProgram;
    QTest::newRow("installed one wins") << QStringList{InstalledHelperDir, BesideProgram} << InstalledHelperDir;
    QTest::newRow("missing") << QStringList{} << QString();
    QTest::newRow("not executable") << QStringList{u'-' + InstalledHelperDir} << QString();
    QTest::newRow("only in an unrelated folder") << QStringList{QStringLiteral("share/kelvor-ledger")} << QString();
}

void TestProgramFiles::helperProgram()
{
    QFETCH(QStringList, present);
    QFETCH(QString, expectedIn);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QString helper = QStringLiteral("kelvor-ledger-helper");
    QVERIFY(QDir().mkpath(prefix.filePath(ProgramDir)));
    for (const QString &folder : std::as_const(present)) {
        const bool executable = !folder.startsWith(u'-');
        const QString relative = executable ? folder : folder.mid(1);
        QVERIFY(createFile(prefix.filePath(relative + u'/' + helper), executable));
    }

    const QString found = ProgramFiles::helperProgram(helper, prefix.filePath(ProgramDir));
    const QString expected = expectedIn.isEmpty() ? QString()
                                                  : QDir::cleanPath(prefix.filePath(expectedIn + u'/' + helper));
    QCOMPARE(found, expected);
}

void TestProgramFiles::helperOfTheRunningProgramIsLookedUpBesideIt()
{
    // This test program stands in for the program: its own executable is a "helper" beside it.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QCOMPARE(ProgramFiles::helperProgram(self), QDir::cleanPath(QCoreApplication::applicationFilePath()));
    QVERIFY(ProgramFiles::helperProgram(QStringLiteral("no-such-helper")).isEmpty());
}

void TestProgramFiles::dataFile_data()
{
    // Folders below the prefix holding the manual's first page; "/" marks a folder of that
    // name in place of the file.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("expectedIn");

    QTest::newRow("installed") << QStringList{InstalledDataDir} << InstalledDataDir;
    QTest::newRow("build folder") << QStringList{DataInBuild} << DataInBuild;
    QTest::newRow("installed one wins") << QStringList{DataInBuild, InstalledDataDir} << InstalledDataDir;
    QTest::newRow("missing") << QStringList{} << QString();
    QTest::newRow("a folder, not a file") << QStringList{u'/' + InstalledDataDir} << QString();
    QTest::newRow("only beside the program") << QStringList{ProgramDir} << QString();
}

void TestProgramFiles::dataFile()
{
    QFETCH(QStringList, present);
    QFETCH(QString, expectedIn);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QString page = QStringLiteral("help/index.html");
    QVERIFY(QDir().mkpath(prefix.filePath(ProgramDir)));
    for (const QString &folder : std::as_const(present)) {
        if (folder.startsWith(u'/'))
            QVERIFY(QDir().mkpath(prefix.filePath(folder.mid(1) + u'/' + page)));
        else
            QVERIFY(createFile(prefix.filePath(folder + u'/' + page), false));
    }

    const QString expected = expectedIn.isEmpty() ? QString()
                                                  : QDir::cleanPath(prefix.filePath(expectedIn + u'/' + page));
    QCOMPARE(ProgramFiles::dataFile(page, prefix.filePath(ProgramDir)), expected);
}

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "TestProgramFiles.moc"
