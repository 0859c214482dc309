#pragma once

#include <QWidget>

class QToolButton;

// The left column's picture buttons: add an entry, statistics, mobile entries, exit.
class NavigationPanel : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationPanel(QWidget *parent = nullptr);

    // Shows the first button with its highlighted picture.
    void highlightFirst();

signals:
    void addClicked();
    void statisticsClicked();
    void mobileClicked();
    void exitClicked();

private:
    QToolButton *addButton(const QString &picture, const QString &caption, int top);

    QToolButton *m_first = nullptr;
};
