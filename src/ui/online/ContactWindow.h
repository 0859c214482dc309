#pragma once

#include <QDialog>

class QLabel;
class QLayout;
class QPushButton;

// "联系我们": who makes the program and how to reach them, with the product home page as a
// link. Modeless and without owner; opening it again brings the open one forward.
class ContactWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 477;
    static constexpr int DesignHeight = 375;

    ContactWindow();

private:
    QLayout *createHeader();
    QLayout *createDetails();
    QLayout *createButtons();

    QLabel *m_homePageLink = nullptr;
    QPushButton *m_close = nullptr;
};
