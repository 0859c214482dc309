#include "NavigationPanel.h"

#include "ui/common/Pictures.h"

#include <QToolButton>

namespace {
constexpr int ButtonWidth = 143;
constexpr int ButtonHeight = 59;
constexpr int Spacing = 8;
} // namespace

NavigationPanel::NavigationPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("navigationPanel"));
    m_first = addButton(QStringLiteral("nav-add"), QStringLiteral("我要记账"), 10);
    connect(m_first, &QToolButton::clicked, this, &NavigationPanel::addClicked);
    connect(addButton(QStringLiteral("nav-stats"), QStringLiteral("统计报表"), 10 + (ButtonHeight + Spacing)),
            &QToolButton::clicked, this, &NavigationPanel::statisticsClicked);
    connect(addButton(QStringLiteral("nav-mobile"), QStringLiteral("手机记账"), 10 + 2 * (ButtonHeight + Spacing)),
            &QToolButton::clicked, this, &NavigationPanel::mobileClicked);
    connect(addButton(QStringLiteral("nav-exit"), QStringLiteral("退出软件"), 10 + 3 * (ButtonHeight + Spacing)),
            &QToolButton::clicked, this, &NavigationPanel::exitClicked);
}

QToolButton *NavigationPanel::addButton(const QString &picture, const QString &caption, int top)
{
    auto *button = new QToolButton(this);
    button->setObjectName(picture);
    button->setAccessibleName(caption);
    button->setToolTip(caption);
    button->setAutoRaise(true);
    button->setIcon(Pictures::icon(picture + QStringLiteral(".png")));
    button->setIconSize(QSize(ButtonWidth, ButtonHeight));
    button->setGeometry(8, top, ButtonWidth + 4, ButtonHeight + 4);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("picture", picture);
    return button;
}

void NavigationPanel::highlightFirst()
{
    const QString picture = m_first->property("picture").toString();
    m_first->setIcon(Pictures::icon(picture + QStringLiteral("-hot.png")));
}
