/*
 * Reads one line from standard input, with echo turned off only while it is a terminal, and
 * restores the saved settings afterwards.
 */
#include "TerminalInput.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace TerminalInput {

QString readSecretLine()
{
    termios saved{};
    // For a pipe, or when tcgetattr fails, the settings are left alone.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The Enter key was not echoed, so this ends the prompt's line.
        std::fputc('\n', stderr);
    }
    // Every CR is removed, so a line ended by CR LF loses its CR.
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size())).remove(u'\r');
}

} // namespace TerminalInput
