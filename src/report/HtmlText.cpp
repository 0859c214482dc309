/*
 * HtmlText holds a QString that is built only by escaping or by explicit markup. HtmlTemplate
 * splits its markup once into parts, each a run of markup followed by the index of a placeholder,
 * and also keeps each run encoded as page bytes. Filling walks the parts in order and appends the
 * run, then the piece at that index, so the pieces are never searched for placeholders.
 * fromTemplate builds a throwaway template for a single fill.
 */
#include "HtmlText.h"

HtmlText HtmlText::escaped(QStringView text)
{
    QString html;
    // The extra eighth leaves room for a few entities; more escapes only make the string grow.
    html.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            html += QStringLiteral("&amp;");
            break;
        case u'<':
            html += QStringLiteral("&lt;");
            break;
        case u'>':
            html += QStringLiteral("&gt;");
            break;
        case u'"':
            html += QStringLiteral("&quot;");
            break;
        case u'\'':
            html += QStringLiteral("&#39;");
            break;
        default:
            html += c;
            break;
        }
    }
    return HtmlText(std::move(html));
}

HtmlText HtmlText::inScriptString(QStringView text)
{
    QString script;
    script.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            script += QStringLiteral("\\\\");
            break;
        case u'"':
            script += QStringLiteral("\\\"");
            break;
        case u'\'':
            script += QStringLiteral("\\'");
            break;
        case u'\n':
            script += QStringLiteral("\\n");
            break;
        case u'\r':
            script += QStringLiteral("\\r");
            break;
        case u'<':
        case u'>':
        case u'&':
        case 0x2028: // line ends to a script, not to the page
        case 0x2029:
            script += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            break;
        default:
            if (c.unicode() < 0x20)
                script += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                script += c;
            break;
        }
    }
    return HtmlText(std::move(script));
}

HtmlText HtmlText::markup(QStringView html)
{
    return HtmlText(html.toString());
}

HtmlText HtmlText::fromTemplate(QStringView markup, std::initializer_list<Placeholder> values)
{
    QList<QStringView> names;
    QList<HtmlText> pieces;
    for (const Placeholder &value : values) {
        names.append(value.first);
        pieces.append(value.second);
    }
    QString html;
    // names and pieces are in the same order, so the index the template picks for a placeholder is
    // also the index of its piece.
    HtmlTemplate(markup, names).appendTo(html, pieces.constData(), pieces.size());
    return HtmlText(std::move(html));
}

HtmlText &HtmlText::operator+=(const HtmlText &other)
{
    m_html += other.m_html;
    return *this;
}

HtmlTemplate::HtmlTemplate(QStringView markup, const QList<QStringView> &placeholders)
{
    qsizetype from = 0;
    for (;;) {
        // The placeholder that comes first from here on.
        qsizetype nearest = -1;
        int chosen = -1;
        // Every placeholder is searched from the current position and the earliest match wins. On
        // equal positions the lower index stays, because only a strictly smaller position replaces
        // it. Empty names are skipped, because they would match at once and never advance.
        for (int i = 0; i < placeholders.size(); ++i) {
            if (placeholders[i].isEmpty())
                continue;
            const qsizetype at = markup.indexOf(placeholders[i], from);
            if (at >= 0 && (nearest < 0 || at < nearest)) {
                nearest = at;
                chosen = i;
            }
        }
        if (chosen < 0)
            break;
        // For "a{/X}b" this gives the part ("a", 0), and from becomes 5.
        m_parts.append({markup.mid(from, nearest - from).toString(), chosen, {}});
        from = nearest + placeholders[chosen].size();
    }
    // The last part always exists, holding the tail after the last placeholder (it may be empty),
    // with -1 so that no piece follows it.
    m_parts.append({markup.mid(from).toString(), -1, {}});
    for (Part &part : m_parts) {
        m_markupSize += part.markup.size();
        part.bytes = PageBytes::encoded(part.markup);
    }
}

void HtmlTemplate::appendTo(PageBytes &page, std::initializer_list<PageBytes::Piece> values) const
{
    const qsizetype count = qsizetype(values.size());
    for (const Part &part : m_parts) {
        page.append(part.bytes);
        // An index at or beyond the number of values is skipped; this is how a missing piece
        // counts as empty.
        if (part.placeholder >= 0 && part.placeholder < count)
            page.append(values.begin()[part.placeholder]);
    }
}

HtmlText HtmlTemplate::fill(std::initializer_list<HtmlText> values) const
{
    QString html;
    appendTo(html, values.begin(), qsizetype(values.size()));
    return HtmlText(std::move(html));
}

void HtmlTemplate::appendTo(HtmlText &text, std::initializer_list<HtmlText> values) const
{
    appendTo(text.m_html, values.begin(), qsizetype(values.size()));
}

void HtmlTemplate::appendTo(QString &html, const HtmlText *values, qsizetype count) const
{
    // Every given piece is counted once, even one whose placeholder occurs twice or not at all.
    qsizetype size = html.size() + m_markupSize;
    for (qsizetype i = 0; i < count; ++i)
        size += values[i].html().size();
    // Grows the text geometrically, so that many rows are appended in linear time.
    if (size > html.capacity())
        html.reserve(std::max(size, html.capacity() * 2));
    for (const Part &part : m_parts) {
        html += part.markup;
        if (part.placeholder >= 0 && part.placeholder < count)
            html += values[part.placeholder].html();
    }
}
