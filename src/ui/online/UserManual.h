#pragma once

#include <QString>

class QWidget;
class SingleWindows;

// The user manual shipped with the program (Chinese pages, one chapter a page), shown in the web
// information window, so that help is there without a network.
namespace UserManual {

inline const QString FirstPage = QStringLiteral("index.html");

// The full path of a page of the manual, or an empty text when the manual is not installed.
QString pagePath(const QString &page = FirstPage);

// Shows a page of the manual in the web information window, titled "使用帮助"; says so when the
// manual cannot be found.
void showPage(SingleWindows &windows, QWidget *parent, const QString &page = FirstPage);

// The menu item "使用帮助": the maker's help page in the browser when the maker's site is
// configured, else the manual's first page.
void showHelp(SingleWindows &windows, QWidget *parent);

} // namespace UserManual
