/*
 * Lists the downloaded entries as rows of read-only text cells, with a check box and a running
 * number in the first cell. setEntries rebuilds every row, and the check helpers work only on the
 * Number column. checkedRows reads the checked rows back from the cells, so an import takes the
 * texts exactly as they are listed.
 */
#include "MobileEntryModel.h"

namespace {

// Every cell is read-only, so the listed texts stay the ones the service sent.
QStandardItem *cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

} // namespace

MobileEntryModel::MobileEntryModel(QObject *parent) : QStandardItemModel(0, ColumnCount, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("日期"), QStringLiteral("类型"),
                               QStringLiteral("金额"), QStringLiteral("说明"), QStringLiteral("ID"),
                               QStringLiteral("phone")});
}

QList<QStandardItem *> MobileEntryModel::rowFor(int number, const MobileEntry &entry) const
{
    // Numbers start at 1, because setEntries passes i + 1: the third entry shows 3.
    QStandardItem *first = cell(QString::number(number));
    first->setCheckable(true);
    first->setCheckState(Qt::Unchecked);
    return {first,
            cell(entry.date),
            cell(entry.kind),
            cell(entry.amount),
            cell(entry.description),
            cell(entry.serviceId),
            cell(entry.phone)};
}

void MobileEntryModel::setEntries(const QList<MobileEntry> &entries)
{
    clearEntries();
    for (qsizetype i = 0; i < entries.size(); ++i)
        appendRow(rowFor(int(i + 1), entries.at(i)));
}

void MobileEntryModel::clearEntries()
{
    removeRows(0, rowCount());
}

QString MobileEntryModel::text(int row, Column column) const
{
    const QStandardItem *found = item(row, column);
    return found ? found->text() : QString();
}

bool MobileEntryModel::isChecked(int row) const
{
    const QStandardItem *found = item(row, Number);
    return found && found->checkState() == Qt::Checked;
}

void MobileEntryModel::setChecked(int row, bool checked)
{
    if (QStandardItem *found = item(row, Number))
        found->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void MobileEntryModel::toggleAllChecks()
{
    // With no rows, item(0) is missing and isChecked gives false, so check is true and the loop
    // does nothing.
    const bool check = !isChecked(0);
    for (int row = 0; row < rowCount(); ++row)
        setChecked(row, check);
}

QList<MobileImportRow> MobileEntryModel::checkedRows() const
{
    QList<MobileImportRow> rows;
    for (int row = 0; row < rowCount(); ++row) {
        // Only these four columns go to the import; ServiceId and Phone stay behind.
        if (isChecked(row))
            rows.append({text(row, Date), text(row, Kind), text(row, Amount), text(row, Description)});
    }
    return rows;
}
