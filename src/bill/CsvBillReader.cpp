#include "CsvBillReader.h"

#include "bill/BillMessages.h"
#include "bill/BillReadControl.h"
#include "bill/BillRowCollector.h"
#include "bill/BillTextLimits.h"
#include "platform/GbkCodec.h"

#include <QFile>
#include <QStringDecoder>

#include <csv.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr qint64 ChunkSize = 256 * 1024;
// A file whose first megabyte holds no header is no bill (a binary file may hold no line break).
constexpr qint64 HeaderSearchBytes = 1024 * 1024;

const QByteArray Utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

// The rows that libcsv hands over, with the line each began on.
struct RowSink
{
    BillRowCollector collector;
    QStringList cells;
    int line = 1; // the line being fed to the parser
    int rowLine = 0; // the line the current row began on
    bool wanted = true;
    bool fieldEnded = false; // a field ended on the line being fed
    // A quoted cell that took in rows of the bill: the line its quote opened on, and the first
    // row it took in.
    int quoteLine = 0;
    int swallowedLine = 0;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text of a cell, blanks around it taken off, no longer than a cell is kept: a cell of
// megabytes is never decoded whole.
QString cellText(const char *data, size_t length)
{
    while (length > 0 && isBlank(*data)) {
        ++data;
        --length;
    }
    while (length > 0 && isBlank(data[length - 1]))
        --length;
    // A character takes at most four bytes in UTF-8.
    const size_t kept = std::min(length, size_t(BillTextLimits::CellChars) * 4);
    return QString::fromUtf8(data, qsizetype(kept)).trimmed().left(BillTextLimits::CellChars);
}

// The line's cells as the export would give them, split at every comma: enough to tell whether
// text inside a quoted cell is a row of the bill.
QStringList roughCells(const char *data, size_t length)
{
    constexpr size_t Enough = 4096;
    const QString text = QString::fromUtf8(data, qsizetype(std::min(length, Enough)));
    QStringList cells = text.split(u',');
    for (QString &cell : cells) {
        cell = cell.trimmed();
        if (cell.startsWith(u'"'))
            cell.remove(0, 1);
        if (cell.endsWith(u'"'))
            cell.chop(1);
        cell = cell.trimmed();
    }
    return cells;
}

void onField(void *data, size_t length, void *context)
{
    auto *sink = static_cast<RowSink *>(context);
    if (sink->cells.isEmpty())
        sink->rowLine = sink->line;
    sink->fieldEnded = true;
    sink->cells.append(cellText(static_cast<const char *>(data), length));
}

void onRowEnd(int, void *context)
{
    auto *sink = static_cast<RowSink *>(context);
    if (sink->wanted)
        sink->wanted = sink->collector.add(sink->cells, sink->rowLine > 0 ? sink->rowLine : sink->line);
    sink->cells.clear();
    sink->rowLine = 0;
}

struct ParserDeleter
{
    void operator()(csv_parser *parser) const
    {
        csv_free(parser);
        delete parser;
    }
};

// Feeds UTF-8 text to the parser line by line, so that every row knows its line. A line ends at
// LF, CR LF or CR alone. A quote that opens a cell and is not closed takes every line after it
// into that cell; a line so taken that is a row of the bill stops the reading, so that no row is
// lost without a word.
class LineFeeder
{
public:
    explicit LineFeeder(RowSink &sink) : m_sink(sink), m_parser(new csv_parser)
    {
        csv_init(m_parser.get(), CSV_APPEND_NULL);
    }

    bool feed(const QByteArray &utf8)
    {
        const char *at = utf8.constData();
        const char *end = at + utf8.size();
        while (at < end && m_sink.wanted) {
            // The LF of a CR LF: its line was counted at the CR.
            if (m_afterCr && *at == '\n') {
                if (!parse(at, at + 1))
                    return false;
                ++at;
                m_afterCr = false;
                continue;
            }
            m_afterCr = false;
            const char *lineBreak = std::find_if(at, end, [](char c) { return c == '\n' || c == '\r'; });
            const char *pieceEnd = lineBreak == end ? end : lineBreak + 1;
            if (m_atLineStart) {
                beginLine(at, size_t(pieceEnd - at));
                if (!m_sink.wanted)
                    break;
            }
            if (!parse(at, pieceEnd))
                return false;
            m_atLineStart = lineBreak != end;
            if (m_atLineStart) {
                endLine();
                m_afterCr = *lineBreak == '\r';
            }
            at = pieceEnd;
        }
        return true;
    }

