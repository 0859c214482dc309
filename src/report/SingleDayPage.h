#pragma once

#include "report/HtmlText.h"

#include <QString>

// The page of one day's entries, with a link back to the period page it was reached from, and
// the placeholder that a date link shows until that page is ready.
class SingleDayPage
{
public:
    // backTarget: the full path of the period page the back link leads to.
    explicit SingleDayPage(const QString &backTarget);

    // Amounts are written as the program prints them (12.5, 0).
    void addRow(const QString &label, const QString &expense, const QString &income, const QString &note);

    HtmlText html() const;

    // "2012年05月03日的记录,查询中请稍等..." as a page of its own, as the bytes of its file.
    static QByteArray placeholder(const QString &dayLabel);

    // A local path as a link target: HTML-escaped, with "%", "#" and "?" encoded so that the
    // browser reads them as part of the path.
    static HtmlText fileLink(const QString &path);

private:
    QString m_backTarget;
    HtmlText m_rows;
};
