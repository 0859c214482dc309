#pragma once

#include "report/PageBytes.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <utility>

// A piece of HTML. Text that comes from a book, the user or the network becomes HTML only
// through escaped(), so that it always shows as text and never changes a page's structure; the
// program's own markup goes in through markup(), the one way to insert tags.
class HtmlText
{
public:
    HtmlText() = default;

    // Text shown as it is: &, <, >, " and ' become entities.
    static HtmlText escaped(QStringView text);
    // Markup written by the program itself, never built from outside text.
    static HtmlText markup(QStringView html);
    // Text that stands inside a quoted string of a script element: quotes, backslashes and line
    // ends are escaped for the script, and "<", ">" and "&" are written as escapes, so that the
    // text can neither end the string nor the script element.
    static HtmlText inScriptString(QStringView text);

    // Fills a template of the program's own markup once (see HtmlTemplate for templates that
    // are filled many times).
    using Placeholder = std::pair<QStringView, HtmlText>;
    static HtmlText fromTemplate(QStringView markup, std::initializer_list<Placeholder> values);

    HtmlText &operator+=(const HtmlText &other);
    friend HtmlText operator+(HtmlText left, const HtmlText &right) { return left += right; }

    const QString &html() const { return m_html; }
    bool isEmpty() const { return m_html.isEmpty(); }
    // Sets memory aside for a text of that many characters.
    void reserve(qsizetype size) { m_html.reserve(size); }

private:
    friend class HtmlTemplate;

    explicit HtmlText(QString html) : m_html(std::move(html)) { }

    QString m_html;
};

// A template of the program's own markup with named placeholders, taken apart once so that
// filling it is only copying. Each placeholder is replaced by its piece; placeholders inside
// the pieces are left alone, so a note that happens to hold "{/收入}" stays a note.
class HtmlTemplate
{
public:
    HtmlTemplate(QStringView markup, const QList<QStringView> &placeholders);

    // The pieces in the order of the placeholders; a missing piece counts as empty.
    HtmlText fill(std::initializer_list<HtmlText> values) const;
    // The same, added to the end of the text.
    void appendTo(HtmlText &text, std::initializer_list<HtmlText> values) const;
    // The same, added to the end of a page's bytes, without a copy of the pieces.
    void appendTo(PageBytes &page, std::initializer_list<PageBytes::Piece> values) const;

private:
    friend class HtmlText;
    void appendTo(QString &html, const HtmlText *values, qsizetype count) const;

    struct Part
    {
        QString markup; // copied as it is
        int placeholder = -1; // then the piece of this placeholder, if any
        PageBytes::Encoded bytes; // the markup as a page's bytes
    };
    QList<Part> m_parts;
    qsizetype m_markupSize = 0;
};
