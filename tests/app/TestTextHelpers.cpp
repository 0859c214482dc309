/*
 * Table-driven tests of the text helpers. They cover date and time texts and their parsing, month
 * keys, amount formatting and number parsing, and the strict AmountReader with its refusals and
 * AmountRange limit. They also cover saturating WholeYuan arithmetic, substring and padding
 * helpers, path pieces, and file listing by extension. Each _data slot lists rows that the slot of
 * the same name fetches and checks.
 */
#include "app/AmountRange.h"
#include "app/AmountReader.h"
#include "app/DateTexts.h"
#include "app/FileNames.h"
#include "app/TextHelpers.h"
#include "app/WholeYuan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <optional>

class TestTextHelpers : public QObject
{
    Q_OBJECT
private slots:
    void dateForms_data();
    void dateForms();
    void shortTimeText();
    void previousMonth_data();
    void previousMonth();
    void parseMomentReadsItsForms_data();
    void parseMomentReadsItsForms();
    void amountText_data();
    void amountText();
    void parseNumber_data();
    void parseNumber();
    void amountForms_data();
    void amountForms();
    void wholeYuanSaturates();
    void textPieces();
    void padding();
    void fileNames_data();
    void fileNames();
    void listFilesByExtensionMatchesExtensionOnly();
};

void TestTextHelpers::dateForms_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("entryDate");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("longDate");
    QTest::addColumn<QString>("weekday");
    QTest::addColumn<QString>("dateTime");

    // The date-time text drops zero parts from the end: midnight gives only the date, 9:00 stops
    // at 时 and 9:05 stops at 分. Its month and day are unpadded, unlike the long date.
    QTest::newRow("new year midnight") << QDateTime(QDate(2013, 1, 1), QTime(0, 0, 0)) << "2013/01/01 00:00:00"
                                       << "2013/01/01"
                                       << "2013/01"
                                       << "2013"
                                       << "2013年01月01日"
                                       << "二"
                                       << "2013年1月1日";
    QTest::newRow("evening with seconds") << QDateTime(QDate(2012, 5, 6), QTime(21, 3, 7)) << "2012/05/06 21:03:07"
                                          << "2012/05/06"
                                          << "2012/05"
                                          << "2012"
                                          << "2012年05月06日"
                                          << "日"
                                          << "2012年5月6日21时3分7秒";
    QTest::newRow("minutes only") << QDateTime(QDate(2012, 5, 6), QTime(9, 5, 0)) << "2012/05/06 09:05:00"
                                  << "2012/05/06"
                                  << "2012/05"
                                  << "2012"
                                  << "2012年05月06日"
                                  << "日"
                                  << "2012年5月6日9时5分";
    QTest::newRow("whole hour") << QDateTime(QDate(2012, 12, 31), QTime(9, 0, 0)) << "2012/12/31 09:00:00"
                                << "2012/12/31"
                                << "2012/12"
                                << "2012"
                                << "2012年12月31日"
                                << "一"
                                << "2012年12月31日9时";
    // 2026-12-12 is a Saturday, 六; the weekday is one Chinese numeral, with 日 for Sunday and 一 for
    // Monday as in the rows above.
    QTest::newRow("saturday") << QDateTime(QDate(2026, 12, 12), QTime(23, 59, 59)) << "2026/12/12 23:59:59"
                              << "2026/12/12"
                              << "2026/12"
                              << "2026"
                              << "2026年12月12日"
                              << "六"
                              << "2026年12月12日23时59分59秒";
}

void TestTextHelpers::dateForms()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, entryDate);
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, longDate);
    QFETCH(QString, weekday);
    QFETCH(QString, dateTime);

    // timeStampText with false gives the full entry form; with true it gives only hh:mm, as
    // shortTimeText checks.
    QCOMPARE(entryDateText(moment), entryDate);
    QCOMPARE(timeStampText(moment, false), entryDate);
    // The day, month and year keys are successive prefixes of the entry date.
    const DateKeys keys = dateKeysOf(moment);
    QCOMPARE(keys.day, day);
    QCOMPARE(keys.month, month);
    QCOMPARE(keys.year, year);
    QCOMPARE(longDateText(moment), longDate);
    QCOMPARE(weekdayChar(moment), weekday);
    QCOMPARE(dateTimeText(moment), dateTime);
    // Both stored forms read back as the same moment.
    QCOMPARE(parseMoment(entryDate), moment);
    QCOMPARE(parseMoment(dateTime), moment);
}

