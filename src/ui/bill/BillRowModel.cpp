/*
 * Shows a BillPlan as an 11-column table and writes the user's choices back into its rows. setPlan
 * replaces the whole plan with a model reset, while setPersonForAll and applyNotes rewrite one
 * field in every row and announce that column. setData changes the check, note or person of one
 * row, only where flags() allows it. It signals checksChanged or noteEdited so that the window can
 * update its summary or offer a rule.
 */
#include "BillRowModel.h"

#include "bill/BillPlanner.h"
#include "bill/BillValues.h"

#include <QBrush>
#include <QPalette>

BillRowModel::BillRowModel(QObject *parent) : QAbstractTableModel(parent)
{ }

void BillRowModel::setPlan(BillPlan plan)
{
    beginResetModel();
    m_plan = std::move(plan);
    endResetModel();
    // Emitted after the reset so that listeners read the new plan's summary.
    emit checksChanged();
}

void BillRowModel::setPersonForAll(const QString &person)
{
    for (PlannedBillRow &row : m_plan.rows)
        row.person = person;
    // This also overwrites persons typed into single rows.
    columnChanged(Person);
}

void BillRowModel::applyNotes(const BillPlanner &planner)
{
    for (PlannedBillRow &row : m_plan.rows)
        planner.applyNotes(row);
    columnChanged(Note);
}

void BillRowModel::columnChanged(int column)
{
    // With no rows, index(-1, column) would be invalid, so nothing is signalled.
    if (!m_plan.rows.isEmpty())
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

int BillRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_plan.rows.size());
}

int BillRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BillRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titles = {
        QStringLiteral("导入"),     QStringLiteral("交易时间"), QStringLiteral("收/支"), QStringLiteral("金额"),
        QStringLiteral("备注"),     QStringLiteral("人员"),     QStringLiteral("说明"),  QStringLiteral("分类"),
        QStringLiteral("交易对方"), QStringLiteral("商品"),     QStringLiteral("状态"),
    };
    // value() gives an empty string for a section past the titles.
    return titles.value(section);
}

QString BillRowModel::text(const PlannedBillRow &row, int column) const
{
    // Parsed values are shown only for rows that read as income or expense with a positive amount;
    // other rows show the bill's own text. For example, a row whose amount read as 0 cents shows
    // its original direction and amount text.
    const bool entry = row.hasKind && row.cents > 0;
    switch (column) {
    case Time:
        return row.when.isValid() ? row.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : row.bill.time;
    case Kind:
        if (!entry)
            return row.bill.direction;
        return row.kind == EntryKind::Expense ? QStringLiteral("支出") : QStringLiteral("收入");
    case Amount:
        return entry ? BillValues::centsText(row.cents) : row.bill.amount;
    case Note:
        return row.note;
    case Person:
        return row.person;
    case Reason:
        return row.reason;
    case Category:
        return row.bill.category;
    case Counterparty:
        return row.bill.counterparty;
    case Goods:
        return row.bill.goods;
    case Status:
        return row.bill.status;
    default:
        return QString();
    }
}

QVariant BillRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const PlannedBillRow &row = m_plan.rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // EditRole gives the same text, so an editor opens with what the cell shows.
        return text(row, index.column());
    case Qt::CheckStateRole:
        if (index.column() == Check)
            return row.checked ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::ToolTipRole:
        // The reason appears as a tooltip on every cell of its row.
        return row.reason.isEmpty() ? QVariant() : QVariant(row.reason);
    case Qt::ForegroundRole:
        // Rows left out are shown, but quieter than the rows that become entries.
        return row.checked ? QVariant() : QVariant(QBrush(QPalette().color(QPalette::Disabled, QPalette::Text)));
    case Qt::TextAlignmentRole:
        if (index.column() == Amount)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags BillRowModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Rows whose amount or time did not read, or whose money is in the book already, stay out.
    if (!m_plan.rows.at(index.row()).checkable())
        return flags;
    if (index.column() == Check)
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == Note || index.column() == Person)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool BillRowModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Cells that flags() leaves without check or edit are never changed, and this includes every
    // cell of a row that is not checkable.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsUserCheckable | Qt::ItemIsEditable)))
        return false;
    PlannedBillRow &row = m_plan.rows[index.row()];
    if (index.column() == Check && role == Qt::CheckStateRole) {
        row.checked = value.toInt() == Qt::Checked;
        // The whole row is refreshed because its foreground colour follows the check.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
        emit checksChanged();
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    // Text is trimmed. An unchanged note returns true without noteEdited, so no rule is offered.
    const QString text = value.toString().trimmed();
    if (index.column() == Note) {
        if (text == row.note)
            return true;
        row.note = text;
        row.noteEdited = true;
        emit dataChanged(index, index);
        emit noteEdited(index.row());
        return true;
    }
    if (index.column() == Person) {
        // A person is stored even when it is unchanged; only notes lead to a rule.
        row.person = text;
        emit dataChanged(index, index);
        return true;
    }
    return false;
}
