#pragma once

#include <QWidget>

class QRadioButton;

// The three standing views under the record list: the last 100 entries, this month, all.
class ViewChoicePanel : public QWidget
{
    Q_OBJECT
public:
    enum View { Last100 = 0, ThisMonth = 1, All = 2 };

    explicit ViewChoicePanel(QWidget *parent = nullptr);

    View checkedView() const;
    // Checks the view's button without emitting viewChosen.
    void check(View view);

signals:
    // Only a click by the user chooses a view.
    void viewChosen(int view);

private:
    QRadioButton *addButton(const QString &caption, const QString &objectName, View view, int left, int width);

    QRadioButton *m_buttons[3] = {};
};
