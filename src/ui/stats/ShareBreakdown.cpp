/*
 * Shows how one field's sums split among names for a chosen period, with one SharePanel for
 * expense and one for income. The granularity radios refill the period selector from the keys held
 * in StatisticsState and choose the last one. Choosing a period or a granularity reads the book
 * once through sharesBy and fills both panels from that single result. When a computation is
 * requested while the page is hidden, it is only flagged, and showEvent runs it.
 */
#include "ShareBreakdown.h"

#include "ui/stats/SharePanel.h"
#include "ui/stats/ShareRanking.h"
#include "ui/stats/StatisticsState.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>

ShareBreakdown::ShareBreakdown(Field field, BookDatabase &book, StatisticsState &state, QWidget *parent)
    : QWidget(parent), m_field(field), m_state(state), m_queries(book)
{
    m_periods = new QComboBox(this);
    m_periods->setObjectName(QStringLiteral("sharePeriod"));
    m_periods->setGeometry(10, 8, 160, 24);
    m_periods->setAccessibleName(QStringLiteral("统计时段"));
    // activated is emitted only on a user's choice, not on setCurrentIndex, so filling the
    // selector from code does not read the book.
    connect(m_periods, &QComboBox::activated, this, &ShareBreakdown::computeBoth);

    const QStringList captions = {QStringLiteral("按年统计"), QStringLiteral("按月统计"), QStringLiteral("按日统计")};
    const QStringList names = {QStringLiteral("shareByYear"), QStringLiteral("shareByMonth"),
                               QStringLiteral("shareByDay")};
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_granularity[i] = new QRadioButton(captions[i], this);
        m_granularity[i]->setObjectName(names[i]);
        m_granularity[i]->setGeometry(190 + i * 95, 10, 90, 22);
        group->addButton(m_granularity[i]);
    }
    // The default is checked before the toggled handlers are connected, so it does not run
    // onGranularity.
    m_granularity[ByYear]->setChecked(true);
    // A granularity chosen by any means (mouse, keyboard, a screen reader) shows its periods.
    for (int i = 0; i < 3; ++i) {
        // toggled fires both for the button turned off and for the one turned on; the checked test
        // keeps this to a single refill.
        connect(m_granularity[i], &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                onGranularity();
        });
    }

    for (int side : {Expense, Income}) {
        m_panels[side] = new SharePanel(this);
        m_panels[side]->setObjectName(side == Expense ? QStringLiteral("expenseShares")
                                                      : QStringLiteral("incomeShares"));
        // The expense panel sits at x 10, and the income panel is one panel width plus 30 pixels
        // to its right.
        m_panels[side]->move(10 + side * (SharePanel::PanelWidth + 30), 44);
    }
}

void ShareBreakdown::addPeriod(const QString &key)
{
    m_periods->addItem(key);
}

void ShareBreakdown::selectFirstPeriod()
{
    m_periods->setCurrentIndex(0);
}

ShareBreakdown::Granularity ShareBreakdown::granularity() const
{
    if (m_granularity[ByMonth]->isChecked())
        return ByMonth;
    if (m_granularity[ByDay]->isChecked())
        return ByDay;
    return ByYear;
}

StatisticsQueries::Period ShareBreakdown::period() const
{
    switch (granularity()) {
    case ByMonth:
        return StatisticsQueries::Period::Month;
    case ByDay:
        return StatisticsQueries::Period::Day;
    case ByYear:
        break;
    }
    return StatisticsQueries::Period::Year;
}

QString ShareBreakdown::periodKey() const
{
    const QString text = m_periods->currentText();
    // An empty key stands for AllYears.
    return text == AllYears ? QString() : text;
}

bool ShareBreakdown::listed(double sum) const
{
    // For example, a sum of 5 is listed for a person but not for a note; for notes, 10 is left out
    // and 10.5 is listed.
    return m_field == Field::Person ? sum >= 1 : sum > 10;
}

void ShareBreakdown::onGranularity()
{
    const KnownKeys &known = granularity() == ByYear ? m_state.knownYears
        : granularity() == ByMonth                   ? m_state.knownMonths
                                                     : m_state.knownDays;
    m_periods->clear();
    // KnownKeys gives keys in the order they were added, so the last index chooses the key added
    // most recently.
    m_periods->addItems(known.keys());
    m_periods->setCurrentIndex(m_periods->count() - 1);
    computeBoth();
}

void ShareBreakdown::computeWhenShown()
{
    if (isVisible())
        computeBoth();
    else
        m_computeWhenShown = true;
}

void ShareBreakdown::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_computeWhenShown)
        computeBoth();
}

void ShareBreakdown::computeBoth()
{
    // The flag is cleared first, so a later showEvent does not repeat a computation that has
    // already run.
    m_computeWhenShown = false;
    const QList<NamedSums> sums = m_queries.sharesBy(m_field, period(), periodKey());
    fill(Expense, sums);
    fill(Income, sums);
}

void ShareBreakdown::fill(Side side, const QList<NamedSums> &sums)
{
    QList<std::pair<QString, double>> listedSums;
    // The kept sums stay in the order of the query's rows; ShareRanking::rank decides the order
    // shown.
    for (const NamedSums &row : sums) {
        const double sum = side == Expense ? row.expense : row.income;
        if (listed(sum))
            listedSums.append({row.name, sum});
    }
    const bool person = m_field == Field::Person;
    const QString title = side == Expense ? (person ? QStringLiteral("人员支出") : QStringLiteral("各项支出"))
                                          : (person ? QStringLiteral("人员收入") : QStringLiteral("各项收入"));
    m_panels[side]->fill(title, ShareRanking::rank(listedSums));
}
