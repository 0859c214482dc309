#pragma once

#include "report/KeywordReport.h"

#include <QWidget>

class BookDatabase;
class QComboBox;
class QRadioButton;

// The controls of "按关键词统计": the type, the display, the search region and the keyword, whose
// list offers the people or the most used notes of the chosen type. "统计" asks for the report.
class KeywordForm : public QWidget
{
    Q_OBJECT
public:
    explicit KeywordForm(BookDatabase &book, QWidget *parent = nullptr);

    // The keyword box's list: the people, or the most used notes of the chosen type.
    void fillKeywords(bool focusKeyword = true);

    // The report the controls ask for.
    KeywordReport::Request request() const;
    // The search region as shown: "备注" or "经手人".
    QString regionText() const;

signals:
    // "统计" was pressed.
    void runRequested();

private:
    void createControls();
    void focusKeyword();
    bool income() const;
    StatisticsQueries::Field field() const;

    BookDatabase &m_book;
    QRadioButton *m_expense = nullptr;
    QRadioButton *m_income = nullptr;
    QComboBox *m_display = nullptr;
    QComboBox *m_region = nullptr;
    QComboBox *m_keyword = nullptr;
};
