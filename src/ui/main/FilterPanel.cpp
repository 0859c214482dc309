/*
 * Builds a framed panel of fixed positions with two lines: a month box with arrow buttons, and a
 * pair of date pickers. Each line has its own "确定" button. The panel does no filtering itself. Its
 * owner fills it through setMonths and setRange and acts on monthRequested and rangeRequested,
 * which carry the month box's current text and the two picked dates unchecked. It starts hidden.
 * An "x" label, watched through this panel's event filter, hides it on mouse release. The arrow
 * buttons move the month selection one step through onSpin.
 */
#include "FilterPanel.h"

#include "ui/common/Pictures.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Both pickers show a four-digit year, then a two-digit month and day, and open a calendar when
// clicked.
QDateEdit *createDatePicker(QWidget *parent, const QString &name)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return picker;
}

} // namespace

FilterPanel::FilterPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("filterPanel"));
    setFrameShape(QFrame::Box);
    // The ID selector matches only the object named filterPanel, so the background and border do
    // not spread to the child widgets.
    setStyleSheet(QStringLiteral("#filterPanel { background: #fbfdfe; border: 1px solid #7fb0c4; }"));
    // The size is set before any child is placed, because the close mark's position is worked out
    // from width().
    resize(480, 112);

    auto *picture = new QLabel(this);
    picture->setPixmap(Pictures::pixmap(QStringLiteral("filter.png")));
    picture->setGeometry(12, 30, 48, 48);

    createMonthLine();
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(70, 54, 396, 4);
    createRangeLine();
    createCloseMark();
    // Created hidden; showing and raising it is left to the owner.
    hide();
}

void FilterPanel::createMonthLine()
{
    auto *label = new QLabel(QStringLiteral("按具体月份显示"), this);
    label->setGeometry(72, 18, 100, 24);
    m_months = new QComboBox(this);
    m_months->setObjectName(QStringLiteral("monthBox"));
    m_months->setAccessibleName(QStringLiteral("按具体月份显示"));
    m_months->setGeometry(176, 18, 100, 24);

    auto *up = new QToolButton(this);
    up->setObjectName(QStringLiteral("spinUp"));
    up->setArrowType(Qt::UpArrow);
    up->setGeometry(278, 18, 16, 12);
    // Up lowers the index and down raises it; onSpin turns the sign into a single step.
    connect(up, &QToolButton::clicked, this, [this] { onSpin(-1); });
    auto *down = new QToolButton(this);
    down->setObjectName(QStringLiteral("spinDown"));
    down->setArrowType(Qt::DownArrow);
    down->setGeometry(278, 30, 16, 12);
    connect(down, &QToolButton::clicked, this, [this] { onSpin(1); });

    m_monthButton = new QPushButton(QStringLiteral("确定"), this);
    m_monthButton->setObjectName(QStringLiteral("monthButton"));
    m_monthButton->setGeometry(400, 17, 64, 26);
    // With no months loaded, currentText() is empty and an empty key is sent.
    connect(m_monthButton, &QPushButton::clicked, this, [this] { emit monthRequested(m_months->currentText()); });
}

void FilterPanel::createRangeLine()
{
    auto *label = new QLabel(QStringLiteral("按日期范围显示"), this);
    label->setGeometry(72, 70, 100, 24);
    m_start = createDatePicker(this, QStringLiteral("startPicker"));
    m_start->setGeometry(176, 70, 100, 24);
    auto *to = new QLabel(QStringLiteral("至"), this);
    to->setAlignment(Qt::AlignCenter);
    to->setGeometry(278, 70, 18, 24);
    m_end = createDatePicker(this, QStringLiteral("endPicker"));
    m_end->setGeometry(298, 70, 100, 24);

    m_rangeButton = new QPushButton(QStringLiteral("确定"), this);
    m_rangeButton->setObjectName(QStringLiteral("rangeButton"));
    m_rangeButton->setGeometry(400, 69, 64, 26);
    connect(m_rangeButton, &QPushButton::clicked, this,
            [this] { emit rangeRequested(m_start->date(), m_end->date()); });
}

void FilterPanel::createCloseMark()
{
    m_closeMark = new QLabel(QStringLiteral("x"), this);
    m_closeMark->setObjectName(QStringLiteral("closeMark"));
    m_closeMark->setAccessibleName(QStringLiteral("关闭"));
    m_closeMark->setAlignment(Qt::AlignCenter);
    // Puts the mark at the top right: 480 - 20 = 460 px from the left, 2 px from the top.
    m_closeMark->setGeometry(width() - 20, 2, 16, 16);
    m_closeMark->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the panel watches the label's mouse events itself.
    m_closeMark->installEventFilter(this);
}

bool FilterPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The event is consumed, so nothing else acts on the release that closed the panel.
    if (watched == m_closeMark && event->type() == QEvent::MouseButtonRelease) {
        hide();
        return true;
    }
    // Every other event, and every event of another object, goes on as usual.
    return QFrame::eventFilter(watched, event);
}

void FilterPanel::setMonths(const QStringList &monthKeys)
{
    m_months->clear();
    m_months->addItems(monthKeys);
    // An empty list leaves the box empty after clear(), with current index -1.
    if (!monthKeys.isEmpty())
        m_months->setCurrentIndex(0);
}

void FilterPanel::setRange(const QDate &start, const QDate &end)
{
    m_start->setDate(start);
    m_end->setDate(end);
}

void FilterPanel::onSpin(int direction)
{
    // Only the sign of direction counts: onSpin(5) still moves by one.
    const int target = m_months->currentIndex() + (direction < 0 ? -1 : 1);
    // Moves that would leave the list are dropped: going up from index 0 gives -1, and on an empty
    // box -1 + 1 = 0 is not below count() 0.
    if (target >= 0 && target < m_months->count())
        m_months->setCurrentIndex(target);
}
