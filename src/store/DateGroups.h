#pragma once

#include <QString>

// The date keys every entry carries (我的年 2012, 我的月 2012/05, 我的日 2012/05/06), by which
// the list's overview and the statistics group and sum the entries.
enum class DateGroup { Year, Month, Day };

// The column of home_sz that holds the key.
QString dateGroupColumn(DateGroup group);

// The summed expense and income of the entries of one key.
struct GroupSum
{
    QString key;
    double expense = 0.0;
    double income = 0.0;
};
