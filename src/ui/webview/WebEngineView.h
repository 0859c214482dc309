#pragma once

#include "ui/common/WebView.h"

#include <QUrl>

#include <memory>

class QPrinter;
class QWebEngineView;

// The embedded HTML view on Qt WebEngine.
class WebEngineView : public WebView
{
    Q_OBJECT
public:
    explicit WebEngineView(QWidget *parent = nullptr);
    ~WebEngineView() override;

    void navigate(const QString &address) override;
    QString currentUrl() const override;
    void goBack() override;
    void goForward() override;
    void refresh() override;
    void print() override;

    // Makes this the view of every window (WebView::create).
    static void install();

    // A full path as a local file; an address with a scheme ("https://...") as it is.
    static QUrl urlOf(const QString &address);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWebEngineView *m_view = nullptr;
    // What a hidden view was told to show; it loads when the view is first shown, so that the
    // pages of tabs nobody looks at do not hold up the one in front.
    QUrl m_pending;
    // Kept until the page has been printed: printing runs after print() returns.
    std::unique_ptr<QPrinter> m_printer;
};
