/*
 * Writes the keyword query page. write cleans the keyword, prepares the report directory and asks
 * StatisticsQueries for either single entries or sums per period. It hands them to writePage with
 * a lambda that fills each row's label and note. writePage goes through the rows twice: first to
 * build the bar scale and the total from the kept amounts, then to stream the page through the
 * file's sink.
 */
#include "KeywordReport.h"

#include "report/BarScale.h"
#include "report/KeywordPage.h"
#include "report/PageFile.h"
#include "report/ReportLabels.h"
#include "store/AmountSum.h"

#include <QList>

namespace {

StatisticsQueries::Period periodOf(KeywordReport::Display display)
{
    switch (display) {
    case KeywordReport::Display::ByDay:
        return StatisticsQueries::Period::Day;
    case KeywordReport::Display::ByMonth:
        return StatisticsQueries::Period::Month;
    // write calls this only for the grouped displays, so Single never arrives here; ByYear and any
    // other value map to Year.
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

// Writes the page of the rows whose amount is above 0.0000001, each described by its label
// and note; total becomes the sum of their amounts. The scale comes from every row kept, so the
// rows are gone through once for it and once for the page.
template <typename Row, typename Describe>
WrittenPage writePage(const QString &path, const QList<Row> &rows, KeywordPage::Kind kind, double &total,
                      Describe describe)
{
    const bool incomes = kind == KeywordPage::Kind::Income;
    auto amountOf = [incomes](const Row &row) { return incomes ? row.income : row.expense; };
    // Drops zero, negative amounts and residues such as 1e-9, so they count neither toward the
    // scale nor toward the total.
    auto kept = [](double amount) { return amount > 0.0000001; };
    BarScale scale;
    AmountSum sum;
    for (const Row &row : rows) {
        if (const double amount = amountOf(row); kept(amount)) {
            // The scale takes each amount's whole-number form; the total takes the exact amount.
            scale.include(ReportLabels::wholeAmount(amount));
            sum.add(amount);
        }
    }
    total = sum.value();
    PageFile::Stream file(path);
    // rows.size() counts every row, kept or not, so the reservation may exceed what is written.
    KeywordPage page(kind, scale, rows.size(), file.sink());
    // Kept across rows, so that describe can reuse the previous row's label.
    QString label;
    QString note;
    for (const Row &row : rows) {
        if (const double amount = amountOf(row); kept(amount)) {
            describe(row, label, note);
            page.addRow(label, amount, note);
        }
    }
    // finish receives whatever the sink has not already taken.
    return file.finish(page.take());
}

} // namespace

KeywordReport::KeywordReport(const ReportDirectory &directory, StatisticsQueries &queries)
    : m_dir(directory), m_queries(queries)
{ }

QString KeywordReport::searchedKeyword(const QString &typed)
{
    QString keyword = typed;
    // Only spaces are removed, anywhere in the text, so "早 餐" searches for "早餐"; tabs stay.
    keyword.remove(u' ');
    keyword.remove(QChar(0x3000));
    return keyword;
}

KeywordReport::Result KeywordReport::write(const Request &request)
{
    const QString keyword = searchedKeyword(request.keyword);
    const KeywordPage::Kind kind = request.income ? KeywordPage::Kind::Income : KeywordPage::Kind::Expense;
    Result result;
    const QString path = m_dir.pathOf(PageName);
    m_dir.prepare();
    if (request.display == Display::Single) {
        QString day;
        result.page = writePage(path, m_queries.keywordEntries(request.field, keyword), kind, result.total,
                                [&day](const KeywordEntry &entry, QString &label, QString &note) {
                                    // Entries come in date order: a day's label serves all its entries.
                                    if (entry.dayKey != day || label.isEmpty()) {
                                        // The empty-label test catches a first entry whose dayKey
                                        // is empty and so equals the initial day.
                                        day = entry.dayKey;
                                        label = ReportLabels::dayLabel(day);
                                    }
                                    note = entry.note;
                                });
    } else {
        const StatisticsQueries::Period period = periodOf(request.display);
        // Every grouped row shares this note, so the keyword "早餐" gives "关键词 (早餐)".
        const QString groupNote = QStringLiteral("关键词 (") + keyword + u')';
        result.page = writePage(path, m_queries.keywordSums(request.field, period, keyword), kind, result.total,
                                [&](const GroupSum &sums, QString &label, QString &note) {
                                    label = labelOf(period, sums.key);
                                    note = groupNote;
                                });
    }
    return result;
}
