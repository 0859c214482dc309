#pragma once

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

    // Fills a template of the program's own markup in one pass: each placeholder is replaced by
    // its piece. Placeholders inside the pieces are left alone, so a note that happens to hold
    // "{/收入}" stays a note.
    using Placeholder = std::pair<QStringView, HtmlText>;
    static HtmlText fromTemplate(QStringView markup, std::initializer_list<Placeholder> values);

    HtmlText &operator+=(const HtmlText &other);
    friend HtmlText operator+(HtmlText left, const HtmlText &right) { return left += right; }

    const QString &html() const { return m_html; }
    bool isEmpty() const { return m_html.isEmpty(); }

private:
    explicit HtmlText(QString html)
        : m_html(std::move(html))
    {
    }

    QString m_html;
};
