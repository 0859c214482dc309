/*
 * Builds the list as fixed-width GBK text, one CR LF line per addLine call, with the title line
 * written first by the constructor. The number of titles fixes the number of columns for every
 * later row.
 */
#include "ListText.h"

#include "platform/GbkCodec.h"

namespace {

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// ASCII text has the same bytes in Latin-1 as in GBK.
QByteArray gbkOf(const QString &text)
{
    // Most cells are dates and amounts; only the others go through the converter.
    return isAscii(text) ? text.toLatin1() : GbkCodec::encode(text);
}

} // namespace

ListText::ListText(const QStringList &titles) : m_columns(int(titles.size()))
{
    addLine(titles, true);
}

void ListText::addRow(const QStringList &cells)
{
    addLine(cells, false);
}

void ListText::addLine(const QStringList &cells, bool isHeader)
{
    for (int column = 0; column < m_columns; ++column) {
        QString cell = cells.value(column);
        // Header titles stay empty; only data cells get "-".
        if (cell.isEmpty() && !isHeader)
            cell = QStringLiteral("-");
        const QByteArray bytes = gbkOf(cell);
        m_bytes += bytes;
        // Counted in bytes: two Chinese characters take 4, so column 1 adds 11 blanks; a longer
        // cell gets none.
        const qsizetype blanks = widthOf(column) - bytes.size();
        if (blanks > 0)
            m_bytes.append(blanks, ' ');
    }
    m_bytes += "\r\n";
}
