#pragma once

#include "store/StatisticsQueries.h"
#include "ui/stats/ReportDirectory.h"

#include <QWidget>

class BookDatabase;
class QComboBox;
class QPushButton;
class QRadioButton;
struct LedgerApp;
struct StatisticsState;

// "按关键词统计": the entries whose note or person holds a keyword, one by one or summed per
// day, month or year, as the page "tongji5.htm" in the report print window.
class KeywordQuery : public QWidget
{
    Q_OBJECT
public:
    enum Display { Single, ByDay, ByMonth, ByYear };

    KeywordQuery(LedgerApp &app, BookDatabase &book, StatisticsState &state, QWidget *parent = nullptr);

    // The keyword box's list: the people, or the most used notes of the chosen type.
    void fillKeywords(bool focusKeyword = true);
    // The button "统计".
    void run();

    QRadioButton *expenseButton() const { return m_expense; }
    QRadioButton *incomeButton() const { return m_income; }
    QComboBox *displayBox() const { return m_display; }
    QComboBox *regionBox() const { return m_region; }
    QComboBox *keywordBox() const { return m_keyword; }
    QPushButton *runButton() const { return m_run; }

    // The keyword as it is looked for: every space, half- and full-width, taken out.
    static QString searchedKeyword(const QString &typed);

private:
    void createControls();
    void focusKeyword();
    bool income() const;
    StatisticsQueries::Field field() const;

    BookDatabase &m_book;
    StatisticsState &m_state;
    ReportDirectory m_dir;
    StatisticsQueries m_queries;

    QRadioButton *m_expense = nullptr;
    QRadioButton *m_income = nullptr;
    QComboBox *m_display = nullptr;
    QComboBox *m_region = nullptr;
    QComboBox *m_keyword = nullptr;
    QPushButton *m_run = nullptr;
};
