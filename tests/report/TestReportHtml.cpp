/*
 * Checks the report's HTML pieces with Qt Test. It covers escaping of outside text next to the
 * program's own markup and one-pass template filling. It checks conversion of a page to GBK bytes
 * with CR LF line ends, done at once or piece by piece, and the page files that take those bytes.
 * It also covers the labels that name dated pages and the number helpers that cut sums to whole
 * yuan, size bars and print amounts. Each slot ending in _data builds the rows that its namesake
 * then reads by column name, and files go under a TempHome path made per test.
 */
#include "TempHome.h"
#include "app/TextHelpers.h"
#include "app/WholeYuan.h"
#include "platform/GbkCodec.h"
#include "report/BarScale.h"
#include "report/HtmlText.h"
#include "report/PageBytes.h"
#include "report/PageFile.h"
#include "report/ReportLabels.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>
#include <limits>

// Qt Test runs these private slots in the order they are declared, calling each _data slot before
// the test of the same name.
class TestReportHtml : public QObject
{
    Q_OBJECT
private slots:
    void outsideTextIsEscaped_data();
    void outsideTextIsEscaped();
    void templateIsFilledInOnePass();
    void pageFileIsGbkWithCrLf();
    void pageFileThatCannotBeWrittenSaysWhy();
    void pageBytesConvertLikeTheWholePage_data();
    void pageBytesConvertLikeTheWholePage();
    void pageBytesInPiecesAreTheWholePage();
    void newPageFileKeepsWhatIsThere();
    void labels();
    void wholeAmounts_data();
    void wholeAmounts();
    void barWidths_data();
    void barWidths();
    void amountsAsTheProgramPrintsThem_data();
    void amountsAsTheProgramPrintsThem();
};

// Text from outside must never turn into markup: angle brackets, both quote kinds and ampersands
// are all replaced.
void TestReportHtml::outsideTextIsEscaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::newRow("plain") << QStringLiteral("早饭 12") << QStringLiteral("早饭 12");
    QTest::newRow("tags") << QStringLiteral("<b>x</b>") << QStringLiteral("&lt;b&gt;x&lt;/b&gt;");
    QTest::newRow("quotes") << QStringLiteral("a\"b'c") << QStringLiteral("a&quot;b&#39;c");
    // An entity already in the text is escaped once more, so "&amp;" comes out as "&amp;amp;" and
    // still shows on the page as typed.
    QTest::newRow("entity stays text") << QStringLiteral("&amp;") << QStringLiteral("&amp;amp;");
}

void TestReportHtml::outsideTextIsEscaped()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    // html() gives the final string; the escaped form must match the row for every input.
    QCOMPARE(HtmlText::escaped(text).html(), html);
    // The program's own markup goes in as it is.
    QCOMPARE((HtmlText::markup(u"<td>") + HtmlText::escaped(text)).html(), QStringLiteral("<td>") + html);
}

// The note's value contains the literal placeholder text "{/收入}". If filling were repeated over
// its own output, that text would turn into 3000. Both occurrences of the real placeholder are
// filled, so every occurrence is replaced, not only the first.
void TestReportHtml::templateIsFilledInOnePass()
{
    // A value that holds another placeholder is not filled again.
    const HtmlText row = HtmlText::fromTemplate(
        u"<td>{/备注}</td><td>{/收入}</td><td>{/收入}</td>",
        {{u"{/收入}", HtmlText::markup(u"3000")}, {u"{/备注}", HtmlText::escaped(u"{/收入}<i>")}});
    QCOMPARE(row.html(), QStringLiteral("<td>{/收入}&lt;i&gt;</td><td>3000</td><td>3000</td>"));
    // A template that holds none of the given placeholders comes back unchanged.
    QCOMPARE(HtmlText::fromTemplate(u"no placeholder", {{u"{/x}", HtmlText::markup(u"y")}}).html(),
             QStringLiteral("no placeholder"));
}

