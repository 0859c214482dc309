/*
 * Checks Settings, which keeps key=value lines under [section] heads in a GBK file. A missing or
 * garbled file reads as defaults. Writes change only their own key, keep other sections and
 * foreign lines, and end new lines in CRLF. Flags are on only for 真 and numbers are read from the
 * start. Failed writes leave the file whole and are reported in one dialog, changes made by
 * another program are seen, and a symbolic link stays a link.
 */
#include "FileSizeLimit.h"
#include "ScriptedDialogs.h"
#include "app/Settings.h"
#include "platform/GbkCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The section every test reads and writes; other sections in the fixtures must stay as they were.
const QString Section = QStringLiteral("棠溪舟家庭记账软件");

// For a missing file the open fails and readAll gives an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Writes raw bytes without Settings, to leave a file as another program would; a failing QVERIFY
// here returns only from this helper.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void missingFileReadsDefaults();
    void writeCreatesGbkFileWithOneSection();
    void rewriteReplacesOnlyItsKey();
    void otherSectionsAndForeignLinesAreKept();
    void onlyTheTrueFlagIsOn_data();
    void onlyTheTrueFlagIsOn();
    void numbersReadFromTheStart_data();
    void numbersReadFromTheStart();
    void garbledFileReadsDefaults();
    void lineBreaksInValuesCannotAddKeys();
    void longValuesAreCut();
    void unwritableFileIsReported();
    void filesOfOtherWritersAreExtended_data();
    void filesOfOtherWritersAreExtended();
    void failedWriteKeepsTheWholeFile();
    void fileChangedByAnotherProgramIsReadAgain();
    void linkedFileStaysALink();
};

void TestSettings::missingFileReadsDefaults()
{
    QTemporaryDir dir;
    const Settings settings(dir.filePath(QStringLiteral("Kelvorsoft.p")), Section);
    QCOMPARE(settings.read(Keys::BookFileName), QString());
    QCOMPARE(settings.readNumber(Keys::ListView), 0.0);
    QVERIFY(!settings.readFlag(Keys::HideToTray));
    QVERIFY(!settings.readFlag(Keys::KeepEditorOpen));
    QVERIFY(!settings.readFlag(Keys::DeleteWithoutAsking));
    // With nothing stored, the three backup flags default to on and the other flags to off.
    QVERIFY(settings.readFlag(Keys::BackupAtExit));
    QVERIFY(settings.readFlag(Keys::BackupOncePerDay));
    QVERIFY(settings.readFlag(Keys::PruneOldBackups));
    // The second argument is the value returned when the key is absent.
    QCOMPARE(settings.read(QStringLiteral("位置"), QStringLiteral("3")), QStringLiteral("3"));
    QVERIFY(!QFile::exists(settings.filePath())); // reading never creates the file
}

void TestSettings::writeCreatesGbkFileWithOneSection()
{
    QTemporaryDir dir;
    const Settings settings(dir.filePath(QStringLiteral("Kelvorsoft.p")), Section);
    QVERIFY(settings.write(Keys::BookFileName, QStringLiteral("我的账目1.mdb")));
    QVERIFY(settings.writeFlag(Keys::HideToTray, true));

    // Exact bytes: the section head comes first, each line ends in CRLF, keys keep their write
    // order, and a true flag is stored as 真.
    const QByteArray expected = GbkCodec::encode(
        QStringLiteral("[棠溪舟家庭记账软件]\r\n数据库文件名=我的账目1.mdb\r\n最小化时隐藏到托盘图标=真\r\n"));
    QCOMPARE(fileBytes(settings.filePath()), expected);
    QCOMPARE(settings.read(Keys::BookFileName), QStringLiteral("我的账目1.mdb"));
    QVERIFY(settings.readFlag(Keys::HideToTray));
}

void TestSettings::rewriteReplacesOnlyItsKey()
{
    QTemporaryDir dir;
    const Settings settings(dir.filePath(QStringLiteral("s.p")), Section);
    settings.write(QStringLiteral("显示记录"), QStringLiteral("1"));
    settings.write(QStringLiteral("位置"), QStringLiteral("0"));
    // Writing 显示记录 again changes its line in place instead of adding a second one, so 位置 stays
    // after it.
    settings.write(QStringLiteral("显示记录"), QStringLiteral("2"));
    QCOMPARE(settings.read(QStringLiteral("显示记录")), QStringLiteral("2"));
    QCOMPARE(settings.read(QStringLiteral("位置")), QStringLiteral("0"));
    QCOMPARE(GbkCodec::decode(fileBytes(settings.filePath())),
             QStringLiteral("[棠溪舟家庭记账软件]\r\n显示记录=2\r\n位置=0\r\n"));
}

