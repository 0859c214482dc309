#pragma once

#include <QtGlobal>

#include <chrono>

// Limits of one web request. The defaults suit the program; tests shorten them.
struct WebClientOptions
{
    // The whole request, redirects included, must be done within this time.
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
    // Replies larger than this are abandoned and reported as WebError::TooLarge.
    qint64 maxBodyBytes = 16 * 1024 * 1024;
    int maxRedirects = 10;
};
