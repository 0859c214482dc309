#pragma once

#include "app/LedgerApp.h"
#include "session/Session.h"
#include "store/BookDatabase.h"
#include "ui/main/MainWindow.h"

// The program as main() puts it together: the session with the shared state and the current
// book, and the main window, in the home the test prepared. It starts at once unless told to wait.
struct StartedProgram
{
    enum class Start { Now, Later };
    explicit StartedProgram(Start when = Start::Now)
    {
        if (when == Start::Now)
            start();
    }

    // The session's start, then the window's.
    void start()
    {
        session.start();
        window.start();
    }

    Session session;
    LedgerApp &app = session.app();
    BookDatabase &book = session.book();
    MainWindow window{session};
};