void TestTextHelpers::shortTimeText()
{
    QCOMPARE(timeStampText(QDateTime(QDate(2012, 5, 6), QTime(9, 5, 0)), true), QStringLiteral("09:05"));
}

void TestTextHelpers::previousMonth_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("previous");
    QTest::newRow("within a year") << "2012/03"
                                   << "2012/02";
    // Keys are yyyy/MM, and January steps back to December of the year before.
    QTest::newRow("across the year") << "2012/01"
                                     << "2011/12";
    QTest::newRow("after a long month") << "2012/08"
                                        << "2012/07";
}

void TestTextHelpers::previousMonth()
{
    QFETCH(QString, key);
    QFETCH(QString, previous);
    QCOMPARE(previousMonthKey(key), previous);
}

void TestTextHelpers::parseMomentReadsItsForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("moment");
    // Both zero-padded and unpadded long dates parse, with an optional hour as in backup names.
    QTest::newRow("long date") << "2012年05月06日" << QDateTime(QDate(2012, 5, 6), QTime(0, 0));
    QTest::newRow("short long date") << "2012年5月1日" << QDateTime(QDate(2012, 5, 1), QTime(0, 0));
    QTest::newRow("backup name hour") << "2012年5月1日10时" << QDateTime(QDate(2012, 5, 1), QTime(10, 0));
    QTest::newRow("month first day") << "2012年03月01日" << QDateTime(QDate(2012, 3, 1), QTime(0, 0));
    // Text that is no date, an impossible day such as 30 February, and empty text all give
    // earliestMoment.
    QTest::newRow("not a date") << "备份副本" << earliestMoment();
    QTest::newRow("impossible day") << "2012/02/30 10:00:00" << earliestMoment();
    QTest::newRow("empty") << "" << earliestMoment();
}

void TestTextHelpers::parseMomentReadsItsForms()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, moment);
    QCOMPARE(parseMoment(text), moment);
}

void TestTextHelpers::amountText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // 0.1 + 0.2 is not exactly 0.3 in binary, so the text has to round the last digits away.
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.3";
    QTest::newRow("two decimals") << 99.95 << "99.95";
    QTest::newRow("whole") << 100.0 << "100";
    QTest::newRow("half") << 12.5 << "12.5";
    QTest::newRow("negative") << -350.0 << "-350";
    QTest::newRow("zero") << 0.0 << "0";
    // 1e15 already takes the exponent form, written with a sign and three exponent digits.
    QTest::newRow("large exponent") << 1e15 << "1e+015";
    QTest::newRow("small exponent") << 1.5e-7 << "1.5e-007";
    // The largest double is shown with 13 significant digits.
    QTest::newRow("largest double") << 1.7976931348623157e308 << "1.797693134862e+308";
    // Infinities show as the largest double with their sign and NaN shows as 0, so no inf or nan
    // text appears.
    QTest::newRow("infinity shows the largest double") << qInf() << "1.797693134862e+308";
    QTest::newRow("negative infinity") << -qInf() << "-1.797693134862e+308";
    QTest::newRow("no number shows 0") << qQNaN() << "0";
}

void TestTextHelpers::amountText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(::amountText(value), text);
}

void TestTextHelpers::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "12.5" << 12.5;
    // parseNumber reads the leading number and ignores the rest: 1..5 gives 1 and 30元 gives 30.
    QTest::newRow("two dots") << "1..5" << 1.0;
    QTest::newRow("trailing text") << "30元" << 30.0;
    QTest::newRow("leading blanks") << "  7" << 7.0;
    QTest::newRow("negative") << "-4.5" << -4.5;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("leading dot") << ".5" << 0.5;
    // An exponent beyond double range gives 0, not infinity.
    QTest::newRow("overflow") << "1e999" << 0.0;
}

