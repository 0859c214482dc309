/*
 * Checks a picked date range and tells the user when it runs backwards.
 */
#include "DateRangeCheck.h"

#include "ui/common/Dialogs.h"

#include <QDate>
#include <QWidget>

namespace DateRangeCheck {

bool accepts(const QDate &start, const QDate &end, QWidget *endPicker)
{
    // A start and end on the same day pass, since daysTo is then 0.
    if (start.daysTo(end) >= 0)
        return true;
    // The notice is parented to the picker's top-level window, not to the picker itself.
    Dialogs::notice(endPicker->window(), QStringLiteral("结束日期不能早于开始日期,请重新选择日期范围"));
    endPicker->setFocus();
    return false;
}

} // namespace DateRangeCheck
