#include "RequestLimiter.h"

namespace {
constexpr auto Window = std::chrono::minutes(1);
} // namespace

RequestLimiter::RequestLimiter(int perMinute) : m_perMinute(perMinute)
{ }

int RequestLimiter::admit(const std::string &address, Clock::time_point now)
{
    if (m_perMinute <= 0)
        return 0;
    std::lock_guard lock(m_mutex);
    forgetQuietAddresses(now);
    std::deque<Clock::time_point> &stamps = m_recent[address];
    while (!stamps.empty() && now - stamps.front() >= Window)
        stamps.pop_front();
    if (int(stamps.size()) >= m_perMinute) {
        const auto wait = std::chrono::ceil<std::chrono::seconds>(stamps.front() + Window - now);
        return std::max(1, int(wait.count()));
    }
    stamps.push_back(now);
    return 0;
}

void RequestLimiter::forgetQuietAddresses(Clock::time_point now)
{
    // Addresses that have been quiet for a minute need no memory; sweeping once a minute keeps
    // the table as small as the number of recent clients.
    if (now - m_lastSweep < Window)
        return;
    m_lastSweep = now;
    for (auto it = m_recent.begin(); it != m_recent.end();) {
        if (it->second.empty() || now - it->second.back() >= Window)
            it = m_recent.erase(it);
        else
            ++it;
    }
}
