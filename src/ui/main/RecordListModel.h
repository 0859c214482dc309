#pragma once

#include "store/EntryQueries.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QColor>
#include <QIcon>
#include <QString>
#include <QVariantList>

#include <vector>

// The rows of the record list, read from the book as they are shown: the model keeps the entry
// numbers of the view in order and fetches each row's cells when they are needed, so that a
// book of a million entries lists quickly and in little memory. After the entries come an
// empty row and the totals row.
class RecordListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { RowNumber, Day, Expense, Income, Person, Note, EntryNumber, ColumnCount };

    // Standing views mark this month's entries and colour only the income cell; filtered views
    // (a month, a date range) colour by kind.
    enum class Colouring { Standing, Filtered };

    using Selection = EntryQueries::Selection;

    static inline const QColor ExpenseBlue{0, 136, 255};
    static inline const QColor IncomeRed{255, 0, 0};
    static inline const QColor EvenRowColour{252, 252, 254};

    explicit RecordListModel(QObject *parent = nullptr);

    // Reads the view's entry numbers (ordered by date) and totals. False when the engine failed;
    // the model is then empty.
    bool load(EntryQueries &queries, const Selection &selection, Colouring colouring, const QString &thisMonthKey);

    int entryCount() const { return int(m_numbers.size()); }
    // The entry number of a row, 0 for the empty row and the totals row.
    qint64 entryNumberAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Entry
    {
        QString day;
        double expense = 0.0;
        double income = 0.0;
        QString note;
        QString person;
    };

    const Entry *entryAt(int row) const;
    QVariant entryText(int row, int column, const Entry &entry) const;
    QVariant entryColour(int column, const Entry &entry) const;
    QVariant entryIcon(int column, const Entry &entry) const;
    QVariant totalsData(int column, int role) const;
    bool hasOwnColour(int column, const Entry &entry) const;

    EntryQueries *m_queries = nullptr;
    mutable bool m_readFailed = false;
    std::vector<qint64> m_numbers;
    double m_totalExpense = 0.0;
    double m_totalIncome = 0.0;
    Colouring m_colouring = Colouring::Standing;
    QString m_thisMonthMarker; // "2012/05/"
    mutable QCache<qint64, Entry> m_cache;

    QIcon m_neutralIcon;
    QIcon m_thisMonthIcon;
    QIcon m_expenseIcon;
    QIcon m_incomeIcon;
    QIcon m_totalIcon;
};
