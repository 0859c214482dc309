/*
 * Builds the left column's four picture buttons, stacked top to bottom, and passes each click on
 * as one of the panel's own signals. The buttons sit in an array indexed by the Button enum, so
 * highlightFirst and setPending reach a button by that value. Each button keeps its picture name
 * as a "picture" property, from which the highlighted picture's file name is later derived.
 */
#include "NavigationPanel.h"

#include "ui/common/Pictures.h"

#include <QToolButton>

namespace {
constexpr int ButtonWidth = 143;
constexpr int ButtonHeight = 59;
constexpr int Spacing = 8;
} // namespace

NavigationPanel::NavigationPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("navigationPanel"));
    m_buttons[Add] = addButton(QStringLiteral("nav-add"), QStringLiteral("我要记账"), 0);
    m_buttons[Statistics] = addButton(QStringLiteral("nav-stats"), QStringLiteral("统计报表"), 1);
    m_buttons[Mobile] = addButton(QStringLiteral("nav-mobile"), QStringLiteral("手机记账"), 2);
    m_buttons[Exit] = addButton(QStringLiteral("nav-exit"), QStringLiteral("退出软件"), 3);
    connect(m_buttons[Add], &QToolButton::clicked, this, &NavigationPanel::addClicked);
    connect(m_buttons[Statistics], &QToolButton::clicked, this, &NavigationPanel::statisticsClicked);
    connect(m_buttons[Mobile], &QToolButton::clicked, this, &NavigationPanel::mobileClicked);
    connect(m_buttons[Exit], &QToolButton::clicked, this, &NavigationPanel::exitClicked);
}

QToolButton *NavigationPanel::addButton(const QString &picture, const QString &caption, int position)
{
    auto *button = new QToolButton(this);
    button->setObjectName(picture);
    button->setAccessibleName(caption);
    button->setToolTip(caption);
    button->setAutoRaise(true);
    button->setIcon(Pictures::icon(picture + QStringLiteral(".png")));
    button->setIconSize(QSize(ButtonWidth, ButtonHeight));
    // Each slot is ButtonHeight plus Spacing tall, so position 2 starts at 10 + 2 × 67 = 144. The
    // button is 4 pixels larger than its icon each way.
    button->setGeometry(8, 10 + position * (ButtonHeight + Spacing), ButtonWidth + 4, ButtonHeight + 4);
    button->setCursor(Qt::PointingHandCursor);
    // Kept so highlightFirst can rebuild the file name after the object name or icon has been set.
    button->setProperty("picture", picture);
    return button;
}

void NavigationPanel::highlightFirst()
{
    const QString picture = m_buttons[Add]->property("picture").toString();
    // For example, "nav-add" becomes "nav-add-hot.png". Nothing here puts the plain picture back.
    m_buttons[Add]->setIcon(Pictures::icon(picture + QStringLiteral("-hot.png")));
}

void NavigationPanel::setPending(Button which, const QString &tip)
{
    // The button stays visible, and the tip replaces its caption as the tooltip.
    m_buttons[which]->setEnabled(false);
    m_buttons[which]->setToolTip(tip);
}
