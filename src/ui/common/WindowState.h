#pragma once

class QWidget;

// A window's state as the settings keep it: 0 normal, 1 centred, 2 minimised, 3 maximised.
namespace WindowState {

int numberOf(const QWidget *window);
void apply(QWidget *window, int state);

} // namespace WindowState
