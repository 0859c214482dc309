#pragma once

#include <QLatin1StringView>
#include <QString>

// How the statistics pages name days, months and years, and how they show sums.
namespace ReportLabels {

// 2012/05/03 gives 2012年05月03日: the first "/" becomes "年", the second "月", then "日".
QString dayLabel(const QString &dayKey);
// 2012/05 gives 2012年05月.
QString monthLabel(const QString &monthKey);
// 2012 gives 2012年.
QString yearLabel(const QString &yearKey);
// Back from a day label: every "年" and "月" becomes "/", every "日" goes.
QString dayKeyOfLabel(const QString &label);

// True when the day label can name a page in the report directory: it is not empty, holds no
// path separator and does not start with a dot. Labels come from the book, so a key that is
// not a date must not lead a page outside the directory.
bool isPageName(const QString &label);

// A sum as the statistics pages show it: cut to whole yuan toward zero, after reading it with
// 15 significant digits so that a sum of 100 that came out as 99.99999999999 shows 100; beyond
// ±WholeYuan::Limit it saturates.
qint64 wholeAmount(double sum);

// A number written out in ASCII, held without memory of its own, for the many rows of a page.
class NumberText
{
public:
    QLatin1StringView view() const { return QLatin1StringView(m_chars, m_size); }
    QString toString() const { return view().toString(); }

private:
    friend NumberText twoDecimalsText(double value, char suffix);
    friend NumberText amountShownText(double amount);
    // Room for the largest double written out in full, with its sign, decimals and suffix.
    char m_chars[328];
    qsizetype m_size = 0;
};

// A number rounded to two decimals without trailing zeros: 47.5, 12, 0, 71.43.
QString twoDecimals(double value);
// The same, followed by the suffix unless it is 0 (47.5%).
NumberText twoDecimalsText(double value, char suffix = 0);

// An amount as the program prints it (amountText: "%.13g", 12.5, 1234.5).
QString amountShown(double amount);
NumberText amountShownText(double amount);

} // namespace ReportLabels
