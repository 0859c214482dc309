#pragma once

#include "store/StatisticsQueries.h"

#include <QWidget>

class BookDatabase;
class QComboBox;
class QRadioButton;
class SharePanel;
struct StatisticsState;

// "按经手人统计" and "按收支说明统计": how the money of a period divides among the people or
// the notes, expense on the left and income on the right. The period is a year, a month or a
// day of those seen so far, or "所有年" for every entry.
class ShareBreakdown : public QWidget
{
    Q_OBJECT
public:
    using Field = StatisticsQueries::Field;
    enum Side { Expense, Income };
    enum Granularity { ByYear, ByMonth, ByDay };

    static inline const QString AllYears = QStringLiteral("所有年");

    ShareBreakdown(Field field, BookDatabase &book, StatisticsState &state, QWidget *parent = nullptr);

    // The period selector as the window's opening fills it.
    void addPeriod(const QString &key);
    void selectFirstPeriod();
    // Both panels, once the page is shown: a page that nobody looks at reads nothing.
    void computeWhenShown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Both panels, left then right, from one reading of the book.
    void computeBoth();
    // A granularity radio: the periods of that granularity seen so far, the latest chosen.
    void onGranularity();
    Granularity granularity() const;
    StatisticsQueries::Period period() const;
    QString periodKey() const;
    // The sums of one side that its panel lists: people from 1 yuan, notes above 10.
    bool listed(double sum) const;
    void fill(Side side, const QList<NamedSums> &sums);

    Field m_field;
    StatisticsState &m_state;
    StatisticsQueries m_queries;
    QComboBox *m_periods = nullptr;
    QRadioButton *m_granularity[3] = {};
    SharePanel *m_panels[2] = {};
    bool m_computeWhenShown = false;
};