void TestReportHtml::pageFileIsGbkWithCrLf()
{
    // TempHome gives this test a folder of its own.
    TempHome home;
    const QString path = home.path() + QStringLiteral("/page.htm");
    QVERIFY(QFile(path).open(QIODevice::WriteOnly)); // an older page is replaced
    // The page mixes a bare LF, an existing CR LF and an emoji, which GBK cannot hold. The emoji
    // is two UTF-16 units, yet it must give a single "?".
    const HtmlText page = HtmlText::markup(u"<p>\n") + HtmlText::escaped(u"记账😀") + HtmlText::markup(u"\r\n</p>\n");
    const WrittenPage written = PageFile::write(path, page);
    QVERIFY(written.written());
    // The result echoes the path it wrote, so callers can report or open it.
    QCOMPARE(written.path, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The character that GBK cannot hold becomes "?"; every line ends in one CR LF.
    QCOMPARE(file.readAll(), QByteArray("<p>\r\n") + GbkCodec::encode(QStringLiteral("记账")) + "?\r\n</p>\r\n");
}

// A page in a folder that does not exist cannot be written. The result must say why instead of
// failing silently.
void TestReportHtml::pageFileThatCannotBeWrittenSaysWhy()
{
    TempHome home;
    // The "missing" folder is never created, so opening the file fails.
    const QString path = home.path() + QStringLiteral("/missing/page.htm");
    const WrittenPage written = PageFile::write(path, HtmlText::markup(u"x"));
    QVERIFY(!written.written());
    // Named by its folder, so that the pages of one report are told once.
    QVERIFY(
        written.error.startsWith(QStringLiteral("报表页面无法写入: ") + home.path() + QStringLiteral("/missing\n\n")));
}

// Each row lists the pieces in order. The expected bytes are what the whole page gives when
// converted at once, so piecewise conversion must not depend on where the pieces are cut.
void TestReportHtml::pageBytesConvertLikeTheWholePage_data()
{
    // Pieces as "m:" markup or "t:" text; the bytes are what converting the joined page at once
    // gives.
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QByteArray>("bytes");
    // Only an LF without a CR before it gains one. A lone CR before "d" stays a lone CR, and
    // "\r\r\n" keeps its two CRs without gaining a third.
    QTest::newRow("line ends") << QStringList{QStringLiteral("m:a\nb\r\nc\rd\r\r\n")}
                               << QByteArray("a\r\nb\r\nc\rd\r\r\n");
    // A CR ends one piece and its LF starts the next. The converter must remember the last
    // character across pieces, or it would write CR CR LF.
    QTest::newRow("CR LF across pieces") << QStringList{QStringLiteral("m:<td>a\r"), QStringLiteral("t:\nb\r"),
                                                        QStringLiteral("m:\n</td>\n")}
                                         << QByteArray("<td>a\r\nb\r\n</td>\r\n");
    // The second piece's LF already follows its own CR, so nothing is added. The earlier lone CR
    // stays, giving "a\r\r\n".
    QTest::newRow("CR and CR LF across pieces")
        << QStringList{QStringLiteral("t:a\r"), QStringLiteral("m:\r\n")} << QByteArray("a\r\r\n");
    QTest::newRow("text escaped, markup not") << QStringList{QStringLiteral("m:<b a='1'>"), QStringLiteral("t:<&>\"'")}
                                              << QByteArray("<b a='1'>&lt;&amp;&gt;&quot;&#39;");
    // The ideographic space has a GBK form. The emoji becomes one "?", and the last character is
    // expected as whatever GbkCodec makes of it.
    QTest::newRow("GBK, and ? for what it cannot hold")
        << QStringList{QStringLiteral("t:记账\u3000"), QStringLiteral("m:😀"), QStringLiteral("t:\xe9")}
        << GbkCodec::encode(QStringLiteral("记账\u3000")) + "?" + GbkCodec::encode(QStringLiteral("\xe9"));
    // A high surrogate with no low surrogate after it is not a character and becomes one "?".
    QTest::newRow("lone surrogate") << QStringList{QStringLiteral("t:a") + QChar(0xd83d) + u'b'} << QByteArray("a?b");
}

void TestReportHtml::pageBytesConvertLikeTheWholePage()
{
    QFETCH(QStringList, pieces);
    QFETCH(QByteArray, bytes);
    PageBytes page;
    HtmlText whole;
    for (const QString &piece : pieces) {
        // Each piece starts with a two-character tag, "m:" or "t:", which is cut off here.
        const QStringView content = QStringView(piece).mid(2);
        const bool text = piece.startsWith(u"t:");
        page += text ? PageBytes::Piece::text(content) : PageBytes::Piece::markup(content);
        whole += text ? HtmlText::escaped(content) : HtmlText::markup(content);
        // Converted once as template markup, the same.
        PageBytes once;
        once.append(PageBytes::encoded(whole.html()));
        QCOMPARE(once.bytes(), PageFile::bytesOf(whole));
    }
    // The piecewise bytes and the at-once bytes must both equal the row's expected bytes.
    QCOMPARE(page.bytes(), bytes);
    QCOMPARE(PageFile::bytesOf(whole), bytes);

    // A template filled into a page's bytes gives the bytes of the filled text.
    const HtmlTemplate row(u"<td>{/年}</td>\n<td>{/备注}</td>\n", {u"{/年}", u"{/备注}"});
    PageBytes filled;
    // whole.html() is passed as text, so its markup is escaped a second time. The fill below uses
    // escaped() for the same value so that both sides match.
    row.appendTo(filled, {PageBytes::Piece::markup(QLatin1StringView("12")), PageBytes::Piece::text(whole.html())});
    QCOMPARE(filled.bytes(), PageFile::bytesOf(row.fill({HtmlText::markup(u"12"), HtmlText::escaped(whole.html())})));
}

void TestReportHtml::pageBytesInPiecesAreTheWholePage()
{
    // A page handed over in pieces, one of which ends in a lone CR whose LF comes next.
    QByteArray handedOver;
    // Counts how often the page hands over a finished chunk.
    int pieces = 0;
    PageBytes page([&](const QByteArray &bytes) {
        handedOver += bytes;
        ++pieces;
    });
    PageBytes whole;
    // ChunkSize - 1 filler characters followed by the lone CR put that CR at the ChunkSize-th
    // byte, right where a handover can fall.
    const QString filler(PageBytes::ChunkSize - 1, u'x');
    for (PageBytes *bytes : {&page, &whole}) {
        *bytes += PageBytes::Piece::markup(filler);
        *bytes += PageBytes::Piece::markup(u"\r");
        *bytes += PageBytes::Piece::text(u"\n记账");
        *bytes += PageBytes::Piece::markup(filler);
    }
    // Two chunks were handed over and take() returns the rest. Together they must equal the page
    // built without handovers.
    QCOMPARE(pieces, 2);
    QCOMPARE(handedOver + page.take(), whole.bytes());
    // The LF after the handed-over CR still became one CR LF, with no doubled CR.
    QVERIFY(whole.bytes().contains("x\r\n"));
    QVERIFY(!whole.bytes().contains("\r\r"));

    // Streamed into its file.
    TempHome home;
    const QString path = home.path() + QStringLiteral("/page.htm");
    // The stream's sink writes handed-over chunks to the file, and finish() writes the remainder
    // that take() returns.
    PageFile::Stream file(path);
    PageBytes streamed(file.sink());
    streamed += PageBytes::Piece::markup(filler);
    streamed += PageBytes::Piece::markup(filler);
    QVERIFY(file.finish(streamed.take()).written());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The filler is plain ASCII, so its Latin-1 bytes are also its GBK bytes.
    QCOMPARE(written.readAll(), filler.toLatin1() + filler.toLatin1());
}

// writeNew leaves an existing file as it is. The second call still reports success, but the file
// keeps "first".
void TestReportHtml::newPageFileKeepsWhatIsThere()
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/2012年05月03日.htm");
    QVERIFY(PageFile::writeNew(path, "first").written());
    QVERIFY(PageFile::writeNew(path, "second").written());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("first"));
    // A failed writeNew gives an error of the same form as PageFile::write, naming the folder.
    const WrittenPage missing = PageFile::writeNew(home.path() + QStringLiteral("/missing/a.htm"), "x");
    QVERIFY(
        missing.error.startsWith(QStringLiteral("报表页面无法写入: ") + home.path() + QStringLiteral("/missing\n\n")));
}

