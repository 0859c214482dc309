#pragma once

#include "bill/BillLayout.h"
#include "bill/BillRow.h"
#include "bill/BillTextLimits.h"

#include <QList>
#include <QStringList>

#include <optional>

// Takes the rows of a file one by one, as either reader finds them: looks for the header among
// the first rows and keeps every data row after it, up to the end of the data, its texts cut to
// what a bill may bring in.
class BillRowCollector
{
public:
    // The header comes after a preamble of a few dozen lines; a file without one that early is
    // no bill, and is not read to its end to find that out.
    static constexpr int HeaderSearchRows = 200;
    // A year of a busy household's payments is a few thousand rows.
    static constexpr int MaxRows = 100000;

    enum class State { SeekingHeader, Collecting, Done, NoHeader, TooManyRows };

    // Takes the cells of one row (already trimmed); false once no further row is wanted.
    bool add(const QStringList &cells, int line);
    // Called at the end of the file.
    void finish();
    // Whether add() would take these cells as the header or as a data row: a reader asks about
    // text it found inside a single cell.
    bool wouldTake(const QStringList &cells) const;

    State state() const { return m_state; }
    bool failed() const { return m_state == State::NoHeader || m_state == State::TooManyRows; }
    const std::optional<BillLayout> &layout() const { return m_layout; }
    QList<BillRow> takeRows() { return std::move(m_rows); }

private:
    State m_state = State::SeekingHeader;
    std::optional<BillLayout> m_layout;
    QList<BillRow> m_rows;
    BillTextLimits m_limits;
    int m_rowsSeen = 0;
};
