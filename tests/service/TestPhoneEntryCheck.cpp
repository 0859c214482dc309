/*
 * Table-driven test of PhoneEntryCheck::check. Each row starts from a set of fields that all pass,
 * replaces the value of one field, and expects either acceptance (an empty reason) or the exact
 * refusal text. The check reads fields through a lookup callback, so the test feeds it from a
 * QHash. On acceptance the result must carry a PhoneEntry whose five values equal the fields
 * unchanged.
 */
#include "service/PhoneEntryCheck.h"

#include <QHash>
#include <QTest>

namespace {

using Fields = QHash<QString, QString>;

// Every field here is valid, so when a row is refused the reason can only come from the one field
// that row changed.
Fields goodFields()
{
    return {{"myphone", "13800138000"},
            {"kind", "支出"},
            {"amount", "12.5"},
            {"note", "早饭"},
            {"date", "2024-05-06 08:30"}};
}

} // namespace

class TestPhoneEntryCheck : public QObject
{
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
};

void TestPhoneEntryCheck::fields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason"); // empty: accepted

    QTest::newRow("all good") << "note"
                              << "早饭"
                              << "";
    QTest::newRow("income") << "kind"
                            << "收入"
                            << "";
    QTest::newRow("markup kept as text") << "note"
                                         << "<b>\"早饭\"</b> & '午饭'"
                                         << "";
    QTest::newRow("empty note") << "note"
                                << ""
                                << "";
    // One hundred characters is the limit: this row passes, and the 101-character row further down
    // is refused.
    QTest::newRow("100 characters") << "note" << QString(100, QChar(0x996D)) << "";
    // The largest accepted amount, one cent under 10^12; the row with 1000000000000 is refused as
    // too large.
    QTest::newRow("largest amount") << "amount"
                                    << "999999999999.99"
                                    << "";
    QTest::newRow("whole yuan") << "amount"
                                << "8"
                                << "";
    QTest::newRow("leap day") << "date"
                              << "2024-02-29 23:59"
                              << "";

    QTest::newRow("phone 10 digits") << "myphone"
                                     << "1380013800"
                                     << "手机号必须是11位数字";
    QTest::newRow("phone with letters") << "myphone"
                                        << "1380013800a"
                                        << "手机号必须是11位数字";
    // Full-width digits are refused even though Unicode counts them as digits, so a digit test
    // that accepts any Unicode digit would break this row.
    QTest::newRow("phone full-width digits") << "myphone"
                                             << "１３８００１３８０００"
                                             << "手机号必须是11位数字";
    QTest::newRow("no phone") << "myphone"
                              << ""
                              << "手机号必须是11位数字";
    QTest::newRow("other kind") << "kind"
                                << "转账"
                                << "类型只能是支出或收入";
    QTest::newRow("no amount") << "amount"
                               << ""
                               << "请填写金额";
    QTest::newRow("amount text") << "amount"
                                 << "12元"
                                 << "金额必须是数字，最多两位小数";
    QTest::newRow("negative amount") << "amount"
                                     << "-5"
                                     << "金额必须是数字，最多两位小数";
    QTest::newRow("three decimals") << "amount"
                                    << "1.005"
                                    << "金额必须是数字，最多两位小数";
    // Exponent notation is refused even though a number parser would read it as 100000.
    QTest::newRow("exponent") << "amount"
                              << "1e5"
                              << "金额必须是数字，最多两位小数";
    // The value "0.00" passes the format test but not the positive test, so it gets its own
    // message.
    QTest::newRow("zero") << "amount"
                          << "0.00"
                          << "金额必须大于0";
    QTest::newRow("10^12") << "amount"
                           << "1000000000000"
                           << "金额太大，必须小于1万亿元";
    QTest::newRow("101 characters") << "note" << QString(101, QChar(0x996D)) << "说明最多100个字";
    QTest::newRow("line break") << "note"
                                << "早\n饭"
                                << "说明里不能有换行等控制字符";
    // This marker is refused inside a note; the service's list reply wraps notes in markers of
    // this form, as TestServiceProgram checks.
    QTest::newRow("page marker") << "note"
                                 << "x<!-d4B->y"
                                 << "说明里不能有“<!-”";
    QTest::newRow("emoji") << "note" << QString::fromUtf8("早饭\xF0\x9F\x8D\x9C")
                           << "说明里有电脑上无法保存的字符（例如表情符号）";
    QTest::newRow("no date") << "date"
                             << ""
                             << "请填写日期";
    // February 30 fails the calendar test, while the leap-day row shows that 2024-02-29 passes.
    QTest::newRow("30 February") << "date"
                                 << "2024-02-30 08:00"
                                 << "日期不对，应为“年-月-日 时:分”，例如2024-05-06 08:30";
    QTest::newRow("hour 24") << "date"
                             << "2024-05-06 24:00"
                             << "日期不对，应为“年-月-日 时:分”，例如2024-05-06 08:30";
    QTest::newRow("slashes") << "date"
                             << "2024/05/06 08:30"
                             << "日期不对，应为“年-月-日 时:分”，例如2024-05-06 08:30";
    // The format allows hours and minutes only, so a seconds part is refused.
    QTest::newRow("seconds") << "date"
                             << "2024-05-06 08:30:00"
                             << "日期不对，应为“年-月-日 时:分”，例如2024-05-06 08:30";
    // The year range 1900 to 2099 has its own message, separate from the format message.
    QTest::newRow("year 1899") << "date"
                               << "1899-12-31 08:30"
                               << "日期的年份必须在1900到2099之间";
}

void TestPhoneEntryCheck::fields()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, reason);

    Fields fields = goodFields();
    // Rows such as "no phone" store an empty string under the key rather than removing it; a
    // missing key would also read back as an empty QString.
    fields[field] = value;
    // The lambda captures fields by reference, so check sees the changed value whenever it looks
    // up a name.
    const PhoneEntryCheck::Result result = PhoneEntryCheck::check(
        [&](const QString &name) { return fields.value(name); });

    QCOMPARE(result.reason, reason);
    // An entry is present exactly when the reason is empty, never both and never neither.
    QCOMPARE(result.entry.has_value(), reason.isEmpty());
    if (result.entry) {
        // The values are listed in the order myphone, kind, amount, note, date, which must match
        // the member order of PhoneEntry.
        const PhoneEntry expected{fields["myphone"], fields["kind"], fields["amount"], fields["note"], fields["date"]};
        QVERIFY(*result.entry == expected);
    }
}

QTEST_GUILESS_MAIN(TestPhoneEntryCheck)
#include "TestPhoneEntryCheck.moc"
