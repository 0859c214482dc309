#pragma once

#include "bill/BillRow.h"

// How much text a bill may bring in. Each column of a row keeps no more than a real bill ever
// holds there (the rest is dropped and "…" marks the cut), and a bill as a whole keeps no more
// than a fixed number of characters a row on average, so that no file, however it was made,
// grows the book, the preview or the printed rows by more than a few hundred bytes a row. A row
// whose text was cut names the columns.
class BillTextLimits
{
public:
    // The readers keep no more of a cell than this: more than any column keeps, so that a cell
    // cut while reading is still seen as too long.
    static constexpr int CellChars = 1024;
    // The category, which may become the entry's note, and the remark.
    static constexpr int NoteChars = 200;
    static constexpr int NameChars = 500; // counterparty and goods
    static constexpr int NumberChars = 100; // order numbers
    static constexpr int ShortChars = 64; // time, amount, status and the rest
    // What a bill keeps at most: this many characters a row, and some ahead for its first rows.
    // A real row needs 100 to 200.
    static constexpr int BillCharsPerRow = 256;
    static constexpr int BillCharsAhead = 4096;

    // Cuts the texts of the bill's next row to their limits and to what the bill has left.
    void fit(BillRow &row);

private:
    qint64 m_rows = 0;
    qint64 m_used = 0;
};
