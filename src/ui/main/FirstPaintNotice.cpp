#include "FirstPaintNotice.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

FirstPaintNotice::FirstPaintNotice(QWidget *window) : QObject(window)
{
    window->installEventFilter(this);
}

void FirstPaintNotice::watchIfAsked(QWidget *window)
{
    if (qEnvironmentVariableIsSet("KELVOR_NOTE_FIRST_PAINT"))
        new FirstPaintNotice(window);
}

bool FirstPaintNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // The window's children paint after it, and the picture reaches the screen after them:
        // the line is written once the event loop is back.
        QTimer::singleShot(0, this, [this] {
            std::fputs("first paint\n", stdout);
            std::fflush(stdout);
            deleteLater();
        });
    }
    return false;
}
