#pragma once

class QDate;
class QWidget;

// The one check of a date range the user picked (the list's filter, the statistics' range).
namespace DateRangeCheck {

// True when the end is not before the start. Otherwise the user is told, the end picker gets the
// focus so that it can be corrected at once, and false comes back.
bool accepts(const QDate &start, const QDate &end, QWidget *endPicker);

} // namespace DateRangeCheck
