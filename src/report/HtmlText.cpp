#include "HtmlText.h"

#include <QVarLengthArray>

HtmlText HtmlText::escaped(QStringView text)
{
    QString html;
    html.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': html += QStringLiteral("&amp;"); break;
        case u'<': html += QStringLiteral("&lt;"); break;
        case u'>': html += QStringLiteral("&gt;"); break;
        case u'"': html += QStringLiteral("&quot;"); break;
        case u'\'': html += QStringLiteral("&#39;"); break;
        default: html += c; break;
        }
    }
    return HtmlText(std::move(html));
}

HtmlText HtmlText::markup(QStringView html)
{
    return HtmlText(html.toString());
}

HtmlText HtmlText::fromTemplate(QStringView markup, std::initializer_list<Placeholder> values)
{
    QString html;
    html.reserve(markup.size() + 64);
    // The next place of each placeholder, found again only after it has been used.
    QVarLengthArray<qsizetype, 8> next;
    for (const Placeholder &value : values)
        next.append(value.first.isEmpty() ? -1 : markup.indexOf(value.first));
    qsizetype from = 0;
    for (;;) {
        qsizetype chosen = -1;
        for (qsizetype i = 0; i < next.size(); ++i) {
            if (next[i] >= 0 && (chosen < 0 || next[i] < next[chosen]))
                chosen = i;
        }
        if (chosen < 0)
            break;
        const Placeholder &value = values.begin()[chosen];
        html += markup.mid(from, next[chosen] - from);
        html += value.second.html();
        from = next[chosen] + value.first.size();
        for (qsizetype i = 0; i < next.size(); ++i) {
            if (next[i] >= 0 && next[i] < from)
                next[i] = markup.indexOf(values.begin()[i].first, from);
        }
    }
    html += markup.mid(from);
    return HtmlText(std::move(html));
}

HtmlText &HtmlText::operator+=(const HtmlText &other)
{
    m_html += other.m_html;
    return *this;
}
