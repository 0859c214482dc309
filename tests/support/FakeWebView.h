#pragma once

#include "ui/common/WebView.h"

#include <QStringList>

// An embedded HTML view without a browser: it remembers what it was told to show and can
// follow a link of the shown page as a click would. install() makes it the view of every window
// for the test's lifetime.
class FakeWebView : public WebView
{
    Q_OBJECT
public:
    explicit FakeWebView(QWidget *parent = nullptr);

    void navigate(const QString &address) override;
    QString currentUrl() const override { return m_current; }
    void goBack() override;
    void goForward() override;
    void refresh() override { ++m_refreshes; }
    void print() override { ++m_prints; }

    // Follows the link whose text (tags removed) is the given text, on the page shown now, as
    // a click would; false when the page has no such link.
    bool clickLink(const QString &linkText);
    // The shown page's text (GBK read back), or empty when nothing is shown.
    QString pageText() const;

    const QStringList &navigations() const { return m_navigations; }
    int prints() const { return m_prints; }
    int refreshes() const { return m_refreshes; }

    // While it lives, WebView::create makes fake views.
    class Installed
    {
    public:
        Installed();
        ~Installed();
    };

private:
    void show(const QString &address);

    QString m_current;
    QStringList m_navigations;
    QStringList m_history;
    int m_historyIndex = -1;
    int m_prints = 0;
    int m_refreshes = 0;
};
