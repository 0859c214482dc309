#pragma once

#include <QString>

// What the program could not show because it was told to end (a logout, "systemctl stop",
// "kill"): kept in a file of the data directory and shown at the next start.
namespace NextStartMessages {

// The file in the data directory: UTF-8 text, the messages one after another.
QString fileIn(const QString &dataDir);

// Adds a message to the file at once, so that it survives whatever ends the program next.
void keep(const QString &file, const QString &message);

// The kept messages as the next start shows them, beginning "上次退出时"; empty when there
// are none. The file is removed: they are shown once.
QString take(const QString &file);

} // namespace NextStartMessages
