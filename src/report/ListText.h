#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The main list as a text file: GBK lines ended by CR LF, the first with the column titles, then
// one per list row. Every cell is padded with blanks to 8 bytes in the first column and 15 in the
// others, counted in GBK bytes so that the columns line up in a text editor; a longer cell is
// never cut and pushes the rest of its line to the right. An empty cell is written as "-".
class ListText
{
public:
    explicit ListText(const QStringList &titles);

    // One list row, cells of the same columns as the titles; missing cells count as empty.
    void addRow(const QStringList &cells);

    const QByteArray &bytes() const { return m_bytes; }

    // The width of a column in bytes.
    static int widthOf(int column) { return column == 0 ? 8 : 15; }

private:
    void addLine(const QStringList &cells, bool isHeader);

    int m_columns = 0;
    QByteArray m_bytes;
};
