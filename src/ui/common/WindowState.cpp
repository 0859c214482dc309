/*
 * Converts between a window and the state number the settings keep, applies a stored number to a
 * window, and reads the stored one with the window's present state as the fallback.
 */
#include "WindowState.h"

#include "app/Settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowState {

int numberOf(const QWidget *window)
{
    // Never yields 1: centring is only applied, never read back from a window.
    if (window->isMinimized())
        return 2;
    if (window->isMaximized())
        return 3;
    return 0;
}

void apply(QWidget *window, int state)
{
    switch (state) {
    case 1: {
        window->setWindowState(Qt::WindowNoState);
        const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame = window->frameGeometry();
            // Frame geometry includes the title bar, so the whole window is centred in the
            // screen's available area.
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
        break;
    }
    case 2:
        window->setWindowState(Qt::WindowMinimized);
        break;
    case 3:
        window->setWindowState(Qt::WindowMaximized);
        break;
    default:
        window->setWindowState(Qt::WindowNoState);
        break;
    }
}

int stored(const QWidget *window, const Settings &settings, const SettingKey &key)
{
    return int(settings.readNumber(key.name, QString::number(numberOf(window))));
}

} // namespace WindowState
