#pragma once

class QWidget;
class Settings;
struct SettingKey;

// A window's state as the settings keep it: 0 normal, 1 centred, 2 minimised, 3 maximised.
namespace WindowState {

int numberOf(const QWidget *window);
void apply(QWidget *window, int state);

// The state stored under the key, with the window's present state when the key is absent.
int stored(const QWidget *window, const Settings &settings, const SettingKey &key);

} // namespace WindowState
