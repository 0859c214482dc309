#pragma once

#include "ui/stats/KnownKeys.h"

#include <QString>

// What the statistics remember for the whole run of the program: neither closing the
// statistics window nor opening another book resets it. The main window keeps it.
struct StatisticsState
{
    // Months between the current month and the month the month step labels show.
    int monthOffset = 0;
    // The report produced last, as the report print window's caption.
    QString reportTitle;
    // The page the report print window shows.
    QString printPagePath;
    // The period page that the single-day page links back to.
    QString backTarget;
    // Year keys (led by "所有年"), month keys and day keys of the books seen so far.
    KnownKeys knownYears;
    KnownKeys knownMonths;
    KnownKeys knownDays;
};
