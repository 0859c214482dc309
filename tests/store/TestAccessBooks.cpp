/*
 * Checks the conversion of Access (Jet 4) books from the Windows version into SQLite books. It
 * covers header recognition, Jet date conversion, the header read for the book list, and whole
 * conversions of fixture files copied into a fresh temporary home for each test. A successful
 * conversion replaces the file at the same path with a SQLite book and keeps the original beside
 * it under an .access name. The results are read through the small Book helper with plain SQL.
 * Failure cases use SHA-256 hashes of file contents to check that the original and the folder
 * listing stay as before. Some tests first patch bytes of the copied file to reach cases no
 * fixture holds.
 */
#include "LegacyFixtures.h"
#include "TempHome.h"
#include "app/AmountRange.h"
#include "db/DbConnection.h"
#include "store/AccessBookConverter.h"
#include "store/AccessFormat.h"
#include "store/AccessReader.h"
#include "store/BookSchema.h"
#include "store/BookTemplate.h"
#include "store/PasswordHash.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <limits>

// Books written by the Windows version, described one by one in the README beside them.
const QString FixtureDir = QStringLiteral(LEGACY_ACCESS_FIXTURES);

namespace {

// Joins without checking that the file exists, so a missing fixture shows up later as a failed
// open or copy.
QString fixture(const QString &name)
{
    return FixtureDir + u'/' + name;
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Returns an empty array when the file cannot be opened. A file that is missing both before and
// after a call therefore compares equal, which the missing-file refusal case relies on.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return sha256(file.readAll());
}

// Sets the AutoNumber counter kept in a table definition page of an Access file, as if the
// entries after the last one had been deleted. The page is found by its row count and counter.
bool setAutoNumberCounter(const QString &path, quint32 rows, quint32 counter, quint32 newCounter)
{
    constexpr qint64 PageSize = 4096;
    constexpr int RowsOffset = 16;
    constexpr int CounterOffset = 20;
    QFile file(path);
    // Placed copies are read-only, so owner write permission is added before opening for read and
    // write.
    if (!file.setPermissions(file.permissions() | QFile::WriteOwner) || !file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    int found = 0;
    for (qint64 page = 0; page + PageSize <= bytes.size(); page += PageSize) {
        const auto *data = reinterpret_cast<const uchar *>(bytes.constData() + page);
        // A page qualifies only if its first byte is 0x02 and both little-endian 32-bit fields
        // hold the expected values. For the call in numberingContinues that means 40 rows and
        // counter 42, which becomes 50.
        if (data[0] == 0x02 && qFromLittleEndian<quint32>(data + RowsOffset) == rows
            && qFromLittleEndian<quint32>(data + CounterOffset) == counter) {
            qToLittleEndian(newCounter, bytes.data() + page + CounterOffset);
            ++found;
        }
    }
    // Exactly one matching page is required: with none or several it returns false without
    // writing. Otherwise the whole buffer is written back from the start of the file.
    return found == 1 && file.seek(0) && file.write(bytes) == bytes.size();
}

QStringList filesIn(const QString &dir)
{
    // Hidden files are listed too and names are sorted, so a leftover temporary file would break
    // the equality checks on folder contents.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A converted book opened for checks.
class Book
{
public:
    explicit Book(const QString &path)
    {
        // The connection does not report errors, and the result of open is not checked here;
        // callers check isOpen and lastError themselves.
        m_db.setReportErrors(false);
        m_db.open(path);
    }

    QVariant value(const QString &sql, const QVariantList &values = {}) const
    {
        SqlStatement statement = m_db.prepare(sql);
        statement.bindAll(values);
        // Only the first row's first column is read. A query with no row yields the text <no row>,
        // so a comparison fails with a readable value instead of an empty variant.
        return statement.next() ? statement.value(0) : QVariant(QStringLiteral("<no row>"));
    }

    // Returns the first row's columns in order, or an empty list when the query has no row.
    QVariantList row(const QString &sql, const QVariantList &values = {}) const
    {
        SqlStatement statement = m_db.prepare(sql);
        statement.bindAll(values);
        QVariantList row;
        if (statement.next()) {
            for (int i = 0; i < statement.columnCount(); ++i)
                row.append(statement.value(i));
        }
        return row;
    }

    // Reads column 0 of every row as text, with no bound values.
    QStringList column(const QString &sql) const
    {
        SqlStatement statement = m_db.prepare(sql);
        QStringList values;
        while (statement.next())
            values.append(statement.text(0));
        return values;
    }

    const DbConnection &connection() const { return m_db; }

private:
    DbConnection m_db;
};

} // namespace

class TestAccessBooks : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void recognisesJet4Files_data();
    void recognisesJet4Files();
    void jetDates_data();
    void jetDates();
    void headersForTheBookList_data();
    void headersForTheBookList();

    void convertsEveryTable_data();
    void convertsEveryTable();
    void familyBookValues();
    void numberingContinues();
    void protectedBook_data();
    void protectedBook();
    void emptyValuesBecomeEmptyText();

    void refusedFilesStayAsTheyWere_data();
    void refusedFilesStayAsTheyWere();
    void failureLeavesTheOriginal_data();
    void failureLeavesTheOriginal();
    void takenKeptNameIsNotOverwritten();
    void amountsOutOfRangeAreNotConverted_data();
    void amountsOutOfRangeAreNotConverted();

private:
    // Copies a fixture into the book directory under the file name.
    QString place(const QString &fixtureName, const QString &fileName = QString());

    // Made anew in init before each test function and dropped in cleanup, so no test sees another
    // test's books.
    std::unique_ptr<TempHome> m_home;
};

void TestAccessBooks::init()
{
    m_home = std::make_unique<TempHome>();
    QVERIFY(QDir().mkpath(m_home->bookDir()));
    REQUIRE_LEGACY_FIXTURES(FixtureDir);
}

void TestAccessBooks::cleanup()
{
    // Restores owner read, write and search on the book folder. failureLeavesTheOriginal makes it
    // read-only, and a failing check there returns before that test restores it.
    QFile::setPermissions(m_home->bookDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_home.reset();
}

QString TestAccessBooks::place(const QString &fixtureName, const QString &fileName)
{
    // bookDir() is joined without a separator, so it ends with one. An empty file name keeps the
    // fixture's own name.
    const QString path = m_home->bookDir() + (fileName.isEmpty() ? fixtureName : fileName);
    // Copies keep the fixtures' read-only mode, as books copied from a CD would.
    if (!QFile::copy(fixture(fixtureName), path))
        qWarning() << "cannot copy" << fixtureName;
    // A failed copy only warns. The path is still returned, so the checks that follow fail on it.
    return path;
}

void TestAccessBooks::recognisesJet4Files_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("jet4");

    QFile family(fixture(QStringLiteral("family-2012.mdb")));
    QVERIFY(family.open(QIODevice::ReadOnly));
    // Starts from the first 64 bytes of a real Jet 4 file and derives the other headers by
    // changing the byte at 0x14. For the Access 2007 row it also changes the 15-byte signature
    // text at offset 4.
    const QByteArray jet4 = family.read(64);
    QByteArray jet3 = jet4;
    jet3[0x14] = 0;
    QByteArray ace = jet4;
    ace.replace(4, 15, "Standard ACE DB");
    ace[0x14] = 2;

    QTest::newRow("Jet 4") << jet4 << true;
    QTest::newRow("Jet 3 (Access 97)") << jet3 << false;
    QTest::newRow("Access 2007") << ace << false;
    QTest::newRow("SQLite book") << BookTemplate::image().left(64) << false;
    // Twenty bytes end just before offset 0x14 (decimal 20), so the byte that sets the Jet 3 row
    // apart is missing.
    QTest::newRow("cut short") << jet4.left(20) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestAccessBooks::recognisesJet4Files()
{
    QFETCH(QByteArray, start);
    QFETCH(bool, jet4);
    QCOMPARE(AccessFormat::hasJet4Header(start), jet4);

    // Each row writes over the same file, and opening write-only truncates it. The file-based
    // check therefore sees exactly that row's bytes, including an empty file.
    const QString path = m_home->bookDir() + QStringLiteral("start.mdb");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(start);
    file.close();
    QCOMPARE(AccessFormat::isAccessFile(path), jet4);
}

void TestAccessBooks::jetDates_data()
{
    QTest::addColumn<double>("jetDate");
    QTest::addColumn<QString>("text");
    // Jet dates count days from 1899-12-30, with the fraction as the time of day: 40968.5 is noon
    // of 2012-02-29.
    QTest::newRow("day zero") << 0.0 << QStringLiteral("1899-12-30 00:00:00");
    QTest::newRow("entry day") << 40848.0 << QStringLiteral("2011-11-01 00:00:00");
    QTest::newRow("leap day noon") << 40968.5 << QStringLiteral("2012-02-29 12:00:00");
    // Times are rounded to whole seconds. One second before day 40909 stays on 2011-12-31, but 0.2
    // seconds before rounds up to midnight of 2012-01-01.
    QTest::newRow("last second") << 40909.0 - 1.0 / 86400 << QStringLiteral("2011-12-31 23:59:59");
    QTest::newRow("rounds into the next day") << 40909.0 - 0.2 / 86400 << QStringLiteral("2012-01-01 00:00:00");
    // For negative values the day part runs backward but the fraction runs forward. So -1.25 is
    // day -1, 1899-12-29, plus a quarter day, 06:00.
    QTest::newRow("before 1899, time forward") << -1.25 << QStringLiteral("1899-12-29 06:00:00");
    QTest::newRow("last day Access allows") << 2958465.0 << QStringLiteral("9999-12-31 00:00:00");
    // A day past 9999-12-31, a day before year 100, and NaN each give an empty text.
    QTest::newRow("beyond 9999") << 2958466.0 << QString();
    QTest::newRow("before year 100") << -657435.0 << QString();
    QTest::newRow("not a number") << std::nan("") << QString();
}

void TestAccessBooks::jetDates()
{
    QFETCH(double, jetDate);
    QFETCH(QString, text);
    QCOMPARE(AccessReader::dateText(jetDate), text);
}

void TestAccessBooks::headersForTheBookList_data()
{
    QTest::addColumn<QString>("fixtureName");
    QTest::addColumn<bool>("isBook");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasPassword");
    QTest::newRow("fresh book") << QStringLiteral("empty.mdb") << true << QStringLiteral("家庭主要帐目") << false;
    QTest::newRow("used book") << QStringLiteral("family-2012.mdb") << true << QStringLiteral("我们家的账本") << false;
    QTest::newRow("with password") << QStringLiteral("protected.mdb") << true << QStringLiteral("私房钱") << true;
    QTest::newRow("contacts file") << QStringLiteral("not-a-book.mdb") << false << QString() << false;
}

void TestAccessBooks::headersForTheBookList()
{
    QFETCH(QString, fixtureName);
    QFETCH(bool, isBook);
    QFETCH(QString, name);
    QFETCH(bool, hasPassword);

    // Reads the fixture in place rather than a copy. A header must be present exactly when isBook
    // holds, and the contacts file gives neither.
    AccessReader reader(fixture(fixtureName));
    QVERIFY2(reader.isOpen(), qPrintable(reader.errorText()));
    QCOMPARE(reader.isBook(), isBook);
    const std::optional<AccessBookHeader> header = reader.bookHeader();
    QCOMPARE(header.has_value(), isBook);
    if (header) {
        QCOMPARE(header->name, name);
        QCOMPARE(header->hasPassword, hasPassword);
    }
}

void TestAccessBooks::convertsEveryTable_data()
{
    QTest::addColumn<QString>("fixtureName");
    QTest::addColumn<QList<int>>("rows"); // per table, in BookSchema::tableNames() order
    QTest::addColumn<QList<int>>("numbers"); // last number handed out, per table
    QTest::newRow("fresh book") << QStringLiteral("empty.mdb") << QList<int>{0, 1, 1, 0, 0, 0, 0, 0, 0}
                                << QList<int>{0, 1, 1, 0, 0, 0, 0, 0, 0};
    // The used book's first table holds 40 rows yet last handed out 42, because numbers 8 and 30
    // are absent. In the other tables the counts equal the last numbers.
    QTest::newRow("used book") << QStringLiteral("family-2012.mdb") << QList<int>{40, 1, 1, 4, 2, 9, 3, 18, 5}
                               << QList<int>{42, 1, 1, 4, 2, 9, 3, 18, 5};
    QTest::newRow("with password") << QStringLiteral("protected.mdb") << QList<int>{3, 1, 1, 2, 0, 2, 1, 2, 1}
                                   << QList<int>{3, 1, 1, 2, 0, 2, 1, 2, 1};
}

void TestAccessBooks::convertsEveryTable()
{
    QFETCH(QString, fixtureName);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, numbers);

    const QString path = place(fixtureName, QStringLiteral("我的账目1.mdb"));
    // Converts in place, so afterwards the same path holds the SQLite book.
    const AccessConversion result = AccessBookConverter().convert(path);
    QVERIFY2(result.ok, qPrintable(result.text()));

    // The original sits beside the new book, byte for byte, under a name the book list skips.
    QCOMPARE(result.keptOriginal, path + QStringLiteral(".access"));
    QCOMPARE(fileHash(result.keptOriginal), fileHash(fixture(fixtureName)));
    QCOMPARE(filesIn(m_home->bookDir()),
             QStringList({QStringLiteral("我的账目1.mdb"), QStringLiteral("我的账目1.mdb.access")}));
    // The new file is no longer an Access file and is writable, although the placed copy was
    // read-only.
    QVERIFY(!AccessFormat::isAccessFile(path));
    QVERIFY(QFileInfo(path).isWritable());

    Book book(path);
    QVERIFY2(book.connection().isOpen(), qPrintable(book.connection().lastError()));
    QCOMPARE(book.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const QStringList tables = BookSchema::tableNames();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        // Each table's row count and last sqlite_sequence number are checked. coalesce gives 0 for
        // tables that never handed out a number.
        QCOMPARE(book.value(QStringLiteral("SELECT count(*) FROM %1").arg(tables.at(i))).toInt(), rows.at(i));
        QCOMPARE(book.value(QStringLiteral("SELECT coalesce(max(seq), 0) FROM sqlite_sequence WHERE name = ?1"),
                            {tables.at(i)})
                     .toInt(),
                 numbers.at(i));
    }

    // Exactly the tables and indexes of a book made from the template.
    const QString templatePath = m_home->path() + QStringLiteral("/template.mdb");
    QVERIFY(BookTemplate::writeTo(templatePath));
    // sqlite_sequence is left out because its rows depend on the converted data. The comparison
    // covers the type, name and full SQL of every other table and index.
    const QString schema = QStringLiteral("SELECT type || ' ' || name || ': ' || sql FROM sqlite_master "
                                          "WHERE name <> 'sqlite_sequence' ORDER BY name");
    QCOMPARE(book.column(schema), Book(templatePath).column(schema));
    QCOMPARE(book.value(QStringLiteral("PRAGMA user_version")),
             Book(templatePath).value(QStringLiteral("PRAGMA user_version")));
}

void TestAccessBooks::familyBookValues()
{
    const QString path = place(QStringLiteral("family-2012.mdb"), QStringLiteral("home.mdb"));
    QVERIFY(AccessBookConverter().convert(path).ok);
    Book book(path);

    // A book without a password stores an empty text in pass, not NULL.
    QCOMPARE(book.row(QStringLiteral("SELECT name, pass FROM home_zbname")),
             QVariantList({QStringLiteral("我们家的账本"), QStringLiteral("")}));

    // Numbers keep their gaps.
    const QStringList numbers = book.column(QStringLiteral("SELECT 我的编号 FROM home_sz ORDER BY 我的编号"));
    QCOMPARE(numbers.size(), 40);
    QVERIFY(!numbers.contains(QStringLiteral("8")) && !numbers.contains(QStringLiteral("30")));
    QCOMPARE(numbers.last(), QStringLiteral("42"));

    const QString entry = QStringLiteral(
        "SELECT 我的日期, 我的支出, 我的收入, 我的备注, 我的操作员, 我的日, 我的月, 我的年, "
        "我的时间 FROM home_sz WHERE 我的编号 = ?1");
    // An entry keeps its date and time as one slash-separated text, and the day, month and year as
    // separate prefix texts. 我的时间 holds the day alone, at midnight, in ISO form.
    QCOMPARE(book.row(entry, {4}),
             QVariantList({QStringLiteral("2011/11/12 19:30:45"), 99.9, 0.0, QStringLiteral("超市"),
                           QStringLiteral("妈妈"), QStringLiteral("2011/11/12"), QStringLiteral("2011/11"),
                           QStringLiteral("2011"), QStringLiteral("2011-11-12 00:00:00")}));
    QCOMPARE(book.row(entry, {37}),
             QVariantList({QStringLiteral("2012/03/10 20:00:00"), 300.0, 0.0, QStringLiteral("给爷爷买药"),
                           QStringLiteral("爸爸"), QStringLiteral("2012/03/10"), QStringLiteral("2012/03"),
                           QStringLiteral("2012"), QStringLiteral("2012-03-10 00:00:00")}));
    // Amounts are doubles equal to the typed ones, not texts of them.
    QCOMPARE(book.value(QStringLiteral("SELECT count(*) FROM home_sz WHERE typeof(我的支出) <> 'real' "
                                       "OR typeof(我的收入) <> 'real'"))
                 .toInt(),
             0);
    QCOMPARE(book.value(QStringLiteral("SELECT count(*) FROM home_sz WHERE 我的支出 = 99.9")).toInt(), 3);
    QCOMPARE(book.value(QStringLiteral("SELECT 我的收入 FROM home_sz WHERE 我的编号 = 42")).toDouble(), 0.1);
    QCOMPARE(book.value(QStringLiteral("SELECT 我的支出 FROM home_sz WHERE 我的编号 = 16")).toDouble(), 1500.75);
    QCOMPARE(book.value(QStringLiteral("SELECT 我的备注 FROM home_sz WHERE 我的编号 = 11")),
             QVariant(QStringLiteral("")));
    QCOMPARE(
        book.column(QStringLiteral("SELECT 我的备注 FROM home_sz WHERE 我的编号 IN (9, 14, 19) ORDER BY 我的编号")),
        QStringList({QStringLiteral("<b>礼物< b>"), QStringLiteral("小明's书包"), QStringLiteral("打折50%")}));
    // 我的时间 is ISO text, so BETWEEN compares strings and needs the 23:59:59 upper bound to take in
    // all of 2012-03-15. Ordered by the full date, entry 37 falls between 24 and 25.
    QCOMPARE(book.column(QStringLiteral(
                 "SELECT 我的编号 FROM home_sz WHERE 我的时间 BETWEEN '2012-03-08' AND '2012-03-15 23:59:59' "
                 "ORDER BY 我的日期")),
             QStringList({QStringLiteral("24"), QStringLiteral("37"), QStringLiteral("25")}));

    // Month totals in cents, as the README sums the amounts.
    QCOMPARE(book.column(QStringLiteral(
                 "SELECT 我的月 || ' ' || count(*) || ' ' || CAST(round(sum(我的支出) * 100) AS INTEGER) "
                 "|| ' ' || CAST(round(sum(我的收入) * 100) AS INTEGER) FROM home_sz GROUP BY 我的月 "
                 "ORDER BY 我的月")),
             QStringList({QStringLiteral("2011/11 5 20370 350000"), QStringLiteral("2011/12 4 20450 550000"),
                          QStringLiteral("2012/01 6 155835 1550000"), QStringLiteral("2012/02 5 20980 350000"),
                          QStringLiteral("2012/03 6 61390 350010"), QStringLiteral("2012/04 4 16870 400000"),
                          QStringLiteral("2012/05 5 18740 350000"), QStringLiteral("2012/06 5 10630 350010")}));

    // The notepad keeps its CR LF line break.
    QCOMPARE(book.row(QStringLiteral("SELECT MyTexts, ModifyTime, Mypass FROM home_texts")),
             QVariantList({QStringLiteral("存折密码在抽屉里\r\n第二行"), QStringLiteral("2012/05/08 21:30:05"),
                           QStringLiteral("")}));
    QCOMPARE(book.column(QStringLiteral("SELECT id || ':' || myphone || ':' || myname FROM home_phones ORDER BY id")),
             QStringList({QStringLiteral("1:13800138000:妈妈"), QStringLiteral("2:1390013900:未知")}));
    QCOMPARE(book.column(
                 QStringLiteral("SELECT id || ':' || 操作员名字 || '=' || 操作员点击数 FROM home_names ORDER BY id")),
             QStringList({QStringLiteral("1:妈妈=14"), QStringLiteral("2:爸爸=14"), QStringLiteral("3:自己=9"),
                          QStringLiteral("4:未知=5")}));
    // This use count comes back as an integer.
    QCOMPARE(book.row(QStringLiteral("SELECT 常用收入事件, 收入事件点击数 FROM home_cysr WHERE 我的编号 = 3")),
             QVariantList({QStringLiteral("利息"), qint64(2)}));
    QCOMPARE(book.row(QStringLiteral("SELECT 常用金额, 金额点击数 FROM home_cyjezc WHERE 我的编号 = 15")),
             QVariantList({65.1, qint64(1)}));
    // The use count of income amounts stays text.
    QCOMPARE(book.row(QStringLiteral("SELECT 常用金额, 金额点击数 FROM home_cyjesr WHERE 我的编号 = 1")),
             QVariantList({3500.0, QStringLiteral("8")}));
}

void TestAccessBooks::numberingContinues()
{
    const QString path = place(QStringLiteral("family-2012.mdb"), QStringLiteral("home.mdb"));
    QVERIFY(AccessBookConverter().convert(path).ok);
    Book book(path);
    QVERIFY(book.connection().execute(QStringLiteral("INSERT INTO home_sz (我的日期) VALUES ('2012/07/01 08:00:00')")));
    // Numbering continues one past the last number handed out: 42 in home_sz gives 43, and the
    // next home_cyzc entry gets 10.
    QCOMPARE(book.connection().lastInsertId(), 43);
    QVERIFY(book.connection().execute(QStringLiteral("INSERT INTO home_cyzc (常用支出事件) VALUES ('水果')")));
    QCOMPARE(book.connection().lastInsertId(), 10);

    // Entries 43 to 50 were made and deleted again: their numbers are not given out a second time.
    const QString later = place(QStringLiteral("family-2012.mdb"), QStringLiteral("later.mdb"));
    // The counter in the copy is raised from 42 to 50 while 40 rows remain.
    QVERIFY(setAutoNumberCounter(later, 40, 42, 50));
    const AccessConversion result = AccessBookConverter().convert(later);
    QVERIFY2(result.ok, qPrintable(result.text()));
    Book laterBook(later);
    QCOMPARE(laterBook.value(QStringLiteral("SELECT max(我的编号) FROM home_sz")).toInt(), 42);
    QVERIFY(laterBook.connection().execute(
        QStringLiteral("INSERT INTO home_sz (我的日期) VALUES ('2012/07/01 08:00:00')")));
    // The new book follows the stored counter, not the highest number present: max is 42, but the
    // next entry gets 51.
    QCOMPARE(laterBook.connection().lastInsertId(), 51);
}

void TestAccessBooks::protectedBook_data()
{
    QTest::addColumn<qsizetype>("firstValueBuffer");
    QTest::newRow("usual buffer") << AccessReader::DefaultValueBuffer;
    // The notepad does not fit at first and is read again.
    QTest::newRow("small first buffer") << qsizetype(4096);
}

void TestAccessBooks::protectedBook()
{
    QFETCH(qsizetype, firstValueBuffer);
    // No new name is given, so the copy keeps the name protected.mdb.
    const QString path = place(QStringLiteral("protected.mdb"));
    // The buffer size goes to the converter, and both rows must produce the same book.
    const AccessConversion result = AccessBookConverter(firstValueBuffer).convert(path);
    QVERIFY2(result.ok, qPrintable(result.text()));
    Book book(path);

    const QString pass = book.value(QStringLiteral("SELECT pass FROM home_zbname")).toString();
    // The old book's clear password is stored hashed. It matches in any letter case, but not with
    // a different digit or as a shorter prefix.
    QVERIFY(PasswordHash::isHash(pass));
    for (const QString &typed : {QStringLiteral("Secret1"), QStringLiteral("secret1"), QStringLiteral("SECRET1")})
        QVERIFY2(PasswordHash::matches(pass, typed), qPrintable(typed));
    QVERIFY(!PasswordHash::matches(pass, QStringLiteral("Secret2")));
    QVERIFY(!PasswordHash::matches(pass, QStringLiteral("Secret")));

    const QString notepadPass = book.value(QStringLiteral("SELECT Mypass FROM home_texts")).toString();
    // The notepad's own password is hashed the same way.
    QVERIFY(PasswordHash::isHash(notepadPass));
    QVERIFY(PasswordHash::matches(notepadPass, QStringLiteral("ABC")));

    // A notepad of 32 KB, over several pages of the old file, whole.
    const QString notepad = book.value(QStringLiteral("SELECT MyTexts FROM home_texts")).toString();
    // The notepad is checked by length, content hash, start and end, so a truncated or misjoined
    // page would show.
    QCOMPARE(notepad.size(), 12047);
    QCOMPARE(sha256(notepad.toUtf8()), QByteArray("0a73f1c69d53e44efaeb77d88cc52b0a58cbe1a1842bea786952d1074c9e1d4c"));
    QVERIFY(notepad.startsWith(
        QStringLiteral("私房钱记事本\r\n<b>礼物</b> 藏在衣柜/第二层, it's 小明's, 打折50%\r\n第001行")));
    QVERIFY(notepad.endsWith(QStringLiteral("第400行：这是一段很长的私房钱记录，用来测试多页备注。\r\n完")));

    // Concatenation prints reals with a decimal point, as in 0.0 and 1000.0, which shows the
    // amounts were stored as reals.
    QCOMPARE(book.column(
                 QStringLiteral("SELECT 我的编号 || ' ' || 我的支出 || ' ' || 我的收入 || ' ' || 我的备注 FROM home_sz "
                                "ORDER BY 我的编号")),
             QStringList({QStringLiteral("1 0.0 1000.0 红包"), QStringLiteral("2 250.5 0.0 买书"),
                          QStringLiteral("3 0.1 0.0 零钱")}));
}

void TestAccessBooks::emptyValuesBecomeEmptyText()
{
    const QString path = place(QStringLiteral("empty.mdb"), QStringLiteral("home.mdb"));
    QVERIFY(AccessBookConverter().convert(path).ok);
    Book book(path);
    // The old file holds NULLs here; the new book holds empty texts, like a book made new.
    QCOMPARE(book.row(QStringLiteral("SELECT id, name, pass FROM home_zbname")),
             QVariantList({qint64(1), QStringLiteral("家庭主要帐目"), QStringLiteral("")}));
    QCOMPARE(book.row(QStringLiteral("SELECT id, MyTexts, ModifyTime, Mypass FROM home_texts")),
             QVariantList({qint64(1), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")}));
    QVERIFY(book.connection().execute(QStringLiteral("INSERT INTO home_sz (我的日期) VALUES ('2012/07/01 08:00:00')")));
    // Numbering starts at 1 because the fresh book's entry table never handed out a number.
    QCOMPARE(book.connection().lastInsertId(), 1);
}

void TestAccessBooks::refusedFilesStayAsTheyWere_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("contacts file") << QStringLiteral("not-a-book") << QStringLiteral("不是账本");
    QTest::newRow("SQLite book") << QStringLiteral("sqlite") << QStringLiteral("无法读取旧版账本");
    QTest::newRow("missing file") << QStringLiteral("missing") << QStringLiteral("无法读取旧版账本");
}

void TestAccessBooks::refusedFilesStayAsTheyWere()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // The missing-file case never creates the path, so both hashes taken for it are empty.
    QString path = m_home->bookDir() + QStringLiteral("file.mdb");
    if (kind == QLatin1String("not-a-book"))
        path = place(QStringLiteral("not-a-book.mdb"), QStringLiteral("file.mdb"));
    else if (kind == QLatin1String("sqlite"))
        QVERIFY(BookTemplate::writeTo(path));
    const QStringList files = filesIn(m_home->bookDir());
    const QByteArray before = fileHash(path);

    const AccessConversion result = AccessBookConverter().convert(path);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(message), qPrintable(result.message));
    // The message names the file, and no original is reported as kept.
    QVERIFY(result.message.contains(path));
    QVERIFY(result.keptOriginal.isEmpty());
    // A refused file is neither altered nor renamed, and no file is added beside it.
    QCOMPARE(fileHash(path), before);
    QCOMPARE(filesIn(m_home->bookDir()), files);
}

void TestAccessBooks::failureLeavesTheOriginal_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("disk full while writing") << QStringLiteral("full");
    QTest::newRow("read-only folder") << QStringLiteral("read-only");
}