void TestTextHelpers::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(::parseNumber(text), value);
}

void TestTextHelpers::amountForms_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("refusal"); // empty: accepted as amount
    // Expected refusals come from AmountReader::unrecognised and AmountRange::refusal, so each row
    // fixes which refusal applies without repeating its wording.
    const auto unrecognised = [](const char *text) { return AmountReader::unrecognised(QString::fromUtf8(text)); };
    const auto outOfRange = [](const char *text) { return AmountRange::refusal(QString::fromUtf8(text)); };

    QTest::newRow("plain") << "12.5" << 12.5 << "";
    // Accepted forms include ASCII and full-width blanks around the number, full-width digits,
    // signs and point, a yen sign before the number, and commas in groups of three.
    QTest::newRow("blanks around, full-width too") << " \u300012\t " << 12.0 << "";
    QTest::newRow("point first") << ".5" << 0.5 << "";
    QTest::newRow("point last") << "5." << 5.0 << "";
    QTest::newRow("thousands") << "1,280" << 1280.0 << "";
    QTest::newRow("thousands, Chinese comma") << "1\uFF0C280" << 1280.0 << "";
    QTest::newRow("thousands and fen") << "12,345,678.90" << 12345678.9 << "";
    QTest::newRow("full-width digits and point") << "\uFF11\uFF12\uFF0E\uFF15" << 12.5 << "";
    QTest::newRow("full-width minus") << "\uFF0D30" << -30.0 << "";
    QTest::newRow("yen sign") << "\u00A512" << 12.0 << "";
    QTest::newRow("full-width yen, thousands") << "\uFFE51,280.5" << 1280.5 << "";
    // A sign may stand before or after the yen sign, and a blank may follow the yen, but two signs
    // are refused.
    QTest::newRow("sign before yen") << "-\uFFE5 30" << -30.0 << "";
    QTest::newRow("sign after yen") << "\u00A5-30" << -30.0 << "";
    QTest::newRow("plus") << "+4" << 4.0 << "";
    QTest::newRow("negative") << "-4.5" << -4.5 << "";
    QTest::newRow("exponent") << "2.5E-1" << 0.25 << "";
    QTest::newRow("zero") << "0" << 0.0 << "";
    QTest::newRow("leading zeros") << "007" << 7.0 << "";
    // An underflow is accepted as 0, unlike overflow, which is refused below.
    QTest::newRow("too small for a double") << "1e-400" << 0.0 << "";
    // The largest accepted amounts lie just below 1e12 in size; 1e12 itself is refused in the last
    // group.
    QTest::newRow("just below the limit") << "999,999,999,999.99" << 999999999999.99 << "";
    QTest::newRow("negative below the limit") << "-999999999999" << -999999999999.0 << "";

    // Empty or blank-only text has its own refusal, EmptyRefusal.
    QTest::newRow("empty") << "" << 0.0 << AmountReader::EmptyRefusal;
    QTest::newRow("blanks only") << " \u3000 " << 0.0 << AmountReader::EmptyRefusal;
    QTest::newRow("letters") << "abc" << 0.0 << unrecognised("abc");
    QTest::newRow("number, then letters") << "12abc" << 0.0 << unrecognised("12abc");
    QTest::newRow("unit") << "12.5\u5143" << 0.0 << unrecognised("12.5\u5143");
    QTest::newRow("two points") << "1..5" << 0.0 << unrecognised("1..5");
    QTest::newRow("two decimal points") << "1.2.3" << 0.0 << unrecognised("1.2.3");
    // Thousands groups must have exactly three digits, and separators may stand only between
    // digits of the whole part.
    QTest::newRow("group of two") << "1,28" << 0.0 << unrecognised("1,28");
    QTest::newRow("group of four") << "1,2800" << 0.0 << unrecognised("1,2800");
    QTest::newRow("separator first") << ",280" << 0.0 << unrecognised(",280");
    QTest::newRow("separator in the fen") << "1.280,5" << 0.0 << unrecognised("1.280,5");
    QTest::newRow("point alone") << "." << 0.0 << unrecognised(".");
    QTest::newRow("sign alone") << "-" << 0.0 << unrecognised("-");
    QTest::newRow("yen alone") << "\uFFE5" << 0.0 << unrecognised("\uFFE5");
    QTest::newRow("two signs") << "--5" << 0.0 << unrecognised("--5");
    QTest::newRow("signs both sides of yen") << "-\u00A5-5" << 0.0 << unrecognised("-\u00A5-5");
    QTest::newRow("yen after the number") << "5\u00A5" << 0.0 << unrecognised("5\u00A5");
    QTest::newRow("blank inside") << "1 280" << 0.0 << unrecognised("1 280");
    // Words, hexadecimal and other scripts' digits are refused; only the listed digit forms count.
    QTest::newRow("infinity") << "inf" << 0.0 << unrecognised("inf");
    QTest::newRow("hexadecimal") << "0x10" << 0.0 << unrecognised("0x10");
    QTest::newRow("Arabic-Indic digits") << "\u0661\u0662" << 0.0 << unrecognised("\u0661\u0662");
    // A 40-character text is quoted in the refusal as its first 30 characters and an ellipsis.
    QTest::newRow("long text is shortened") << QString(40, u'x') << 0.0
                                            << QString(QStringLiteral("金额“") + QString(30, u'x') + QStringLiteral("…”无法识别"));

    // The range refusal applies from 1e12 in size, in either sign and any written form, and to
    // values beyond double range.
    QTest::newRow("the limit") << "1e12" << 0.0 << outOfRange("1e12");
    QTest::newRow("the limit, written out") << "\uFFE51,000,000,000,000" << 0.0
                                             << outOfRange("\uFFE51,000,000,000,000");
    QTest::newRow("negative limit") << "-1000000000000" << 0.0 << outOfRange("-1000000000000");
    QTest::newRow("too large for a double") << "1e309" << 0.0 << outOfRange("1e309");
    QTest::newRow("twenty digits") << "99999999999999999999" << 0.0 << outOfRange("99999999999999999999");
}

