#pragma once

#include "app/LedgerApp.h"
#include "store/BookDatabase.h"
#include "ui/main/MainWindow.h"

// The program as main() puts it together: the shared state, the current book and the main
// window, in the home the test prepared. It starts at once unless told to wait.
struct StartedProgram
{
    enum class Start { Now, Later };
    explicit StartedProgram(Start when = Start::Now)
    {
        if (when == Start::Now)
            window.start();
    }

    LedgerApp app;
    BookDatabase book{app};
    MainWindow window{app, book};
};
