#pragma once

#include <QFrame>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// The panel over the record list that shows one month or a range of days instead of the
// standing view. Hidden until asked for.
class FilterPanel : public QFrame
{
    Q_OBJECT
public:
    explicit FilterPanel(QWidget *parent = nullptr);

    // The month keys of the book, latest first; the first is selected.
    void setMonths(const QStringList &monthKeys);
    void setRange(const QDate &start, const QDate &end);
    // Where a refused range is put right.
    QDateEdit *endPicker() const { return m_end; }

signals:
    void monthRequested(const QString &monthKey);
    void rangeRequested(const QDate &start, const QDate &end);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMonthLine();
    void createRangeLine();
    void createCloseMark();
    // Moves the month selection by one: up toward the latest month, down toward the oldest.
    void onSpin(int direction);

    QComboBox *m_months = nullptr;
    QDateEdit *m_start = nullptr;
    QDateEdit *m_end = nullptr;
    QPushButton *m_monthButton = nullptr;
    QPushButton *m_rangeButton = nullptr;
    QLabel *m_closeMark = nullptr;
};
