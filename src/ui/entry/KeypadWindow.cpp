/*
 * Builds a fixed-size keypad window out of absolutely placed buttons and a display label that
 * collects what is typed, then checks and hands the result to the entry editor. The display shows
 * NothingTyped as a placeholder. typedText strips that placeholder, so pressKey appends to the
 * real input and confirm checks only what was typed. Confirm runs the text through AmountReader,
 * shows the refusal and keeps the window if the text is no amount, and otherwise emits
 * amountChosen and closes. Because the window deletes itself on close, each keypad is built fresh.
 */
#include "KeypadWindow.h"

#include "app/AmountReader.h"
#include "ui/common/Dialogs.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int WindowWidth = 257;
constexpr int WindowHeight = 179;
constexpr int KeyWidth = 40;
constexpr int KeyHeight = 32;
constexpr int ClearWidth = 126;
constexpr int Gap = 3;
// Centres the five-key rows in the window: (257 - 5*40 - 4*3) / 2 = 45 / 2, which integer division
// makes 22.
constexpr int KeysLeft = (WindowWidth - 5 * KeyWidth - 4 * Gap) / 2;
constexpr int KeysTop = 48;
constexpr int RowGap = 8;
} // namespace

KeypadWindow::KeypadWindow(QWidget *editor, int clickX, const QString &amount) : QDialog(editor)
{
    setObjectName(QStringLiteral("keypadWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("数字键盘"));
    setFixedSize(WindowWidth, WindowHeight);

    createDisplay();
    createKeys();
    // An empty amount leaves the placeholder showing, so the first key pressed replaces it.
    if (!amount.isEmpty())
        m_display->setText(amount);
    // Placed after the keys exist, because the position uses only the click and the editor, not
    // the size of the contents.
    placeBeside(editor, clickX);
}

void KeypadWindow::createDisplay()
{
    m_display = new QLabel(NothingTyped, this);
    m_display->setObjectName(QStringLiteral("keypadDisplay"));
    m_display->setAttribute(Qt::WA_TranslucentBackground);
    // Starts at the first key column (x 22), so the typed text lines up with the keys below it.
    m_display->setGeometry(KeysLeft, 18, 144, 16);
}

void KeypadWindow::createKeys()
{
    const QString digits = QStringLiteral("1234567890");
    for (int i = 0; i < digits.size(); ++i) {
        const QString caption(digits.at(i));
        // Digits fill two rows of five, with i % 5 as the column and i / 5 as the row: "1" to "5"
        // in row 0 and "6" to "0" in row 1, so "7" (i = 6) sits at column 1, row 1.
        connect(addButton(caption, QStringLiteral("key") + caption, i % 5, i / 5, KeyWidth), &QPushButton::clicked,
                this, [this, caption] { pressKey(caption); });
    }
    // The clear key is as wide as three keys and their two gaps (3*40 + 2*3 = 126), so it ends 3
    // px before "." at column 3, x 22 + 3*43 = 151.
    connect(addButton(QStringLiteral("清空"), QStringLiteral("clearKey"), 0, 2, ClearWidth), &QPushButton::clicked,
            this, &KeypadWindow::clear);
    connect(addButton(QStringLiteral("."), QStringLiteral("pointKey"), 3, 2, KeyWidth), &QPushButton::clicked, this,
            [this] { pressKey(QStringLiteral(".")); });
    connect(addButton(QStringLiteral("确定"), QStringLiteral("confirmKey"), 4, 2, KeyWidth), &QPushButton::clicked,
            this, &KeypadWindow::confirm);
}

QPushButton *KeypadWindow::addButton(const QString &caption, const QString &objectName, int column, int row, int width)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    // Push buttons in a QDialog become the default button when they take focus if autoDefault is
    // on, and then Enter would press whichever key was clicked last.
    button->setAutoDefault(false);
    // Rows step by key height plus RowGap, so row 2 starts at 48 + 2*(32 + 8) = 128 and ends at
    // 160, inside the 179 px window.
    button->setGeometry(KeysLeft + column * (KeyWidth + Gap), KeysTop + row * (KeyHeight + RowGap), width, KeyHeight);
    return button;
}

void KeypadWindow::placeBeside(QWidget *editor, int clickX)
{
    // Without an editor the keypad goes to the top of the screen.
    const int top = editor ? editor->pos().y() : 0;
    move(clickX + 10, top);
}

QString KeypadWindow::typedText() const
{
    QString text = m_display->text();
    // Removes every occurrence of the placeholder, so "未输入" followed by a press of "5" reads as
    // "5".
    text.remove(NothingTyped);
    return text;
}

void KeypadWindow::pressKey(const QString &caption)
{
    // Typed as it comes ("007" is 7); "确定" refuses what is no amount.
    m_display->setText(typedText() + caption);
}

void KeypadWindow::clear()
{
    m_display->setText(NothingTyped);
}

void KeypadWindow::confirm()
{
    // Nothing typed empties the editor's amount, which the editor then asks for. Anything else
    // must be an amount the editor takes: "1..5" is refused here, with the keys kept to mend.
    const QString typed = typedText();
    // Only a non-empty text is checked; an empty one goes straight through as "".
    if (!typed.isEmpty()) {
        const AmountReader::Reading reading = AmountReader::read(typed);
        if (!reading.amount) {
            Dialogs::notice(this, reading.refusal);
            return;
        }
    }
    emit amountChosen(typed);
    close();
}
