#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// The embedded HTML view of the statistics, report print and web information windows. The
// program tells it what to show and asks what it shows; it never reads the page itself. The
// browser behind it is chosen once at start (setFactory), so that tests can use a view without
// a browser.
class WebView : public QWidget
{
    Q_OBJECT
public:
    using Factory = std::function<WebView *(QWidget *parent)>;

    // Shows a local file given by its full path, or a web address. Relative links of a local
    // page lead to files of its directory. Showing the same path again shows the file's
    // current content.
    virtual void navigate(const QString &address) = 0;

    // The address of the document shown now: empty before the first navigation; for a local
    // file its path, so that the text after the last "/" is the file name in plain characters.
    virtual QString currentUrl() const = 0;

    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void refresh() = 0;

    // Prints the shown document after the print dialog.
    virtual void print() = 0;

    // A new view of the kind installed for the program.
    static WebView *create(QWidget *parent);
    static void setFactory(Factory factory);

protected:
    explicit WebView(QWidget *parent = nullptr);
};
