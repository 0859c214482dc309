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
    // Whether the server may compress the reply. Qt 6.4 unpacks large compressed replies very
    // slowly (a 2 MB list page took seconds instead of milliseconds), so large replies on the
    // local network are better asked for as they are.
    bool acceptCompressed = true;
};
