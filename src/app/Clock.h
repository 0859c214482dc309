#pragma once

#include <QDateTime>

// "Now" for the whole program, in local time with whole seconds. Tests install a fixed clock.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;

    static const Clock &instance();
    // Replaces the clock; nullptr restores the system clock. Not owned.
    static void setInstance(const Clock *clock);

    static QDateTime current() { return instance().now(); }
};