void TestTextHelpers::amountForms()
{
    QFETCH(QString, typed);
    QFETCH(double, amount);
    QFETCH(QString, refusal);
    const AmountReader::Reading reading = AmountReader::read(typed);
    QCOMPARE(reading.refusal, refusal);
    // An amount is present exactly when there is no refusal.
    QCOMPARE(reading.amount.has_value(), refusal.isEmpty());
    if (reading.amount)
        QCOMPARE(*reading.amount, amount);
}

void TestTextHelpers::wholeYuanSaturates()
{
    constexpr qint64 limit = WholeYuan::Limit;
    // Conversions clamp to ±Limit and turn NaN into 0.
    QCOMPARE(WholeYuan::saturated(12345.0), 12345);
    QCOMPARE(WholeYuan::saturated(1e308), limit);
    QCOMPARE(WholeYuan::saturated(-qInf()), -limit);
    QCOMPARE(WholeYuan::saturated(qQNaN()), 0);
    // Sums and products clamp to ±Limit instead of overflowing, even when they start from qint64's
    // maximum.
    QCOMPARE(WholeYuan::add(limit, limit), limit);
    QCOMPARE(WholeYuan::add(-limit, -1), -limit);
    QCOMPARE(WholeYuan::add(std::numeric_limits<qint64>::max(), 1), limit);
    QCOMPARE(WholeYuan::add(40, -2), 38);
    QCOMPARE(WholeYuan::multiply(limit, 31), limit);
    // -Limit / 2 times 31 lies far below -Limit, so it clamps.
    QCOMPARE(WholeYuan::multiply(-limit / 2, 31), -limit);
    QCOMPARE(WholeYuan::multiply(std::numeric_limits<qint64>::max(), -2), -limit);
    QCOMPARE(WholeYuan::multiply(1000, 31), 31000);
}