void TestSettings::otherSectionsAndForeignLinesAreKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.p"));
    // A file from another writer: LF line ends, a comment, blanks around =, and sections both
    // before and after ours.
    const QByteArray before = GbkCodec::encode(
        QStringLiteral("; 注释\n[软件升级]\nurl = http://example.org/a.exe\n\n[棠溪舟家庭记账软件]\n"
                       "显示记录 = 1\n\n[其他]\n显示记录=9\n"));
    writeBytes(path, before);
    const Settings settings(path, Section);
    QCOMPARE(settings.read(QStringLiteral("显示记录")), QStringLiteral("1"));

    QVERIFY(settings.write(QStringLiteral("切换外观"), Keys::On));
    QVERIFY(settings.write(QStringLiteral("显示记录"), QStringLiteral("2")));
    const QString after = GbkCodec::decode(fileBytes(path));
    // Only our section changes. The rewritten key keeps its LF ending but loses the blanks around
    // =, the new key goes after the section's last key with CRLF even in an LF file, and the same
    // key in [其他] keeps 9.
    QCOMPARE(after,
             QStringLiteral("; 注释\n[软件升级]\nurl = http://example.org/a.exe\n\n[棠溪舟家庭记账软件]\n"
                            "显示记录=2\n切换外观=真\r\n\n[其他]\n显示记录=9\n"));
    QCOMPARE(Settings(path, QStringLiteral("其他")).read(QStringLiteral("显示记录")), QStringLiteral("9"));
}

void TestSettings::onlyTheTrueFlagIsOn_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("on");
    // Only the exact text 真 is on; true, 1 and empty are off, so a stored empty value overrides
    // BackupAtExit's on default.
    QTest::newRow("真") << "真" << true;
    QTest::newRow("假") << "假" << false;
    QTest::newRow("true") << "true" << false;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSettings::onlyTheTrueFlagIsOn()
{
    QFETCH(QString, stored);
    QFETCH(bool, on);
    QTemporaryDir dir;
    const Settings settings(dir.filePath(QStringLiteral("s.p")), Section);
    settings.write(Keys::BackupAtExit, stored);
    QCOMPARE(settings.readFlag(Keys::BackupAtExit), on);
}

void TestSettings::numbersReadFromTheStart_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("number");
    QTest::newRow("two") << "2" << 2.0;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // Reading stops at the first non-numeric character, so 3x gives 3 and text with no leading
    // number gives 0.
    QTest::newRow("number then text") << "3x" << 3.0;
}

void TestSettings::numbersReadFromTheStart()
{
    QFETCH(QString, stored);
    QFETCH(double, number);
    QTemporaryDir dir;
    const Settings settings(dir.filePath(QStringLiteral("s.p")), Section);
    settings.write(Keys::ListView, stored);
    QCOMPARE(settings.readNumber(Keys::ListView), number);
}

void TestSettings::garbledFileReadsDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.p"));
    QByteArray junk;
    // Fills 4096 bytes by a fixed formula, giving a file with no recognisable section.
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919) % 256));
    writeBytes(path, junk);
    const Settings settings(path, Section);
    QVERIFY(settings.readFlag(Keys::BackupAtExit));
    QCOMPARE(settings.read(Keys::BookFileName), QString());
    // A write still works and keeps the junk before it.
    QVERIFY(settings.write(Keys::BookFileName, QStringLiteral("a.mdb")));
    QCOMPARE(settings.read(Keys::BookFileName), QStringLiteral("a.mdb"));
    QVERIFY(fileBytes(path).startsWith(junk.left(100)));
}

void TestSettings::lineBreaksInValuesCannotAddKeys()
{
    QTemporaryDir dir;
    const Settings settings(dir.filePath(QStringLiteral("s.p")), Section);
    // The value carries CRLF and a second key=value; written as it is, it would put 删除记录时不询问=真
    // into the section, and that key must not read as on.
    settings.write(Keys::BookFileName, QStringLiteral("a.mdb\r\n删除记录时不询问=真"));
    QVERIFY(!settings.readFlag(Keys::DeleteWithoutAsking));
}

void TestSettings::longValuesAreCut()
{
    QTemporaryDir dir;
    const Settings settings(dir.filePath(QStringLiteral("s.p")), Section);
    settings.write(QStringLiteral("长"), QString(6000, QChar(u'中'))); // 12000 bytes in GBK
    const QString read = settings.read(QStringLiteral("长"));
    // The value read back has MaxValueBytes / 2 characters, which is exactly MaxValueBytes bytes
    // of two-byte characters, with no half character at the end.
    QCOMPARE(read.size(), Settings::MaxValueBytes / 2);
    QVERIFY(read.front() == QChar(u'中') && read.back() == QChar(u'中'));
}

void TestSettings::unwritableFileIsReported()
{
    // Answers the single expected message box with OK, so the test does not wait for a user.
    ScriptedDialogs dialogs;
    dialogs.answerOk();
    // The folder under /proc does not exist, so the file cannot be created.
    const QString path = QStringLiteral("/proc/kelvor-no-such-dir/s.p");
    const Settings settings(path, Section);
    QVERIFY(!settings.write(Keys::ListView, QStringLiteral("1")));
    QCOMPARE(settings.readNumber(Keys::ListView), 0.0);
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY(dialogs.last().text.startsWith(QStringLiteral("设置没有保存: ") + path));
}

