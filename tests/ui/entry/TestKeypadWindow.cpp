#include "EditorBook.h"
#include "app/AmountRange.h"
#include "store/EntryStore.h"
#include "ui/entry/KeypadWindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString Clear = QStringLiteral("清空");
const QString Ok = QStringLiteral("确定");

// Clicks the keypad's buttons; "C" stands for 清空.
void press(KeypadWindow &keypad, const QString &keys)
{
    for (const QChar key : keys) {
        const QString caption = key == u'C' ? Clear : QString(key);
        QPushButton *button = nullptr;
        for (QPushButton *candidate : keypad.findChildren<QPushButton *>()) {
            if (candidate->text() == caption)
                button = candidate;
        }
        QVERIFY2(button, qPrintable(caption));
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

void confirm(KeypadWindow &keypad)
{
    for (QPushButton *button : keypad.findChildren<QPushButton *>()) {
        if (button->text() == Ok)
            QTest::mouseClick(button, Qt::LeftButton);
    }
}

} // namespace

class TestKeypadWindow : public QObject
{
    Q_OBJECT
private slots:
    void keysBuildTheAmount_data();
    void keysBuildTheAmount();
    void opensBesideTheClickAndFillsTheEditor();
    void clearedAndDoubledPointAmountsReachTheEditor();
    void amountTooLargeFromTheKeypadIsRefused();
};

void TestKeypadWindow::keysBuildTheAmount_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("handedOver");
    QTest::newRow("empty, then 12.5") << QString() << QStringLiteral("12.5") << QStringLiteral("12.5")
                                      << QStringLiteral("12.5");
    QTest::newRow("30, then 5") << QStringLiteral("30") << QStringLiteral("5") << QStringLiteral("305")
                                << QStringLiteral("305");
    QTest::newRow("nothing typed") << QString() << QString() << QStringLiteral("未输入") << QString();
    QTest::newRow("cleared") << QStringLiteral("30") << QStringLiteral("C") << QStringLiteral("未输入") << QString();
    QTest::newRow("cleared, then 7") << QStringLiteral("30") << QStringLiteral("C7") << QStringLiteral("7")
                                     << QStringLiteral("7");
    QTest::newRow("two points, zeros") << QString() << QStringLiteral("001..5") << QStringLiteral("001..5")
                                       << QStringLiteral("001..5");
}

void TestKeypadWindow::keysBuildTheAmount()
{
    QFETCH(QString, amount);
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(QString, handedOver);

    QWidget editor;
    auto *keypad = new KeypadWindow(&editor, 0, amount);
    QSignalSpy chosen(keypad, &KeypadWindow::amountChosen);
    QPointer<KeypadWindow> alive(keypad);
    keypad->show();
    press(*keypad, keys);
    QCOMPARE(keypad->displayText(), display);
    confirm(*keypad);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), handedOver);
    QTRY_VERIFY(!alive);
}

void TestKeypadWindow::opensBesideTheClickAndFillsTheEditor()
{
    EditorBook f;
    f.editor.move(100, 50);
    f.editor.openForAdd();
    f.editor.openKeypad(300);
    QPointer<KeypadWindow> keypad = f.editor.keypad();
    QVERIFY(keypad && keypad->isVisible());
    QCOMPARE(keypad->windowTitle(), QStringLiteral("数字键盘"));
    QCOMPARE(keypad->pos(), QPoint(310, f.editor.pos().y()));
    QCOMPARE(keypad->displayText(), QStringLiteral("未输入"));

    // One keypad at a time.
    f.editor.openKeypad(400);
    QCOMPARE(f.editor.keypad(), keypad.data());

    press(*keypad, QStringLiteral("12.5"));
    QCOMPARE(f.editor.amountBox()->text(), QString());
    confirm(*keypad);
    QCOMPARE(f.editor.amountBox()->text(), QStringLiteral("12.5"));
    QCOMPARE(f.editor.focusWidget(), f.editor.noteBox());
    QTRY_VERIFY(!keypad);

    // Closed any other way, it leaves the amount alone.
    f.editor.openKeypad(300);
    keypad = f.editor.keypad();
    QCOMPARE(keypad->displayText(), QStringLiteral("12.5"));
    press(*keypad, QStringLiteral("9"));
    keypad->close();
    QTRY_VERIFY(!keypad);
    QCOMPARE(f.editor.amountBox()->text(), QStringLiteral("12.5"));

    // Closing the editor takes an open keypad with it.
    f.editor.openKeypad(300);
    keypad = f.editor.keypad();
    f.editor.close();
    QTRY_VERIFY(!keypad);
}

void TestKeypadWindow::clearedAndDoubledPointAmountsReachTheEditor()
{
    EditorBook f;
    f.editor.openForAdd();
    f.editor.amountBox()->setText(QStringLiteral("30"));
    f.editor.openKeypad(0);
    press(*f.editor.keypad(), QStringLiteral("C"));
    confirm(*f.editor.keypad());
    QCOMPARE(f.editor.amountBox()->text(), QString());
    f.dialogs.answerOk();
    f.editor.okButton()->click();
    QCOMPARE(f.dialogs.shown().size(), 1);
    QCOMPARE(f.dialogs.last().text, QStringLiteral("金额不能为空"));
    QVERIFY(f.editor.isVisible());

    QTRY_VERIFY(!f.editor.keypad());
    f.editor.openKeypad(0);
    press(*f.editor.keypad(), QStringLiteral("1..5"));
    confirm(*f.editor.keypad());
    QCOMPARE(f.editor.amountBox()->text(), QStringLiteral("1..5"));
    f.editor.okButton()->click();
    QVERIFY(!f.editor.isVisible());
    QCOMPARE(f.book.scalar(QStringLiteral("select 我的支出 from home_sz")).toDouble(), 1.0);
}

void TestKeypadWindow::amountTooLargeFromTheKeypadIsRefused()
{
    EditorBook f;
    f.editor.openForAdd();
    f.editor.openKeypad(0);
    press(*f.editor.keypad(), QStringLiteral("1000000000000"));
    confirm(*f.editor.keypad());
    f.dialogs.answerOk();
    f.editor.okButton()->click();
    QCOMPARE(f.dialogs.shown().size(), 1);
    QCOMPARE(f.dialogs.last().text, AmountRange::refusal(QStringLiteral("1000000000000")));
    QVERIFY(f.editor.isVisible());
    QCOMPARE(f.editor.amountBox()->text(), QStringLiteral("1000000000000"));
    QCOMPARE(f.book.scalar(QStringLiteral("select count(*) from home_sz")).toInt(), 0);

    // One key less is within the range.
    QTRY_VERIFY(!f.editor.keypad());
    f.editor.openKeypad(0);
    press(*f.editor.keypad(), QStringLiteral("C999999999999"));
    confirm(*f.editor.keypad());
    f.editor.okButton()->click();
    QVERIFY(!f.editor.isVisible());
    QCOMPARE(f.book.scalar(QStringLiteral("select 我的支出 from home_sz")).toDouble(), 999999999999.0);
}

QTEST_MAIN(TestKeypadWindow)
#include "TestKeypadWindow.moc"
