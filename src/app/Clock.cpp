/*
 * Gives the current local time cut to whole seconds, unless a clock installed through setInstance
 * answers instead.
 */
#include "Clock.h"

namespace {
const Clock *g_override = nullptr;
}

QDateTime Clock::now() const
{
    QDateTime moment = QDateTime::currentDateTime();
    const QTime time = moment.time();
    // Drops the milliseconds, so 21:03:07.845 becomes 21:03:07.
    moment.setTime(QTime(time.hour(), time.minute(), time.second()));
    return moment;
}

const Clock &Clock::instance()
{
    static const Clock system;
    return g_override ? *g_override : system;
}

void Clock::setInstance(const Clock *clock)
{
    g_override = clock;
}