void TestSettings::filesOfOtherWritersAreExtended_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Each row is a file left by another writer and the exact text after writing 位置=0. A missing
    // final line break gets CRLF before the new key.
    QTest::newRow("last line without a line break") << "[棠溪舟家庭记账软件]\r\n数据库文件名=home.mdb"
                                                    << "[棠溪舟家庭记账软件]\r\n数据库文件名=home.mdb\r\n位置=0\r\n";
    QTest::newRow("line feeds only, no final break")
        << "[棠溪舟家庭记账软件]\n数据库文件名=home.mdb\n显示记录=1"
        << "[棠溪舟家庭记账软件]\n数据库文件名=home.mdb\n显示记录=1\r\n位置=0\r\n";
    QTest::newRow("section head without a line break") << "[棠溪舟家庭记账软件]"
                                                       << "[棠溪舟家庭记账软件]\r\n位置=0\r\n";
    // The new key goes at the end of our section, before the blank line and the next section.
    QTest::newRow("blank lines and another section after")
        << "[棠溪舟家庭记账软件]\r\n数据库文件名=home.mdb\r\n\r\n[软件升级]\r\nurl=x"
        << "[棠溪舟家庭记账软件]\r\n数据库文件名=home.mdb\r\n位置=0\r\n\r\n[软件升级]\r\nurl=x";
    QTest::newRow("other section only, no final break") << "[软件升级]\r\nurl=x"
                                                        << "[软件升级]\r\nurl=x\r\n[棠溪舟家庭记账软件]\r\n位置=0\r\n";
    // A carriage return alone is no line break: a section written after it would join its line.
    QTest::newRow("other section ending in a carriage return")
        << "[软件升级]\r\nurl=x\r"
        << "[软件升级]\r\nurl=x\r\n[棠溪舟家庭记账软件]\r\n位置=0\r\n";
    // A lone CR at the end is completed to CRLF instead of gaining a second line break.
    QTest::newRow("last key ending in a carriage return")
        << "[棠溪舟家庭记账软件]\r\n数据库文件名=home.mdb\r"
        << "[棠溪舟家庭记账软件]\r\n数据库文件名=home.mdb\r\n位置=0\r\n";
}

void TestSettings::filesOfOtherWritersAreExtended()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kelvorsoft.p"));
    writeBytes(path, GbkCodec::encode(before));
    const Settings settings(path, Section);
    // Read before writing, so the check at the end shows that the write left existing keys as they
    // were.
    const QString bookBefore = settings.read(Keys::BookFileName);
    QVERIFY(settings.write(QStringLiteral("位置"), QStringLiteral("0")));
    QCOMPARE(GbkCodec::decode(fileBytes(path)), after);
    QCOMPARE(settings.read(Keys::BookFileName), bookBefore);
    QCOMPARE(settings.read(QStringLiteral("位置")), QStringLiteral("0"));
}

void TestSettings::failedWriteKeepsTheWholeFile()
{
    ScriptedDialogs dialogs;
    dialogs.answerOk();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kelvorsoft.p"));
    const QByteArray before = GbkCodec::encode(
        QStringLiteral("[棠溪舟家庭记账软件]\r\n数据库文件名=旅行.mdb\r\n显示记录=2\r\n"));
    writeBytes(path, before);
    const Settings settings(path, Section);
    {
        // The write is made while a FileSizeLimit of 16 is in force; the block ends it before the
        // file is checked.
        FileSizeLimit fullDisk(16);
        QVERIFY(!settings.write(QStringLiteral("切换外观"), Keys::On));
    }
    // The failed write leaves the old bytes and no leftover file beside them.
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Kelvorsoft.p")});
    QCOMPARE(settings.read(Keys::BookFileName), QStringLiteral("旅行.mdb"));
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY(dialogs.last().text.startsWith(QStringLiteral("磁盘已满,设置没有保存: ") + path));
}

void TestSettings::fileChangedByAnotherProgramIsReadAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kelvorsoft.p"));
    const Settings settings(path, Section);
    QVERIFY(settings.write(Keys::ListView, QStringLiteral("1")));
    QCOMPARE(settings.readNumber(Keys::ListView), 1.0);
    // Same size, written in place by another program.
    writeBytes(path, GbkCodec::encode(QStringLiteral("[棠溪舟家庭记账软件]\r\n显示记录=2\r\n")));
    // Read again even though the size has not changed, so Settings must notice the change some
    // other way than by size.
    QCOMPARE(settings.readNumber(Keys::ListView), 2.0);
    QVERIFY(QFile::remove(path));
    QCOMPARE(settings.readNumber(Keys::ListView), 0.0);
}

void TestSettings::linkedFileStaysALink()
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("synced/Kelvorsoft.p"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("synced"))));
    writeBytes(real, GbkCodec::encode(QStringLiteral("[棠溪舟家庭记账软件]\r\n显示记录=1\r\n")));
    const QString link = dir.filePath(QStringLiteral("Kelvorsoft.p"));
    // Our path is a symbolic link into synced/; the write must update the target and leave the
    // link in place.
    QVERIFY(QFile::link(real, link));
    const Settings settings(link, Section);
    QVERIFY(settings.write(Keys::ListView, QStringLiteral("2")));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(Settings(real, Section).readNumber(Keys::ListView), 2.0);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "TestSettings.moc"
