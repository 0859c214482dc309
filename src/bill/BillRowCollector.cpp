/*
 * Moves one collector through its states as rows arrive. It is in SeekingHeader until BillLayout
 * recognises a header, then in Collecting until the layout marks the end, with NoHeader and
 * TooManyRows as the failed ends. wouldTake() asks the same questions as add() without changing
 * anything. finish() closes whatever state the end of the file leaves open.
 */
#include "BillRowCollector.h"

#include "bill/BillValues.h"

bool BillRowCollector::add(const QStringList &cells, int line)
{
    switch (m_state) {
    case State::SeekingHeader:
        m_layout = BillLayout::fromHeader(cells);
        // Every row that is not a header counts toward HeaderSearchRows, blank or not; the 200th
        // such row ends the search.
        if (m_layout)
            m_state = State::Collecting;
        else if (++m_rowsSeen >= HeaderSearchRows)
            m_state = State::NoHeader;
        break;
    case State::Collecting:
        switch (m_layout->kindOf(cells)) {
        case BillLayout::RowKind::Data:
            // The row after the 100000th data row drops every row already kept, so a failed read
            // hands back none.
            if (m_rows.size() >= MaxRows) {
                m_rows.clear();
                m_state = State::TooManyRows;
            } else {
                BillRow row = m_layout->rowOf(cells, line);
                m_limits.fit(row);
                m_rows.append(std::move(row));
            }
            break;
        case BillLayout::RowKind::Skip:
            break;
        case BillLayout::RowKind::End:
            m_state = State::Done;
            break;
        }
        break;
    case State::Done:
    case State::NoHeader:
    case State::TooManyRows:
        break;
    }
    return m_state == State::SeekingHeader || m_state == State::Collecting;
}

void BillRowCollector::finish()
{
    if (m_state == State::SeekingHeader)
        m_state = State::NoHeader;
    else if (m_state == State::Collecting)
        m_state = State::Done;
}

bool BillRowCollector::wouldTake(const QStringList &cells) const
{
    switch (m_state) {
    case State::SeekingHeader:
        return BillLayout::fromHeader(cells).has_value();
    case State::Collecting:
        // A data row counts only if its time reads as a moment. The row built here is thrown away,
        // so the line passed does not matter.
        return m_layout->kindOf(cells) == BillLayout::RowKind::Data
            && BillValues::moment(m_layout->rowOf(cells, 0).time).has_value();
    case State::Done:
    case State::NoHeader:
    case State::TooManyRows:
        break;
    }
    return false;
}
