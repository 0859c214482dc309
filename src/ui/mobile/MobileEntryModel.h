#pragma once

#include "net/MobileEntry.h"
#include "store/MobileImport.h"

#include <QList>
#include <QStandardItemModel>

// The downloaded entries as the window lists them: one row per entry with a check box, in
// download order. The texts are the service's, shown as plain text and never interpreted.
class MobileEntryModel : public QStandardItemModel
{
    Q_OBJECT
public:
    enum Column { Number, Date, Kind, Amount, Description, ServiceId, Phone, ColumnCount };

    explicit MobileEntryModel(QObject *parent = nullptr);

    // Replaces the rows; every check box starts unchecked.
    void setEntries(const QList<MobileEntry> &entries);
    void clearEntries();

    QString text(int row, Column column) const;
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    // Unchecks every row when the first one is checked, else checks every row.
    void toggleAllChecks();

    // The checked rows, top to bottom, as the import reads them.
    QList<MobileImportRow> checkedRows() const;

private:
    QList<QStandardItem *> rowFor(int number, const MobileEntry &entry) const;
};