void TestTextHelpers::textPieces()
{
    QCOMPARE(textBefore(QStringLiteral("2012/05/06 21:03:07"), QStringLiteral(" ")), QStringLiteral("2012/05/06"));
    // When the separator is absent, textBefore gives empty text.
    QCOMPARE(textBefore(QStringLiteral("abc"), QStringLiteral("/")), QString());
    // textAfter splits at the first separator, so 2012/05/06 gives 05/06.
    QCOMPARE(textAfter(QStringLiteral("2012/05/06"), QStringLiteral("/")), QStringLiteral("05/06"));
}

void TestTextHelpers::padding()
{
    QCOMPARE(padTwo(QStringLiteral("5")), QStringLiteral("05"));
    QCOMPARE(padTwo(QStringLiteral("12")), QStringLiteral("12"));
    // A Chinese character is two bytes: no padding.
    QCOMPARE(padTwo(QStringLiteral("五")), QStringLiteral("五"));
    // Widths count bytes as in padTwo: 早饭 is four bytes, so two blanks make six.
    QCOMPARE(padRight(QStringLiteral("早饭"), 6), QStringLiteral("早饭  "));
    QCOMPARE(padRight(QStringLiteral("300"), 5), QStringLiteral("300  "));
    // Text longer than the width is kept whole.
    QCOMPARE(padRight(QStringLiteral("123456"), 5), QStringLiteral("123456"));
}

void TestTextHelpers::fileNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("extension");
    QTest::newRow("two dots") << "a.b.mdb"
                              << "a.b.mdb"
                              << "a.b"
                              << "mdb";
    // Without a dot the extension is empty and the base name is the whole name.
    QTest::newRow("no dot") << "README"
                            << "README"
                            << "README"
                            << "";
    // Backslashes separate folders as slashes do; the base name keeps the folders and drops only
    // the last extension.
    QTest::newRow("backslashes") << "C:\\x\\y.mdb"
                                 << "y.mdb"
                                 << "C:\\x\\y"
                                 << "mdb";
    QTest::newRow("slashes") << "/home/a/Data/我的账目1.mdb"
                             << "我的账目1.mdb"
                             << "/home/a/Data/我的账目1"
                             << "mdb";
}

void TestTextHelpers::fileNames()
{
    QFETCH(QString, path);
    QFETCH(QString, fileName);
    QFETCH(QString, baseName);
    QFETCH(QString, extension);
    QCOMPARE(fileNameOfPath(path), fileName);
    QCOMPARE(baseNameOf(path), baseName);
    QCOMPARE(extensionOf(path), extension);
}

void TestTextHelpers::listFilesByExtensionMatchesExtensionOnly()
{
    QTemporaryDir dir;
    // Files that differ in case and suffix, one without an extension, and a folder named like a
    // book, which must not be listed.
    for (const char *name : {"X.MDB", "X.mdb.bak", "home.mdb", "notes.txt", "noext"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir(QStringLiteral("folder.mdb"));

    // The result is one text of paths joined by CRLF; sorting makes the comparison independent of
    // listing order.
    QStringList books =
        listFilesByExtension(dir.path(), QStringLiteral("*.mdb")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    books.sort();
    // Matching ignores case (X.MDB) and requires the final extension, so X.mdb.bak is left out.
    QCOMPARE(books, QStringList({dir.path() + QStringLiteral("/X.MDB"), dir.path() + QStringLiteral("/home.mdb")}));

    // With *.* the four files with a dot in their name are listed, each followed by CRLF, and the
    // file without an extension is left out.
    const QString all = listFilesByExtension(dir.path() + u'/', QStringLiteral("*.*"));
    QVERIFY(all.endsWith(QStringLiteral("\r\n")));
    QCOMPARE(all.count(QStringLiteral("\r\n")), 4); // every file with an extension
    QVERIFY(!all.contains(QStringLiteral("noext")));
}

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "TestTextHelpers.moc"
