/*
 * Maps a date grouping to its home_sz key column; anything other than Year or Month gets the day
 * column.
 */
#include "DateGroups.h"

QString dateGroupColumn(DateGroup group)
{
    switch (group) {
    case DateGroup::Year:
        return QStringLiteral("我的年");
    case DateGroup::Month:
        return QStringLiteral("我的月");
    case DateGroup::Day:
        break;
    }
    return QStringLiteral("我的日");
}
