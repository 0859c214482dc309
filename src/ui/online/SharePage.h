#pragma once

#include "report/HtmlText.h"

#include <QString>
#include <QUrl>

class QTableView;
class SingleWindows;
struct LedgerApp;

// "分享到微博": one entry of the main list as a line of text on a small local page, with the
// microblog share button of an outside sharing service and a text box holding the same text, so
// that the user can post it or copy it. The page is shown in the web information window.
class SharePage
{
public:
    // The cells of a list row that a share is made of, as the list shows them.
    struct Row
    {
        QString day;
        QString expense;
        QString income;
        QString person;
        QString note;
    };

    // "2012/05/06 支出：12.5 经手人：妈妈 备注：早饭" for an expense; a row without an expense
    // says " 收入：" and its income.
    static QString shareText(const Row &row);

    // The page: the share text in the service's configuration and in the text box, the home page
    // as the link to share. Each text is escaped for the place it stands in.
    static HtmlText html(const QString &shareText, const QUrl &homePage);

    // "WeiBoShare.htm" in the data directory.
    static QString pathFor(const LedgerApp &app);

    // The list menu item: the selected row, when it holds an entry, is written as the page and
    // shown. The empty row and the totals row hold nothing to share.
    static void shareSelected(const LedgerApp &app, const QTableView &list, SingleWindows &windows);
};
