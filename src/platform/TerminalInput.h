#pragma once

#include <QString>

// Lines typed at the terminal that started the program.
namespace TerminalInput {

// One line of standard input, without its line break. While standard input is a terminal, what is
// typed is not shown (a password); from a pipe the line is read as it comes.
QString readSecretLine();

} // namespace TerminalInput
