#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The small window "数字键盘": builds an amount with the mouse and hands it to the entry editor.
// It opens beside the place that was clicked, at the editor's top edge, and starts from the
// amount that was already typed. It hands over only what the editor reads as an amount (or
// nothing at all), and says why otherwise.
class KeypadWindow : public QDialog
{
    Q_OBJECT
public:
    static inline const QString NothingTyped = QStringLiteral("未输入");

    // clickX: the horizontal screen position of the click that opened the keypad.
    KeypadWindow(QWidget *editor, int clickX, const QString &amount);

signals:
    // The typed amount ("" when nothing was typed); sent by "确定" just before the keypad closes.
    // A text that is no amount ("1..5") is refused with a message and the keypad stays.
    void amountChosen(const QString &amount);

private:
    void createDisplay();
    void createKeys();
    QPushButton *addButton(const QString &caption, const QString &objectName, int column, int row, int width);
    void pressKey(const QString &caption);
    void clear();
    void confirm();
    void placeBeside(QWidget *editor, int clickX);

    QString typedText() const;

    QLabel *m_display = nullptr;
};