void TestReportHtml::labels()
{
    using namespace ReportLabels;
    // Slash-separated date keys become labels with year, month and day characters; dayKeyOfLabel
    // turns a day label back into its key.
    QCOMPARE(dayLabel(QStringLiteral("2012/05/03")), QStringLiteral("2012年05月03日"));
    QCOMPARE(monthLabel(QStringLiteral("2012/05")), QStringLiteral("2012年05月"));
    QCOMPARE(yearLabel(QStringLiteral("2012")), QStringLiteral("2012年"));
    QCOMPARE(dayKeyOfLabel(QStringLiteral("2012年05月03日")), QStringLiteral("2012/05/03"));

    // A label made from a real date is accepted as a page name.
    QVERIFY(isPageName(dayLabel(QStringLiteral("2012/05/03"))));
    // Keys that are no dates must not name a page outside the report directory.
    QVERIFY(!isPageName(dayLabel(QStringLiteral("../../x"))));
    QVERIFY(!isPageName(dayLabel(QStringLiteral("a/b/../../x"))));
    QVERIFY(!isPageName(dayLabel(QStringLiteral("a\\b"))));
    QVERIFY(!isPageName(QString()));
}

void TestReportHtml::wholeAmounts_data()
{
    QTest::addColumn<double>("sum");
    QTest::addColumn<qint64>("whole");
    // Amounts are cut toward zero, not rounded: 12.9 gives 12 and -12.9 gives -12.
    QTest::newRow("cut, not rounded") << 12.9 << qint64(12);
    QTest::newRow("toward zero") << -12.9 << qint64(-12);
    // 0.7 + 0.1 + 0.2 comes out as 0.9999999999999999.
    QTest::newRow("rounding noise") << 0.7 + 0.1 + 0.2 << qint64(1);
    // NaN counts as no amount and gives 0.
    QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
    QTest::newRow("whole") << 4000.0 << qint64(4000);
    QTest::newRow("whole, negative") << -12.0 << qint64(-12);
    // Only 15 significant digits are kept: 123456789012345678 becomes 123456789012346000.
    QTest::newRow("whole, read with 15 digits") << 123456789012345678.0 << qint64(123456789012346000);
    // Sums of amounts no way in accepts any more saturate instead of overflowing.
    QTest::newRow("largest double") << 1e308 << WholeYuan::Limit;
    QTest::newRow("negative largest double") << -1e308 << -WholeYuan::Limit;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << WholeYuan::Limit;
    QTest::newRow("just beyond the limit") << 1e18 << WholeYuan::Limit;
}

