#pragma once

#include "report/ReportDirectory.h"
#include "report/WrittenPage.h"
#include "store/StatisticsQueries.h"

#include <QString>

// The keyword query's page "tongji5.htm": the entries whose note or person holds a keyword, one
// by one or summed per day, month or year, with their expense or income and a bar each.
class KeywordReport
{
public:
    enum class Display { Single, ByDay, ByMonth, ByYear };

    struct Request
    {
        StatisticsQueries::Field field = StatisticsQueries::Field::Note;
        Display display = Display::Single;
        bool income = false;
        // As typed; the spaces in it are not looked for.
        QString keyword;
    };

    struct Result
    {
        WrittenPage page;
        // The sum of the amounts shown.
        double total = 0.0;
    };

    static inline const QString PageName = QStringLiteral("tongji5.htm");

    KeywordReport(const ReportDirectory &directory, StatisticsQueries &queries);

    Result write(const Request &request);

    // The keyword as it is looked for: every space, half- and full-width, taken out.
    static QString searchedKeyword(const QString &typed);

private:
    ReportDirectory m_dir;
    StatisticsQueries &m_queries;
};
