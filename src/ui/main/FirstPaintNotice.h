#pragma once

#include <QObject>

class QWidget;

// Says on standard output, as the line "first paint", when the main window has been painted for
// the first time, if the environment variable KELVOR_NOTE_FIRST_PAINT is set. The benchmarks
// time the program's start by it from outside, as a user waits for it: from starting the
// program to seeing its window.
class FirstPaintNotice : public QObject
{
    Q_OBJECT
public:
    static void watchIfAsked(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FirstPaintNotice(QWidget *window);
};
