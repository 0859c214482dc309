#pragma once

#include <QString>

// A report page after its writer ran: where it is, or what keeps it from being there. The
// writers say nothing themselves; the window that asked for the page tells the user.
struct WrittenPage
{
    QString path;
    // What the user is told when the page could not be written; empty when it was.
    QString error;

    bool written() const { return error.isEmpty(); }
};
