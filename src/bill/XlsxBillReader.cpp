/*
 * Reads a bill saved as an XLSX workbook straight out of its ZIP archive. Workbook streams one
 * part at a time through QXmlStreamReader, unpacking further chunks only when the parser runs out
 * of data. It counts every unpacked byte against MaxUnpackedBytes and reports progress. read()
 * finds the first sheet through workbook.xml and its relationships, loads the shared strings, then
 * streams the sheet's rows through SheetRows into a BillRowCollector, which can stop the reading
 * early. The shared strings must be read before the sheet, because cells of type "s" refer to them
 * by index.
 */
#include "XlsxBillReader.h"

#include "bill/BillMessages.h"
#include "bill/BillReadControl.h"
#include "bill/BillRowCollector.h"
#include "bill/BillTextLimits.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace {

// Each chunk is one step for cancellation and progress: the control is asked and told once per 64
// KiB unpacked.
constexpr qint64 ChunkSize = 64 * 1024;

// The r:id attribute of a <sheet> is looked up by this namespace, so the prefix the workbook uses
// does not matter.
const QString RelationshipsNamespace = QStringLiteral(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// Why the workbook cannot be read; thrown nowhere, carried back as the result's message.
struct Failure
{
    QString detail;
};

// The parts of one workbook, read one after another, with the unpacked bytes of all of them
// counted against the limit.
class Workbook
{
public:
    Workbook(const QString &path, BillReadControl &control) : m_zip(path), m_control(control) { }

    bool open() { return m_zip.open(QuaZip::mdUnzip); }
    // Part names match regardless of case. Selecting a part moves the archive's current entry,
    // which is how readPart and unpackedSize pick the part they work on.
    bool hasPart(const QString &name) { return m_zip.setCurrentFile(name, QuaZip::csInsensitive); }

    qint64 unpackedSize(const QString &name)
    {
        QuaZipFileInfo64 info;
        // A missing part counts as 0 bytes, since the size only feeds the progress total.
        if (!hasPart(name) || !m_zip.getCurrentFileInfo(&info))
            return 0;
        return qint64(info.uncompressedSize);
    }

    void setProgressTotal(qint64 total) { m_progressTotal = total; }
    bool cancelled() const { return m_cancelled; }

    // Calls the handler for every token of the part until it returns false or the part ends.
    // Empty when the whole part was read (or the handler stopped), else why it was not.
    template <typename Handler>
    std::optional<Failure> readPart(const QString &name, Handler handler)
    {
        if (!hasPart(name))
            return Failure{QStringLiteral("缺少 ") + name};
        QuaZipFile part(&m_zip);
        if (!part.open(QIODevice::ReadOnly))
            return Failure{QStringLiteral("无法解压 ") + name};
        // The XML reader starts with no data; bytes are added only from within the loop.
        QXmlStreamReader xml;
        for (;;) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndDocument)
                break;
            if (token == QXmlStreamReader::Invalid) {
                // PrematureEndOfDocumentError only means the reader has used up what it was given.
                // Another chunk is fed and reading resumes where it stopped, so the part is never
                // held whole.
                if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                    return Failure{name + QStringLiteral(" 的内容有误：") + xml.errorString()};
                if (auto failure = feed(part, xml, name))
                    return failure;
                // A cancel ends the part with no failure; callers tell it apart from a full read
                // by cancelled().
                if (m_cancelled)
                    return std::nullopt;
                continue;
            }
            // A handler that has what it needs stops here; the rest of the part is neither
            // unpacked nor counted.
            if (!handler(xml))
                return std::nullopt;
        }
        part.close();
        // A zip error on close marks the part as damaged even though its XML parsed.
        if (part.getZipError() != UNZ_OK)
            return Failure{name + QStringLiteral(" 已损坏")};
        return std::nullopt;
    }

private:
    std::optional<Failure> feed(QuaZipFile &part, QXmlStreamReader &xml, const QString &name)
    {
        // The control is asked before every chunk, so no further chunk is unpacked once it reports
        // a cancel.
        if (m_control.isCancelled()) {
            m_cancelled = true;
            return std::nullopt;
        }
        const QByteArray chunk = part.read(ChunkSize);
        // An empty read while the XML is still unfinished means the part ended mid-document or
        // could not be unpacked further.
        if (chunk.isEmpty())
            return Failure{name + QStringLiteral(" 不完整")};
        m_unpacked += chunk.size();
        // The count runs across all parts read, so an archive that is small but unpacks to far
        // more is stopped once the sum passes the limit.
        if (m_unpacked > XlsxBillReader::MaxUnpackedBytes)
            return Failure{QStringLiteral("解压后超过 %1 MB").arg(XlsxBillReader::MaxUnpackedBytes / (1024 * 1024))};
        // The total is still 0 while workbook.xml and its relationships are read; read() sets it
        // before the shared strings.
        m_control.report(m_unpacked, m_progressTotal);
        xml.addData(chunk);
        return std::nullopt;
    }

    QuaZip m_zip;
    BillReadControl &m_control;
    qint64 m_unpacked = 0;
    qint64 m_progressTotal = 0;
    bool m_cancelled = false;
};

