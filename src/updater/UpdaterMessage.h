#pragma once

#include <QString>

// What the updater has to tell the user: its only window. The updater is a program of its own
// that runs while the program is closed, so it shows a plain message box of its own rather than
// the program's windows; without a desktop the message goes to the error output alone.
namespace UpdaterMessage {

// Writes the message to the error output and, when the updater runs on a desktop, shows it in
// a warning box titled "升级提示" and waits until it is closed.
void tell(const QString &message);

} // namespace UpdaterMessage
