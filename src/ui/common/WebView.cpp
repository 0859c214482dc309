/*
 * Keeps one view factory for the whole process and builds every view through it; asking for a view
 * before one is set ends the program.
 */
#include "WebView.h"

namespace {

WebView::Factory &installedFactory()
{
    static WebView::Factory factory;
    return factory;
}

} // namespace

WebView::WebView(QWidget *parent) : QWidget(parent)
{ }

WebView *WebView::create(QWidget *parent)
{
    const Factory &factory = installedFactory();
    if (!factory)
        qFatal("No embedded HTML view is installed (WebView::setFactory)");
    return factory(parent);
}

void WebView::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}
