#pragma once

#include "app/Clock.h"

// A clock that says what the test wants; installed for its lifetime.
class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime &now) : m_now(now) { Clock::setInstance(this); }
    ~FixedClock() override { Clock::setInstance(nullptr); }

    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }
    void advanceSeconds(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};
