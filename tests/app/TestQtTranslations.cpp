/*
 * Tests QtTranslations. In the locale table, zh_TW is kept and every other locale, including C, is
 * given zh_CN. After install, Qt's standard dialog buttons show Chinese under the C locale.
 */
#include "app/QtTranslations.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

// Run under the C locale (see tests/CMakeLists.txt): Qt's own texts must still be Chinese.
class TestQtTranslations : public QObject
{
    Q_OBJECT
private slots:
    void chosenLocale_data();
    void chosenLocale();
    void standardButtonsSpeakChineseUnderTheCLocale();
};

void TestQtTranslations::chosenLocale_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("C") << "C"
                       << "zh_CN";
    QTest::newRow("German") << "de_DE"
                            << "zh_CN";
    QTest::newRow("English") << "en_US"
                             << "zh_CN";
    QTest::newRow("simplified Chinese") << "zh_CN"
                                        << "zh_CN";
    QTest::newRow("traditional Chinese") << "zh_TW"
                                         << "zh_TW";
}

void TestQtTranslations::chosenLocale()
{
    QFETCH(QString, user);
    QFETCH(QString, chosen);
    QCOMPARE(QtTranslations::chosenFor(QLocale(user)).name(), chosen);
}

void TestQtTranslations::standardButtonsSpeakChineseUnderTheCLocale()
{
    // Checks the premise first: under another system locale, the English baseline below would not
    // hold.
    QCOMPARE(QLocale::system().language(), QLocale::C);
    QDialogButtonBox before(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    // Before install the button shows Qt's untranslated English, so the Chinese texts later can
    // only come from install.
    QCOMPARE(before.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));

    QVERIFY(QtTranslations::install());
    // A new box is built after install; Open is added to show that a button absent from the first
    // box is translated too.
    QDialogButtonBox after(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    QCOMPARE(after.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
    QCOMPARE(after.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QCOMPARE(after.button(QDialogButtonBox::Open)->text(), QStringLiteral("打开"));
}

QTEST_MAIN(TestQtTranslations)
#include "TestQtTranslations.moc"
