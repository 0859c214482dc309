#pragma once

#include "FixedClock.h"
#include "NamedChild.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"
#include "app/LedgerApp.h"
#include "session/Session.h"
#include "store/BookDatabase.h"
#include "ui/main/MainWindow.h"

#include <QAction>

#include <memory>

// A started main window on a book prepared by the test, in a temporary home with a fixed clock
// and scripted dialogs.
class MainWindowFixture
{
public:
    explicit MainWindowFixture(const QDateTime &now) : clock(now) { }

    // The book the window will open; entries added here are there when it starts.
    TestBook &book()
    {
        if (!m_book)
            m_book = TestBook::atStartLocation();
        return *m_book;
    }

    Settings settings() const { return Settings(home.settingsFile(), LedgerApp::Title); }

    MainWindow &start()
    {
        book();
        m_book.reset(); // the program opens the book itself
        session.start();
        window = std::make_unique<MainWindow>(session);
        window->start();
        window->show();
        window->runStartupTask();
        return *window;
    }

    // A menu item of the started window, by its object name.
    QAction *action(const char *objectName, const std::source_location &caller = std::source_location::current()) const
    {
        return namedChild<QAction>(window.get(), QLatin1String(objectName), caller);
    }

    TempHome home;
    FixedClock clock;
    ScriptedDialogs dialogs;
    Session session;
    LedgerApp &app = session.app();
    BookDatabase &database = session.book();
    std::unique_ptr<MainWindow> window;

private:
    std::unique_ptr<TestBook> m_book;
};
