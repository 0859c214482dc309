#include "SingleWindows.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

SingleWindows::~SingleWindows()
{
    for (const QPointer<QWidget> &window : std::as_const(m_windows))
        delete window.data();
}

void SingleWindows::bringToFront(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

bool SingleWindows::closeAll()
{
    // Closing one window may close or make another; each is asked from a copy of the shelf.
    const QList<QPointer<QWidget>> windows = m_windows.values();
    for (const QPointer<QWidget> &window : windows) {
        if (window && window->isVisible())
            window->close();
    }
    // Windows that delete themselves when closed go now, while the book and the state they
    // work on are still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return std::none_of(m_windows.cbegin(), m_windows.cend(),
                        [](const QPointer<QWidget> &window) { return window && window->isVisible(); });
}
