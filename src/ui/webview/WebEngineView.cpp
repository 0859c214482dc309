/*
 * Wraps a QWebEngineView as the program's WebView, and install registers it with WebView::create.
 * An address given to a hidden view is held back and loaded when the view is shown. currentUrl
 * reports that held address, so callers treat it as already current. print keeps its QPrinter
 * alive until printFinished releases it, and this also re-enables printing.
 */
#include "WebEngineView.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWebEngineView>

WebEngineView::WebEngineView(QWidget *parent) : WebView(parent), m_view(new QWebEngineView(this))
{
    m_view->setObjectName(QStringLiteral("engineView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    // Releasing the printer here both frees it and lets the next print() proceed.
    connect(m_view, &QWebEngineView::printFinished, this, [this] { m_printer.reset(); });
}

WebEngineView::~WebEngineView() = default;

void WebEngineView::install()
{
    WebView::setFactory([](QWidget *parent) -> WebView * { return new WebEngineView(parent); });
}

QUrl WebEngineView::urlOf(const QString &address)
{
    // A scheme of two letters or more: a drive letter alone is no scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(address).hasMatch())
        return QUrl(address);
    return QUrl::fromLocalFile(address);
}

void WebEngineView::navigate(const QString &address)
{
    const QUrl url = urlOf(address);
    // A later call while the view is hidden replaces the held address, so only the last one loads.
    if (!isVisible()) {
        m_pending = url;
        return;
    }
    // This clears any held address, so a later show does not load an older one over this one.
    m_pending.clear();
    m_view->load(url);
}

void WebEngineView::showEvent(QShowEvent *event)
{
    WebView::showEvent(event);
    // exchange empties the held address, so each one loads at most once.
    if (!m_pending.isEmpty())
        m_view->load(std::exchange(m_pending, QUrl()));
}

QString WebEngineView::currentUrl() const
{
    const QUrl url = m_pending.isEmpty() ? m_view->url() : m_pending;
    if (url.isEmpty())
        return QString();
    // A local page is returned as a plain path, the same form callers passed to navigate.
    if (url.isLocalFile())
        return url.toLocalFile();
    return url.toString();
}

void WebEngineView::goBack()
{
    m_view->back();
}

void WebEngineView::goForward()
{
    m_view->forward();
}

void WebEngineView::refresh()
{
    m_view->reload();
}

void WebEngineView::print()
{
    if (m_printer)
        return; // the last page is still being printed
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    // A cancelled dialog drops the printer, and nothing is printed.
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_printer = std::move(printer);
    m_view->print(m_printer.get());
}
