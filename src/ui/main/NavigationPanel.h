#pragma once

#include <QWidget>

class QToolButton;

// The left column's picture buttons: add an entry, statistics, mobile entries, exit.
class NavigationPanel : public QWidget
{
    Q_OBJECT
public:
    enum Button { Add, Statistics, Mobile, Exit };

    explicit NavigationPanel(QWidget *parent = nullptr);

    // A button whose window does not exist yet: shown, but not offered.
    void setPending(Button which, const QString &tip);

    // Shows the first button with its highlighted picture.
    void highlightFirst();

signals:
    void addClicked();
    void statisticsClicked();
    void mobileClicked();
    void exitClicked();

private:
    QToolButton *addButton(const QString &picture, const QString &caption, int position);

    QToolButton *m_buttons[4] = {};
};
