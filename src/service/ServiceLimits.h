#pragma once

#include <QtGlobal>

// What the service allows one client. The defaults suit a household; tests and the benchmark
// change them.
struct ServiceLimits
{
    // Larger request bodies are refused before they are read.
    qint64 maxBodyBytes = 64 * 1024;
    // Requests from one address within a minute; more are answered "429, try later". 0: no limit.
    int requestsPerMinute = 60;
    // Requests served at the same time on one listening address.
    int workerThreads = 8;
};
