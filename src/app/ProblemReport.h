#pragma once

#include <QString>

#include <functional>

// Where the layers below the windows send what the user must be told (a book the engine refused,
// a settings file that could not be written). They show no dialogs themselves: the program
// installs a reporter that does, and may be called from any thread.
namespace ProblemReport {

using Reporter = std::function<void(const QString &message)>;

// Replaces the reporter; an empty one drops the messages.
void setReporter(Reporter reporter);
void tell(const QString &message);

} // namespace ProblemReport
