#pragma once

#include <QString>

// What the user is told when the engine refuses something: in Chinese, what happened to which
// book file, with the engine's own text after it for those who need it.
namespace EngineMessage {

// code is the engine's primary result code (0 when the failure is the program's own finding).
QString describe(int code, const QString &engineText, const QString &bookPath);

} // namespace EngineMessage