// The first sheet's part, as the workbook and its relationships name it.
std::optional<Failure> findFirstSheet(Workbook &workbook, QString &sheetPart)
{
    QString relationId;
    // Only the first <sheet> is used. Its id names the relationship whose target is the sheet's
    // part, and returning false stops the reading there.
    auto failure = workbook.readPart(QStringLiteral("xl/workbook.xml"), [&](QXmlStreamReader &xml) {
        if (!xml.isStartElement() || xml.name() != QStringLiteral("sheet"))
            return true;
        relationId = xml.attributes().value(RelationshipsNamespace, QStringLiteral("id")).toString();
        return false;
    });
    if (failure)
        return failure;
    // This is kept when the workbook gives no id, has no relationships part, or no relationship
    // carries the id.
    sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
    if (relationId.isEmpty() || !workbook.hasPart(QStringLiteral("xl/_rels/workbook.xml.rels")))
        return std::nullopt;
    return workbook.readPart(QStringLiteral("xl/_rels/workbook.xml.rels"), [&](QXmlStreamReader &xml) {
        if (!xml.isStartElement() || xml.name() != QStringLiteral("Relationship")
            || xml.attributes().value(QStringLiteral("Id")) != relationId)
            return true;
        const QString target = xml.attributes().value(QStringLiteral("Target")).toString();
        // A target starting with "/" is taken from the archive's root; any other is taken under
        // xl/, so "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
        sheetPart = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
        return false;
    });
}

// Text of a cell as it arrives in pieces, kept no longer than a cell is kept: a string of
// megabytes, however many cells point to it, costs no more than a short one.
void appendCellText(QString &text, QStringView piece)
{
    // Text stops growing one character past CellChars. Example: with 1020 characters kept, a piece
    // of 10 adds only 5.
    const qsizetype room = BillTextLimits::CellChars + 1 - text.size();
    if (room > 0)
        text += piece.left(room);
}

// The workbook's shared strings: the texts of the cells of type "s", by number. The reading of a
// name (<rPh>) is no part of the text.
std::optional<Failure> readSharedStrings(Workbook &workbook, QStringList &strings)
{
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    // Without this part the list stays empty, and every cell of type "s" then reads as empty.
    if (!workbook.hasPart(part))
        return std::nullopt;
    QString current;
    bool inText = false;
    // Counts open <rPh> elements; any <t> inside one holds the reading, not the text.
    int phoneticDepth = 0;
    return workbook.readPart(part, [&](QXmlStreamReader &xml) {
        if (xml.isStartElement()) {
            // Each <si> begins one string, and its position in the list is the index cells of type
            // "s" use. Rich text spreads a string over several <t> runs, all appended to the same
            // string.
            if (xml.name() == QStringLiteral("si"))
                current.clear();
            else if (xml.name() == QStringLiteral("rPh"))
                ++phoneticDepth;
            else if (xml.name() == QStringLiteral("t"))
                inText = phoneticDepth == 0;
        } else if (xml.isEndElement()) {
            if (xml.name() == QStringLiteral("si"))
                strings.append(current);
            else if (xml.name() == QStringLiteral("rPh"))
                --phoneticDepth;
            else if (xml.name() == QStringLiteral("t"))
                inText = false;
        } else if (xml.isCharacters() && inText) {
            appendCellText(current, xml.text());
        }
        return true;
    });
}

// 0 for A, 25 for Z, 26 for AA; -1 when the reference names no column.
int columnOf(QStringView reference)
{
    // Example: "AB12" gives A → 1, then 1 × 26 + 2 = 28, stops at "1", and returns 27.
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c.unicode() - u'A' + 1);
        // Only capital letters count, and a reference with more than three letters is refused.
        if (++letters > 3)
            return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

// Hands the rows of the sheet to the collector, each cell's text in its column.
class SheetRows
{
public:
    SheetRows(const QStringList &shared, BillRowCollector &collector) : m_shared(shared), m_collector(collector) { }

