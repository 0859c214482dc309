#pragma once

#include <QFrame>

class QDateEdit;
class QPushButton;

// "请选择日期范围": the start and end of a range of days for the statistics, kept between uses.
class DateRangePanel : public QFrame
{
    Q_OBJECT
public:
    explicit DateRangePanel(QWidget *parent = nullptr);

    void setRange(const QDate &start, const QDate &end);
    QDateEdit *startPicker() const { return m_start; }
    QDateEdit *endPicker() const { return m_end; }

signals:
    // The button "统计".
    void runRequested();

private:
    QDateEdit *createPicker(const QString &name);

    QDateEdit *m_start = nullptr;
    QDateEdit *m_end = nullptr;
    QPushButton *m_run = nullptr;
};
