/*
 * Builds the date-range bar of the statistics window: an icon, a caption, two date pickers with 至
 * between them, and the button 统计, laid out left to right in that order. The caller reads the
 * pickers through their accessors and fills both with setRange. The button's click is passed on as
 * runRequested; the panel reads no dates itself.
 */
#include "DateRangePanel.h"

#include "ui/common/Pictures.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

DateRangePanel::DateRangePanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("dateRangePanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto *picture = new QLabel(this);
    picture->setPixmap(
        Pictures::pixmap(QStringLiteral("filter.png")).scaled(28, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto *caption = new QLabel(QStringLiteral("请选择日期范围"), this);
    m_start = createPicker(QStringLiteral("rangeStart"));
    m_start->setAccessibleName(QStringLiteral("开始日期"));
    auto *to = new QLabel(QStringLiteral("至"), this);
    m_end = createPicker(QStringLiteral("rangeEnd"));
    m_end->setAccessibleName(QStringLiteral("结束日期"));
    m_run = new QPushButton(QStringLiteral("统计"), this);
    m_run->setObjectName(QStringLiteral("rangeRun"));
    // This is a signal-to-signal connection: a click emits runRequested and does no other work
    // here.
    connect(m_run, &QPushButton::clicked, this, &DateRangePanel::runRequested);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(picture);
    layout->addWidget(caption);
    layout->addWidget(m_start);
    layout->addWidget(to);
    layout->addWidget(m_end);
    layout->addWidget(m_run);
}

QDateEdit *DateRangePanel::createPicker(const QString &name)
{
    auto *picker = new QDateEdit(this);
    picker->setObjectName(name);
    // Each picker shows its date as year-month-day, opens a calendar popup and is at least 120
    // pixels wide.
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setMinimumWidth(120);
    return picker;
}

void DateRangePanel::setRange(const QDate &start, const QDate &end)
{
    // The start is set first, then the end.
    m_start->setDate(start);
    m_end->setDate(end);
}