    bool take(QXmlStreamReader &xml)
    {
        if (xml.isStartElement())
            return start(xml);
        if (xml.isEndElement())
            return end(xml);
        if (xml.isCharacters() && m_inValue)
            appendCellText(m_value, xml.text());
        return true;
    }

private:
    bool start(QXmlStreamReader &xml)
    {
        const QStringView name = xml.name();
        if (name == QStringLiteral("row")) {
            bool numbered = false;
            const int number = xml.attributes().value(QStringLiteral("r")).toInt(&numbered);
            // A row with no usable r attribute takes the number after the previous row's; this
            // number becomes the BillRow's line.
            m_row = numbered ? number : m_row + 1;
            m_cells.clear();
            m_column = -1;
        } else if (name == QStringLiteral("c")) {
            const int column = columnOf(xml.attributes().value(QStringLiteral("r")));
            // A cell with no readable reference takes the column after the previous cell. Because
            // m_column starts each row at -1, the first such cell is column 0.
            m_column = column >= 0 ? column : m_column + 1;
            // For type "s" the value is an index into the shared strings. Inline strings carry
            // their text in <t>, which start() also treats as a value.
            m_type = xml.attributes().value(QStringLiteral("t")).toString();
            m_value.clear();
        } else if (name == QStringLiteral("v") || name == QStringLiteral("t")) {
            m_inValue = true;
        }
        return true;
    }

    bool end(QXmlStreamReader &xml)
    {
        const QStringView name = xml.name();
        if (name == QStringLiteral("v") || name == QStringLiteral("t")) {
            m_inValue = false;
        } else if (name == QStringLiteral("c")) {
            storeCell();
        } else if (name == QStringLiteral("row")) {
            // The collector's answer goes back to readPart, so the sheet stops being read once no
            // further row is wanted.
            return m_collector.add(m_cells, m_row);
        }
        return true;
    }

    void storeCell()
    {
        // A bill has a dozen columns; a cell far beyond them carries nothing the import reads.
        if (m_column < 0 || m_column >= MaxColumns)
            return;
        QString text = m_value;
        if (m_type == QStringLiteral("s")) {
            bool ok = false;
            const int index = m_value.trimmed().toInt(&ok);
            // An index that is not a number or lies outside the list gives an empty cell rather
            // than failing the read.
            text = ok && index >= 0 && index < m_shared.size() ? m_shared.at(index) : QString();
        }
        // Gaps are filled with empty cells so that each text sits at its column's index: cells in
        // A and C give "a", "", "c".
        while (m_cells.size() <= m_column)
            m_cells.append(QString());
        m_cells[m_column] = text.trimmed().left(BillTextLimits::CellChars);
    }

    static constexpr int MaxColumns = 64;

    const QStringList &m_shared;
    BillRowCollector &m_collector;
    QStringList m_cells;
    QString m_type;
    QString m_value;
    int m_row = 0;
    int m_column = -1;
    bool m_inValue = false;
};

} // namespace

BillReadResult XlsxBillReader::read(const QString &path, BillReadControl &control)
{
    BillReadResult result;
    Workbook workbook(path, control);
    if (!workbook.open()) {
        result.message = BillMessages::damagedSheet(path, QStringLiteral("无法作为压缩包打开"));
        return result;
    }
    QString sheetPart;
    QStringList shared;
    BillRowCollector collector;
    // SheetRows holds a reference to the list, which readSharedStrings fills before the sheet is
    // read.
    SheetRows rows(shared, collector);
    std::optional<Failure> failure = findFirstSheet(workbook, sheetPart);
    if (!failure) {
        // The progress total covers the two parts that are read in full: the shared strings and
        // the sheet.
        workbook.setProgressTotal(workbook.unpackedSize(QStringLiteral("xl/sharedStrings.xml"))
                                  + workbook.unpackedSize(sheetPart));
        failure = readSharedStrings(workbook, shared);
    }
    // The sheet is read only if every earlier step succeeded and no cancel was seen.
    if (!failure && !workbook.cancelled())
        failure = workbook.readPart(sheetPart, [&](QXmlStreamReader &xml) { return rows.take(xml); });
    // A cancel is checked before any failure, so a cancelled read reports Cancelled with no
    // message.
    if (workbook.cancelled()) {
        result.outcome = BillReadResult::Outcome::Cancelled;
        return result;
    }
    if (failure) {
        result.message = BillMessages::damagedSheet(path, failure->detail);
        return result;
    }
    // finish() turns a header still being sought into NoHeader and an open collection into Done.
    collector.finish();
    if (collector.state() == BillRowCollector::State::NoHeader) {
        result.message = BillMessages::noHeader(path);
        return result;
    }
    if (collector.state() == BillRowCollector::State::TooManyRows) {
        result.message = BillMessages::tooManyRows(path, BillRowCollector::MaxRows);
        return result;
    }
    result.outcome = BillReadResult::Outcome::Read;
    // Past the two checks the state can only be Done, which is reached only after a header was
    // found, so the layout is set.
    result.source = collector.layout()->source();
    result.rows = collector.takeRows();
    return result;
}