void TestReportHtml::wholeAmounts()
{
    QFETCH(double, sum);
    QFETCH(qint64, whole);
    QCOMPARE(ReportLabels::wholeAmount(sum), whole);
}

// Across these rows the scale is the largest sum plus 1000, or 5000 with no rows. The width is
// amount / scale × factor, given as a percentage with at most two decimals and trailing zeros cut.
void TestReportHtml::barWidths_data()
{
    QTest::addColumn<QList<qint64>>("sums");
    QTest::addColumn<qint64>("scale");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("width");
    // 4000 is the largest sum, so the scale is 5000, and 4000 / 5000 × 95 = 76.
    QTest::newRow("largest 4000") << QList<qint64>{4000, 0, 120} << qint64(5000) << 4000.0 << 95.0
                                  << QStringLiteral("76%");
    QTest::newRow("no rows") << QList<qint64>{} << qint64(5000) << 0.0 << 95.0 << QStringLiteral("0%");
    // 1000 / 2000 × 95 = 47.5, which keeps its one decimal.
    QTest::newRow("one decimal") << QList<qint64>{1000} << qint64(2000) << 1000.0 << 95.0 << QStringLiteral("47.5%");
    // 240 / 1900 × 95 = 12 exactly, so no decimals are shown.
    QTest::newRow("whole") << QList<qint64>{900} << qint64(1900) << 240.0 << 95.0 << QStringLiteral("12%");
    // 2500 / 3500 × 100 = 71.428…, which shows as 71.43.
    QTest::newRow("keyword factor") << QList<qint64>{2500} << qint64(3500) << 2500.0 << 100.0
                                    << QStringLiteral("71.43%");
    // Never a negative bar, never one longer than the factor, whatever the sums.
    QTest::newRow("negative sum") << QList<qint64>{4000, -3000} << qint64(5000) << -3000.0 << 95.0
                                  << QStringLiteral("0%");
    // With only negative sums, the largest is -5000, giving a scale of -4000; no width can be
    // drawn from it.
    QTest::newRow("only negative sums") << QList<qint64>{-5000, -8000} << qint64(-4000) << -5000.0 << 95.0
                                        << QStringLiteral("0%");
    // A largest sum of -1000 gives a scale of 0, and the width is 0% instead of a division by
    // zero.
    QTest::newRow("scale of 0") << QList<qint64>{-1000} << qint64(0) << -1000.0 << 95.0 << QStringLiteral("0%");
    // The maximum qint64 is first held to WholeYuan::Limit, so the scale is Limit + 1000. An
    // amount of 1e308 is capped at the full factor of 95%.
    QTest::newRow("saturated sums") << QList<qint64>{std::numeric_limits<qint64>::max(), 0} << WholeYuan::Limit + 1000
                                    << 1e308 << 95.0 << QStringLiteral("95%");
    // The smallest qint64 does not beat 0, so the scale is 0 + 1000.
    QTest::newRow("huge negative beside nothing") << QList<qint64>{0, std::numeric_limits<qint64>::min()}
                                                  << qint64(1000) << -1e308 << 95.0 << QStringLiteral("0%");
    // An infinite amount is capped at the factor, while NaN gives no bar at all.
    QTest::newRow("infinite amount") << QList<qint64>{100} << qint64(1100) << std::numeric_limits<double>::infinity()
                                     << 100.0 << QStringLiteral("100%");
    QTest::newRow("no number") << QList<qint64>{100} << qint64(1100) << std::numeric_limits<double>::quiet_NaN()
                               << 100.0 << QStringLiteral("0%");
}

