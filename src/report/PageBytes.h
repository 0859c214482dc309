#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <functional>

class HtmlText;

// A page as the bytes of its file, built in one piece: GBK, where a character GBK cannot hold
// becomes "?", and every line end, LF or CR LF, becomes CR LF. Pages of several megabytes are
// written without an intermediate copy in memory; the bytes are those of the whole page
// converted at once.
class PageBytes
{
public:
    // A piece of a page: text from the book, the user or the network, escaped on the way as
    // HtmlText::escaped does, or markup of the program's own. Views must live while appended.
    class Piece
    {
    public:
        static Piece text(QStringView text) { return Piece(text, true); }
        static Piece markup(QStringView markup) { return Piece(markup, false); }
        // Markup in plain ASCII without line ends: numbers, widths.
        static Piece markup(QLatin1StringView ascii);
        Piece(const HtmlText &html);

    private:
        friend class PageBytes;
        Piece(QStringView utf16, bool escape) : m_utf16(utf16), m_escape(escape) { }
        QStringView m_utf16;
        QLatin1StringView m_ascii;
        bool m_escape = false;
    };

    // Takes the page's bytes in pieces of about ChunkSize as they are made (see PageFile::Stream),
    // so that a page of many megabytes is never whole in memory.
    using Sink = std::function<void(const QByteArray &bytes)>;
    static constexpr qsizetype ChunkSize = 1 << 20;

    PageBytes() = default;
    explicit PageBytes(Sink sink);

    // Sets memory aside; with a sink, never more than a piece.
    void reserve(qsizetype bytes);
    const QByteArray &bytes() const { return m_bytes; }

    void append(const Piece &piece);
    PageBytes &operator+=(const Piece &piece)
    {
        append(piece);
        return *this;
    }
    // Markup converted once and appended many times.
    struct Encoded
    {
        QByteArray bytes;
        bool startsWithLineFeed = false; // a lone LF, which a CR before it joins
    };
    static Encoded encoded(QStringView markup);
    void append(const Encoded &markup);

    // The page, or with a sink what it has not taken yet, is handed over: take it once.
    QByteArray take() { return std::exchange(m_bytes, QByteArray()); }

private:
    void handOverFullChunk()
    {
        if (m_sink && m_bytes.size() >= ChunkSize) {
            m_sink(m_bytes);
            m_handedOverCarriageReturn = m_bytes.endsWith('\r');
            m_bytes.truncate(0);
        }
    }
    bool endsWithCarriageReturn() const
    {
        return m_bytes.isEmpty() ? m_handedOverCarriageReturn : m_bytes.endsWith('\r');
    }

    QByteArray m_bytes;
    Sink m_sink;
    bool m_handedOverCarriageReturn = false;
};
