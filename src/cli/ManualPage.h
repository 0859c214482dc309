#pragma once

#include "cli/CommandOption.h"

#include <QList>
#include <QString>

// The man pages of the program, made from a page written by hand (packaging/man/*.1.in) and
// the table of options: the line "@SYNOPSIS@" becomes the forms of the command line, the line
// "@OPTIONS@" one entry per option, in the page's language.
namespace ManualPage {

enum class Language { English, Chinese };

QString write(const QString &page, const QList<CommandOption> &options, Language language);

} // namespace ManualPage
