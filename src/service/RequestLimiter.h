#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

// Counts the requests of each client address over the last minute and tells when one goes over
// its share. Only admitted requests count, so that a client that keeps asking too fast is turned
// away until it slows down, and one that waits is served again. Safe to call from any thread.
class RequestLimiter
{
public:
    using Clock = std::chrono::steady_clock;

    // perMinute 0: every request is admitted.
    explicit RequestLimiter(int perMinute);

    // 0 when the request may go on; else the whole seconds after which the address may ask again.
    int admit(const std::string &address, Clock::time_point now = Clock::now());

private:
    void forgetQuietAddresses(Clock::time_point now);

    const int m_perMinute;
    std::mutex m_mutex;
    std::unordered_map<std::string, std::deque<Clock::time_point>> m_recent;
    Clock::time_point m_lastSweep;
};
