#pragma once

#include "bill/BillPlan.h"
#include "bill/BillSummary.h"

#include <QAbstractTableModel>

class BillPlanner;

// The rows of a bill in the preview: a check box for the rows to import, the entry each becomes
// (time, kind, amount, note, person), why a row is not imported, and the bill's own texts. The
// note and person of a row that can be imported can be changed in place.
class BillRowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Check, Time, Kind, Amount, Note, Person, Reason, Category, Counterparty, Goods, Status, ColumnCount };

    explicit BillRowModel(QObject *parent = nullptr);

    void setPlan(BillPlan plan);
    const BillPlan &plan() const { return m_plan; }
    BillSummary summary() const { return BillSummary::of(m_plan); }

    // Every row's person, whatever was set for single rows before.
    void setPersonForAll(const QString &person);
    // The notes of the rows whose note was not set by hand, after the rules changed.
    void applyNotes(const BillPlanner &planner);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The user set the note of a row by hand.
    void noteEdited(int row);
    // Rows were checked or unchecked: the totals changed.
    void checksChanged();

private:
    QString text(const PlannedBillRow &row, int column) const;
    void columnChanged(int column);

    BillPlan m_plan;
};
