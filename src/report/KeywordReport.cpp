#include "KeywordReport.h"

#include "app/TextHelpers.h"
#include "report/BarScale.h"
#include "report/KeywordPage.h"
#include "report/PageFile.h"
#include "report/ReportLabels.h"
#include "store/AmountSum.h"

#include <QList>

namespace {

// A row kept for the page: amounts above 0.0000001 only.
struct Kept
{
    QString label;
    double amount;
    QString note;
};

StatisticsQueries::Period periodOf(KeywordReport::Display display)
{
    switch (display) {
    case KeywordReport::Display::ByDay:
        return StatisticsQueries::Period::Day;
    case KeywordReport::Display::ByMonth:
        return StatisticsQueries::Period::Month;
    default:
        return StatisticsQueries::Period::Year;
    }
}

QString labelOf(StatisticsQueries::Period period, const QString &key)
{
    switch (period) {
    case StatisticsQueries::Period::Day:
        return ReportLabels::dayLabel(key);
    case StatisticsQueries::Period::Month:
        return ReportLabels::monthLabel(key);
    default:
        return ReportLabels::yearLabel(key);
    }
}

} // namespace

KeywordReport::KeywordReport(const ReportDirectory &directory, StatisticsQueries &queries)
    : m_dir(directory), m_queries(queries)
{ }

QString KeywordReport::searchedKeyword(const QString &typed)
{
    QString keyword = typed;
    keyword.remove(u' ');
    keyword.remove(QChar(0x3000));
    return keyword;
}

KeywordReport::Result KeywordReport::write(const Request &request)
{
    const QString keyword = searchedKeyword(request.keyword);
    const bool incomes = request.income;

    QList<Kept> kept;
    auto keep = [&kept](QString label, double amount, const QString &note) {
        if (amount > 0.0000001)
            kept.append({std::move(label), amount, note});
    };
    if (request.display == Display::Single) {
        for (const KeywordEntry &entry : m_queries.keywordEntries(request.field, keyword))
            keep(ReportLabels::dayLabel(entry.dayKey), incomes ? entry.income : entry.expense, entry.note);
    } else {
        const StatisticsQueries::Period period = periodOf(request.display);
        const QString note = QStringLiteral("关键词 (") + keyword + u')';
        for (const GroupSum &sums : m_queries.keywordSums(request.field, period, keyword))
            keep(labelOf(period, sums.key), incomes ? sums.income : sums.expense, note);
    }

    BarScale scale;
    AmountSum total;
    for (const Kept &row : std::as_const(kept)) {
        scale.include(ReportLabels::wholeAmount(row.amount));
        total.add(row.amount);
    }
    Result result;
    result.total = total.value();
    KeywordPage page(incomes ? KeywordPage::Kind::Income : KeywordPage::Kind::Expense, scale, kept.size());
    for (const Kept &row : std::as_const(kept))
        page.addRow(row.label, row.amount, amountText(row.amount), row.note);
    m_dir.prepare();
    result.page = PageFile::write(m_dir.pathOf(PageName), page.take());
    return result;
}
