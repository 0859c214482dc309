/*
 * Shows a label in link colour with a hand cursor, underlined on hover, and turns a press of the
 * left mouse button into the signal pressed.
 */
#include "ClickLabel.h"

#include <QMouseEvent>

ClickLabel::ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("ClickLabel { color: #155f9e; } ClickLabel:hover { text-decoration: underline; }"));
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    // The signal fires on the press, not the release; other buttons get only QLabel's handling.
    if (event->button() == Qt::LeftButton)
        emit pressed();
}
