#include "PageBytes.h"

#include "platform/GbkCodec.h"
#include "report/HtmlText.h"

#include <atomic>
#include <cstring>

namespace {

// The GBK code of every character met so far in this run, looked up once each: a page holds
// few different characters but many of them. An entry holds a flag that it is known, the
// length and up to two bytes; entries are filled by whichever thread meets them first, and a
// second filler writes the same value.
std::atomic<quint32> gbkCodes[0x10000];
constexpr quint32 Known = 0x80000000u;

quint32 gbkCodeOf(char16_t c)
{
    quint32 code = gbkCodes[c].load(std::memory_order_relaxed);
    if (code & Known)
        return code;
    const QByteArray bytes = GbkCodec::encode(QString(QChar(c)));
    const quint32 length = quint32(std::min<qsizetype>(bytes.size(), 2));
    code = Known | length << 16;
    if (length > 0)
        code |= quint32(quint8(bytes[0])) << 8;
    if (length > 1)
        code |= quint32(quint8(bytes[1]));
    gbkCodes[c].store(code, std::memory_order_relaxed);
    return code;
}

const char *entityOf(char16_t c)
{
    switch (c) {
    case u'&':
        return "&amp;";
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    case u'"':
        return "&quot;";
    case u'\'':
        return "&#39;";
    default:
        return nullptr;
    }
}

// Appends the text as the whole page would be converted: ASCII as it is, each line end as
// CR LF, every other character as its GBK code.
// afterCarriageReturn: the page so far ends in a lone CR, which a LF that starts the text joins.
void appendConverted(QByteArray &out, QStringView text, bool escape, bool afterCarriageReturn)
{
    // At most two bytes per unit (a line end, a GBK code, half a pair), six for an entity.
    const qsizetype start = out.size();
    const qsizetype room = start + text.size() * (escape ? 6 : 2);
    // Grows geometrically, so that many rows are appended in linear time.
    if (room > out.capacity())
        out.reserve(std::max(room, out.capacity() * 2));
    out.resize(room);
    char *const begin = out.data();
    char *to = begin + start;
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
    while (at < end) {
        const char16_t c = *at++;
        if (c < 0x80) {
            if (escape) {
                if (const char *entity = entityOf(c)) {
                    const size_t length = std::strlen(entity);
                    std::memcpy(to, entity, length);
                    to += length;
                    continue;
                }
            }
            if (c == u'\r' && at < end && *at == u'\n')
                continue; // the line feed that follows writes the whole line end
            // A carriage return that ended the piece before belongs to this line end.
            if (c == u'\n' && !(at - 1 == text.utf16() && afterCarriageReturn))
                *to++ = '\r';
            *to++ = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && at < end && QChar::isLowSurrogate(*at)) {
            const QByteArray code = GbkCodec::encode(QString(reinterpret_cast<const QChar *>(at - 1), 2));
            const qsizetype length = std::min<qsizetype>(code.size(), 4); // room of the two units
            std::memcpy(to, code.constData(), size_t(length));
            to += length;
            ++at;
            continue;
        }
        const quint32 code = gbkCodeOf(c);
        const quint32 length = (code >> 16) & 0x3;
        if (length > 0)
            *to++ = char((code >> 8) & 0xff);
        if (length > 1)
            *to++ = char(code & 0xff);
    }
    out.truncate(to - begin);
}

} // namespace

PageBytes::Piece PageBytes::Piece::markup(QLatin1StringView ascii)
{
    Piece piece(QStringView(), false);
    piece.m_ascii = ascii;
    return piece;
}

PageBytes::Piece::Piece(const HtmlText &html) : Piece(html.html(), false)
{ }

PageBytes::PageBytes(Sink sink) : m_sink(std::move(sink))
{ }

void PageBytes::reserve(qsizetype bytes)
{
    // A little more than a piece: the append that fills it may go beyond.
    m_bytes.reserve(m_sink ? std::min(bytes, ChunkSize + ChunkSize / 4) : bytes);
}

void PageBytes::append(const Piece &piece)
{
    if (!piece.m_ascii.isEmpty())
        m_bytes.append(piece.m_ascii.data(), piece.m_ascii.size());
    else
        appendConverted(m_bytes, piece.m_utf16, piece.m_escape, endsWithCarriageReturn());
    handOverFullChunk();
}

void PageBytes::append(const Encoded &markup)
{
    // A carriage return that ended the page so far and the line feed that starts the markup
    // are one line end; the feed was converted alone.
    if (markup.startsWithLineFeed && endsWithCarriageReturn())
        m_bytes.append(markup.bytes.constData() + 1, markup.bytes.size() - 1);
    else
        m_bytes.append(markup.bytes);
    handOverFullChunk();
}

PageBytes::Encoded PageBytes::encoded(QStringView markup)
{
    Encoded encoded;
    appendConverted(encoded.bytes, markup, false, false);
    encoded.startsWithLineFeed = markup.startsWith(u'\n');
    return encoded;
}
