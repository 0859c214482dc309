#pragma once

#include "bill/BillRow.h"
#include "bill/BillSource.h"

#include <QList>
#include <QStringList>

#include <optional>

// Where the columns of one bill are, found by the names of its header row: the exports of both
// services have moved and reordered their columns over the years, so no position is relied on.
class BillLayout
{
public:
    // The layout named by a row, when the row is the header of an Alipay or WeChat Pay bill.
    static std::optional<BillLayout> fromHeader(const QStringList &cells);

    BillSource source() const { return m_source; }

    enum class RowKind {
        Data,
        Skip, // a blank line or a line of the summary after the data
        End, // the rule of dashes that closes the data
    };
    RowKind kindOf(const QStringList &cells) const;
    BillRow rowOf(const QStringList &cells, int line) const;

private:
    struct Column
    {
        int index;
        QString BillRow::*field;
    };

    BillSource m_source = BillSource::Alipay;
    QList<Column> m_columns;
    int m_minimumCells = 0; // a data row reaches every column the import needs
};
