#pragma once

#include "store/EntryQueries.h"

#include <QFrame>
#include <QStringList>

class BookDatabase;
class FilterPanel;
class QLabel;
struct LedgerApp;

// The left column's summary of the book: the three latest months with entries and the two
// latest years, each with expense, income and total.
class OverviewPanel : public QFrame
{
    Q_OBJECT
public:
    static constexpr int MonthBlocks = 3;
    static constexpr int YearBlocks = 2;

    OverviewPanel(LedgerApp &app, BookDatabase &book, QWidget *parent = nullptr);

    // The filter panel whose month list the refresh fills.
    void setFilterPanel(FilterPanel *filter) { m_filter = filter; }

    void refresh();

private:
    struct Block
    {
        QLabel *title = nullptr;
        QLabel *values[3] = {};
        QLabel *marker = nullptr;
    };
    struct Sums
    {
        QString key;
        qint64 expense = 0;
        qint64 income = 0;
    };

    void createBlock(int index, int top);
    void showBlock(int index, const QString &title, const Sums &sums);
    Sums sumsOf(EntryQueries::Key key, const QString &value) const;
    void showSummary();

    LedgerApp &m_app;
    BookDatabase &m_book;
    FilterPanel *m_filter = nullptr;
    Block m_blocks[MonthBlocks + YearBlocks];
    QString m_tips[MonthBlocks];
    QString m_summary;
};
