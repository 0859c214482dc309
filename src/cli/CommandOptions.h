#pragma once

#include "cli/CommandOption.h"

#include <QList>

// The options of the program's command line: the one place where an option is declared.
namespace CommandOptions {

// In the order "--help" and the man pages list them.
const QList<CommandOption> &all();

} // namespace CommandOptions
