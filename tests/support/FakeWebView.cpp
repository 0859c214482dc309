/*
 * Stands in for the embedded view by treating addresses as local file paths, with a browser-like
 * back and forward history. navigate records the address and then hands it to show, which updates
 * the history and the current page. clickLink searches the current file's text for an anchor,
 * decodes its href, resolves it against the page's folder and shows the target. Installed points
 * the WebView factory at this class for its lifetime and clears the factory when it ends.
 */
#include "FakeWebView.h"

#include "platform/GbkCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

FakeWebView::FakeWebView(QWidget *parent) : WebView(parent)
{ }

FakeWebView::Installed::Installed()
{
    WebView::setFactory([](QWidget *parent) -> WebView * { return new FakeWebView(parent); });
}

FakeWebView::Installed::~Installed()
{
    WebView::setFactory(nullptr);
}

void FakeWebView::navigate(const QString &address)
{
    m_navigations.append(address);
    show(address);
}

void FakeWebView::show(const QString &address)
{
    // Forward entries past the current position are dropped, as in a browser: history [a,b,c] at
    // index 0, then show(d), gives [a,d].
    m_history = m_history.mid(0, m_historyIndex + 1);
    m_history.append(address);
    m_historyIndex = int(m_history.size()) - 1;
    m_current = address;
}

void FakeWebView::goBack()
{
    // Nothing changes at the first entry, or when the history is empty and the index is -1.
    if (m_historyIndex > 0)
        m_current = m_history.at(--m_historyIndex);
}

void FakeWebView::goForward()
{
    if (m_historyIndex + 1 < m_history.size())
        m_current = m_history.at(++m_historyIndex);
}

QString FakeWebView::pageText() const
{
    QFile file(m_current);
    // The file is decoded as GBK, so test pages must be written in that encoding.
    if (m_current.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    return GbkCodec::decode(file.readAll());
}

bool FakeWebView::clickLink(const QString &linkText)
{
    // The backreference \1 makes the closing quote match the opening one, and the lazy captures
    // keep each match to a single anchor.
    static const QRegularExpression link(QStringLiteral("<a href=(['\"])(.*?)\\1>(.*?)</a>"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    auto matches = link.globalMatch(pageText());
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Inner tags are stripped before comparing, so "<b>Next</b>" matches "Next".
        if (QString(match.captured(3)).remove(tags) != linkText)
            continue;
        // As a browser reads the attribute: entities, then percent escapes of the address.
        QString href = match.captured(2);
        href.replace(QStringLiteral("&#39;"), QStringLiteral("'"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        href.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        // &amp; is undone last, so that "&amp;lt;" becomes "&lt;" rather than "<".
        href.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        href = QUrl::fromPercentEncoding(href.toUtf8());
        // A relative href resolves against the current page's folder: page /tmp/a/index.html with
        // href "b.html" gives /tmp/a/b.html.
        const QString target = QFileInfo(href).isAbsolute() ? href : QFileInfo(m_current).dir().filePath(href);
        // Uses show, not navigate, so followed links never appear in navigations().
        show(target);
        return true;
    }
    return false;
}