// Every sum goes through include() before value() and widthText() are checked.
void TestReportHtml::barWidths()
{
    QFETCH(QList<qint64>, sums);
    QFETCH(qint64, scale);
    QFETCH(double, amount);
    QFETCH(double, factor);
    QFETCH(QString, width);
    BarScale bars;
    for (qint64 sum : sums)
        bars.include(sum);
    QCOMPARE(bars.value(), scale);
    QCOMPARE(bars.widthText(amount, factor), width);
}

void TestReportHtml::amountsAsTheProgramPrintsThem_data()
{
    QTest::addColumn<double>("amount");
    // The list covers float noise, values that round to two decimals, negative zero, very large
    // and very small values, NaN and negative infinity.
    for (double amount : {0.1 + 0.2, 99.95, 100.0, 12.5, -350.0, 0.0, -0.0, 1e15, 1.5e-7, 123456789.123456789, 2507.25,
                          1e300, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()})
        QTest::addRow("%.17g", amount) << amount;
}

void TestReportHtml::amountsAsTheProgramPrintsThem()
{
    QFETCH(double, amount);
    // The report's amount text must match amountText, which the rest of the program uses to print
    // amounts.
    QCOMPARE(ReportLabels::amountShown(amount), amountText(amount));
    // Two decimals as printing the rounded number with two decimals and cutting its zeros.
    const double rounded = std::round(amount * 100.0) / 100.0;
    // Non-finite amounts are expected to show as "0".
    QString printed = std::isfinite(amount) ? QString::number(rounded, 'f', 2) : QStringLiteral("0");
    // Only a printed number with a point loses trailing zeros; the "0" for non-finite amounts has
    // none.
    if (printed.contains(u'.')) {
        while (printed.endsWith(u'0'))
            printed.chop(1);
        if (printed.endsWith(u'.'))
            printed.chop(1);
    }
    // A negative amount that rounds to nothing must not show a minus sign.
    if (printed == QStringLiteral("-0"))
        printed = QStringLiteral("0");
    QCOMPARE(ReportLabels::twoDecimals(amount), printed);
    // The text form takes a suffix character, here '%', appended to the same digits.
    QCOMPARE(ReportLabels::twoDecimalsText(amount, '%').toString(), printed + u'%');
}

QTEST_GUILESS_MAIN(TestReportHtml)
#include "TestReportHtml.moc"
