#include "EditorBook.h"
#include "app/AmountRange.h"
#include "store/EntryValues.h"
#include "ui/entry/KeypadWindow.h"

#include <QCursor>
#include <QPointer>
#include <QTest>

namespace {

QPushButton *key(KeypadWindow &keypad, const QString &name, const QString &caption)
{
    QPushButton *button = namedChild<QPushButton>(&keypad, name);
    if (button && button->text() != caption)
        QTest::qFail(qPrintable(name + QStringLiteral(" reads ") + button->text()), __FILE__, __LINE__);
    return button;
}

// Clicks the keypad's buttons; "C" stands for 清空.
void press(KeypadWindow &keypad, const QString &keys)
{
    for (const QChar typed : keys) {
        QPushButton *button = typed == u'C' ? key(keypad, QStringLiteral("clearKey"), QStringLiteral("清空"))
            : typed == u'.'                 ? key(keypad, QStringLiteral("pointKey"), QStringLiteral("."))
                                            : key(keypad, QStringLiteral("key") + typed, QString(typed));
        QVERIFY2(button, qPrintable(QString(typed)));
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

void confirm(KeypadWindow &keypad)
{
    QPushButton *button = key(keypad, QStringLiteral("confirmKey"), QStringLiteral("确定"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

QString displayOf(KeypadWindow &keypad)
{
    return namedChild<QLabel>(&keypad, QStringLiteral("keypadDisplay"))->text();
}

// The keypad of the editor while it is open, else nullptr.
KeypadWindow *keypadOf(const EntryEditor &editor)
{
    return editor.findChild<KeypadWindow *>(QStringLiteral("keypadWindow"));
}

// Clicks the keypad button with the mouse at the horizontal screen position x, and returns the
// keypad that is open then.
KeypadWindow *openKeypad(EntryEditor &editor, int x)
{
    QCursor::setPos(x, 0);
    flatButton(editor, "keypadButton")->click();
    return keypadOf(editor);
}

} // namespace

class TestKeypadWindow : public QObject
{
    Q_OBJECT
private slots:
    void keysBuildTheAmount_data();
    void keysBuildTheAmount();
    void opensBesideTheClickAndFillsTheEditor();
    void clearedAmountReachesTheEditor();
    void keypadRefusesWhatIsNoAmount_data();
    void keypadRefusesWhatIsNoAmount();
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
    QTest::newRow("leading zeros") << QString() << QStringLiteral("007.5") << QStringLiteral("007.5")
                                   << QStringLiteral("007.5");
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
    QCOMPARE(displayOf(*keypad), display);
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
    QPointer<KeypadWindow> keypad = openKeypad(f.editor, 300);
    QVERIFY(keypad && keypad->isVisible());
    QCOMPARE(keypad->windowTitle(), QStringLiteral("数字键盘"));
    QCOMPARE(keypad->pos(), QPoint(310, f.editor.pos().y()));
    QCOMPARE(displayOf(*keypad), QStringLiteral("未输入"));

    // One keypad at a time.
    QCOMPARE(openKeypad(f.editor, 400), keypad.data());
    QCOMPARE(f.editor.findChildren<KeypadWindow *>().size(), 1);
    QCOMPARE(keypad->pos(), QPoint(310, f.editor.pos().y()));

    press(*keypad, QStringLiteral("12.5"));
    QCOMPARE(amountBox(f.editor)->text(), QString());
    confirm(*keypad);
    QCOMPARE(amountBox(f.editor)->text(), QStringLiteral("12.5"));
    QCOMPARE(f.editor.focusWidget(), noteBox(f.editor));
    QTRY_VERIFY(!keypad);

    // Closed any other way, it leaves the amount alone.
    keypad = openKeypad(f.editor, 300);
    QVERIFY(keypad);
    QCOMPARE(displayOf(*keypad), QStringLiteral("12.5"));
    press(*keypad, QStringLiteral("9"));
    keypad->close();
    QTRY_VERIFY(!keypad);
    QCOMPARE(amountBox(f.editor)->text(), QStringLiteral("12.5"));

    // Closing the editor takes an open keypad with it.
    keypad = openKeypad(f.editor, 300);
    QVERIFY(keypad);
    f.editor.close();
    QTRY_VERIFY(!keypad);
}

void TestKeypadWindow::clearedAmountReachesTheEditor()
{
    EditorBook f;
    f.editor.openForAdd();
    amountBox(f.editor)->setText(QStringLiteral("30"));
    KeypadWindow *keypad = openKeypad(f.editor, 0);
    QVERIFY(keypad);
    press(*keypad, QStringLiteral("C"));
    confirm(*keypad);
    QCOMPARE(amountBox(f.editor)->text(), QString());
    f.dialogs.answerOk();
    okButton(f.editor)->click();
    QCOMPARE(f.dialogs.shown().size(), 1);
    QCOMPARE(f.dialogs.last().text, QStringLiteral("金额不能为空"));
    QVERIFY(f.editor.isVisible());
}

void TestKeypadWindow::keypadRefusesWhatIsNoAmount_data()
{
    QTest::addColumn<QString>("amount"); // in the editor's box when the keypad opens
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::newRow("two points") << QString() << QStringLiteral("1..5") << QStringLiteral("金额“1..5”无法识别");
    QTest::newRow("after a typed text") << QStringLiteral("12abc") << QStringLiteral("5")
                                        << QStringLiteral("金额“12abc5”无法识别");
    QTest::newRow("too large") << QString() << QStringLiteral("1000000000000")
                               << AmountRange::refusal(QStringLiteral("1000000000000"));
}

void TestKeypadWindow::keypadRefusesWhatIsNoAmount()
{
    QFETCH(QString, amount);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    EditorBook f;
    f.editor.openForAdd();
    amountBox(f.editor)->setText(amount);
    QPointer<KeypadWindow> keypad = openKeypad(f.editor, 0);
    QVERIFY(keypad);
    press(*keypad, keys);
    const QString typed = displayOf(*keypad);

    // Refused on the keypad itself: it stays with the keys typed, the editor keeps its amount.
    f.dialogs.answerOk();
    confirm(*keypad);
    QCOMPARE(f.dialogs.shown().size(), 1);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("提示"));
    QCOMPARE(f.dialogs.last().text, message);
    QVERIFY(keypad && keypad->isVisible());
    QCOMPARE(displayOf(*keypad), typed);
    QCOMPARE(amountBox(f.editor)->text(), amount);

    // Mended on the keypad, the amount goes over and is saved.
    press(*keypad, QStringLiteral("C999999999999"));
    confirm(*keypad);
    QTRY_VERIFY(!keypad);
    QCOMPARE(amountBox(f.editor)->text(), QStringLiteral("999999999999"));
    okButton(f.editor)->click();
    QVERIFY(!f.editor.isVisible());
    QCOMPARE(f.book.scalar(QStringLiteral("select 我的支出 from home_sz")).toDouble(), 999999999999.0);
}

QTEST_MAIN(TestKeypadWindow)
#include "TestKeypadWindow.moc"