void TestAccessBooks::failureLeavesTheOriginal()
{
    QFETCH(QString, cause);
    const QString path = place(QStringLiteral("family-2012.mdb"), QStringLiteral("home.mdb"));
    const QString dir = m_home->bookDir();

    AccessConversion result;
    if (cause == QLatin1String("full")) {
        // Files may not grow past 32 KB while the new book (some 60 KB) is written.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 32 * 1024;
        // RLIMIT_FSIZE caps how large the process may make a file. With SIGXFSZ ignored, a write
        // past the cap fails with an error instead of ending the test process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        result = AccessBookConverter().convert(path);
        // The limit and handler are restored before any check. A failing check returns at once and
        // would leave them in force for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY2(result.message.contains(QStringLiteral("新账本写入失败")), qPrintable(result.text()));
    } else {
        // Directory permissions do not stop the superuser, so this case cannot fail there.
        if (geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
        result = AccessBookConverter().convert(path);
        // Write permission is restored before the result is checked, for the same early-return
        // reason; cleanup restores it as well.
        QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY2(result.message.contains(QStringLiteral("无法写入")), qPrintable(result.text()));
    }
    QVERIFY(!result.ok);
    QVERIFY(result.message.contains(path));
    QVERIFY(!result.detail.isEmpty());
    // The original stays byte for byte, and the folder holds only it, with no half-written book
    // and no kept copy.
    QCOMPARE(fileHash(path), fileHash(fixture(QStringLiteral("family-2012.mdb"))));
    QCOMPARE(filesIn(dir), QStringList(QStringLiteral("home.mdb")));
}

void TestAccessBooks::takenKeptNameIsNotOverwritten()
{
    const QString path = place(QStringLiteral("family-2012.mdb"), QStringLiteral("home.mdb"));
    // An earlier conversion of another old book of the same name.
    const QString earlier = place(QStringLiteral("protected.mdb"), QStringLiteral("home.mdb.access"));

    const AccessConversion result = AccessBookConverter().convert(path);
    QVERIFY2(result.ok, qPrintable(result.text()));
    // home.mdb.access is already taken, so the kept original gets the suffix .2.
    QCOMPARE(result.keptOriginal, path + QStringLiteral(".access.2"));
    QCOMPARE(fileHash(result.keptOriginal), fileHash(fixture(QStringLiteral("family-2012.mdb"))));
    // The earlier kept file is untouched, and the new book holds the used book's 40 entries.
    QCOMPARE(fileHash(earlier), fileHash(fixture(QStringLiteral("protected.mdb"))));
    QCOMPARE(Book(path).value(QStringLiteral("SELECT count(*) FROM home_sz")).toInt(), 40);
}

namespace {

// Replaces every stored copy of one double in an Access file by another.
bool replaceDouble(const QString &path, double from, double to)
{
    QFile file(path);
    if (!file.setPermissions(file.permissions() | QFile::WriteOwner) || !file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    QByteArray fromBytes(sizeof(double), '\0');
    QByteArray toBytes(sizeof(double), '\0');
    qToLittleEndian(from, fromBytes.data());
    qToLittleEndian(to, toBytes.data());
    // Returns false when the pattern is absent, so a fixture without the value fails the test
    // instead of converting unchanged data.
    if (!bytes.contains(fromBytes))
        return false;
    // Every 8-byte little-endian copy is replaced, wherever it falls in the file.
    bytes.replace(fromBytes, toBytes);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

} // namespace

void TestAccessBooks::amountsOutOfRangeAreNotConverted_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("named");
    // named holds the text expected in the refusal detail for each amount.
    QTest::newRow("largest double") << 1e308 << QStringLiteral("1e+308");
    QTest::newRow("the limit") << -1e12 << QStringLiteral("-1000000000000");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QStringLiteral("inf");
    QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("nan");
}

void TestAccessBooks::amountsOutOfRangeAreNotConverted()
{
    QFETCH(double, amount);
    QFETCH(QString, named);
    const QString path = place(QStringLiteral("family-2012.mdb"), QStringLiteral("home.mdb"));
    // Entry 16 is the only one of 1500.75 (its usage counter holds the amount too).
    QVERIFY(replaceDouble(path, 1500.75, amount));
    // The file is hashed after patching, so the later comparison shows that the converter writes
    // nothing to a refused file.
    const QByteArray before = fileHash(path);

    const AccessConversion result = AccessBookConverter().convert(path);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QStringLiteral("超出范围的金额")), qPrintable(result.text()));
    QVERIFY(result.message.contains(path));
    // The detail names the offending entry and the refusal text built from the amount's name.
    QVERIFY2(result.detail.contains(QStringLiteral("编号 16")), qPrintable(result.detail));
    QVERIFY2(result.detail.contains(AmountRange::refusal(named)), qPrintable(result.detail));
    QCOMPARE(fileHash(path), before);
    // Only the patched file remains, with no new book and no kept original.
    QCOMPARE(filesIn(m_home->bookDir()), QStringList(QStringLiteral("home.mdb")));
}

QTEST_GUILESS_MAIN(TestAccessBooks)
#include "TestAccessBooks.moc"