    void finish() { csv_fini(m_parser.get(), onField, onRowEnd, &m_sink); }

private:
    bool parse(const char *from, const char *to)
    {
        return csv_parse(m_parser.get(), from, size_t(to - from), onField, onRowEnd, &m_sink) == size_t(to - from);
    }

    // The parser's own record of whether it is inside a quoted cell.
    bool inQuotedCell() const { return m_parser->quoted != 0; }

    void beginLine(const char *text, size_t length)
    {
        m_quotedAtStart = inQuotedCell();
        m_sink.fieldEnded = false;
        if (m_quotedAtStart && m_sink.collector.wouldTake(roughCells(text, length))) {
            m_sink.quoteLine = m_quoteLine;
            m_sink.swallowedLine = m_sink.line;
            m_sink.wanted = false;
        }
    }

    void endLine()
    {
        // A quoted cell runs on past the line: it opened on this line unless it is the one that
        // ran into it.
        if (inQuotedCell() && (!m_quotedAtStart || m_sink.fieldEnded))
            m_quoteLine = m_sink.line;
        ++m_sink.line;
    }

    RowSink &m_sink;
    std::unique_ptr<csv_parser, ParserDeleter> m_parser;
    bool m_atLineStart = true;
    bool m_afterCr = false;
    bool m_quotedAtStart = false;
    int m_quoteLine = 0;
};

// Bills of WeChat Pay are UTF-8; Alipay's are GBK or GB18030. The first piece decides: a GBK text
// of any length is almost never valid UTF-8.
bool looksLikeUtf8(const QByteArray &head)
{
    if (head.startsWith(Utf8Mark))
        return true;
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString decoded = utf8.decode(head); // the decoder works only when its result is taken
    return !utf8.hasError();
}

} // namespace

BillReadResult CsvBillReader::read(QFile &file, const QString &path, qint64 size, BillReadControl &control)
{
    BillReadResult result;
    RowSink sink;
    LineFeeder feeder(sink);
    std::optional<QStringDecoder> gb18030;
    qint64 done = 0;
    bool first = true;
    while (sink.wanted) {
        if (control.isCancelled()) {
            result.outcome = BillReadResult::Outcome::Cancelled;
            return result;
        }
        QByteArray chunk = file.read(ChunkSize);
        if (chunk.isEmpty())
            break;
        done += chunk.size();
        if (first) {
            first = false;
            if (!looksLikeUtf8(chunk))
                gb18030 = GbkCodec::gb18030Decoder();
            else if (chunk.startsWith(Utf8Mark))
                chunk.remove(0, Utf8Mark.size());
        }
        if (!feeder.feed(gb18030 ? QString(gb18030->decode(chunk)).toUtf8() : chunk)) {
            result.message = BillMessages::cannotOpen(path, QStringLiteral("内存不足"));
            return result;
        }
        if (sink.collector.state() == BillRowCollector::State::SeekingHeader && done >= HeaderSearchBytes)
            break;
        control.report(done, size);
    }
    if (file.error() != QFileDevice::NoError) {
        result.message = BillMessages::cannotOpen(path, file.errorString());
        return result;
    }
    if (sink.wanted)
        feeder.finish();
    if (sink.quoteLine > 0) {
        result.message = BillMessages::unclosedQuote(path, sink.quoteLine, sink.swallowedLine);
        return result;
    }
    sink.collector.finish();

    switch (sink.collector.state()) {
    case BillRowCollector::State::NoHeader:
    case BillRowCollector::State::SeekingHeader:
        result.message = BillMessages::noHeader(path);
        return result;
    case BillRowCollector::State::TooManyRows:
        result.message = BillMessages::tooManyRows(path, BillRowCollector::MaxRows);
        return result;
    case BillRowCollector::State::Collecting:
    case BillRowCollector::State::Done:
        break;
    }
    result.outcome = BillReadResult::Outcome::Read;
    result.source = sink.collector.layout()->source();
    result.rows = sink.collector.takeRows();
    return result;
}
