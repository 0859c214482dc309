/*
 * Fills a man page template from the option table. A line that is exactly @SYNOPSIS@ becomes one
 * usage line for all answers, then one line per command with its modifiers. A line that is exactly
 * @OPTIONS@ becomes one .TP entry per option, in table order. Texts come from each option's
 * English or Chinese manual and are escaped so the formatter prints them literally. Option names
 * are set in bold with their minus signs escaped, and every other template line passes through
 * unchanged.
 */
#include "ManualPage.h"

#include "cli/CommandLine.h"

#include <QRegularExpression>

namespace ManualPage {

namespace {

const CommandOption::Manual &manualOf(const CommandOption &option, Language language)
{
    return language == Language::English ? option.english : option.chinese;
}

// Text for the formatter: a backslash is printed as one, and a line is never taken for a request.
QString escaped(const QString &text)
{
    QString line = text;
    // "\e" is the formatter's way to print a single backslash.
    line.replace(u'\\', QStringLiteral("\\e"));
    // A line starting with "." or "'" would be read as a request; the zero-width "\&" in front
    // stops that.
    if (line.startsWith(u'.') || line.startsWith(u'\''))
        line.prepend(QStringLiteral("\\&"));
    return line;
}

QString minusEscaped(const QString &text)
{
    // "\-" keeps a real minus sign, so option names can be copied from the page.
    return QString(text).replace(u'-', QStringLiteral("\\-"));
}

QString bold(const QString &text)
{
    // "\fB" switches to bold and "\fR" back to roman.
    return QStringLiteral("\\fB") + text + QStringLiteral("\\fR");
}

QString italic(const QString &text)
{
    return QStringLiteral("\\fI") + text + QStringLiteral("\\fR");
}

QString optionName(const QString &name)
{
    return bold(minusEscaped(CommandOption::spelling(name)));
}

// "--name" of an option set in bold.
QString withOptionsInBold(const QString &line)
{
    // The lookbehind skips a "--" inside a word or after another dash. The name must end in a
    // letter or digit, so in "--dry-run." only "--dry-run" is bolded.
    static const QRegularExpression optionPattern(QStringLiteral("(?<![\\w-])--([a-z][a-z0-9-]*[a-z0-9])"));
    QString result;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &match : optionPattern.globalMatch(line)) {
        // Copies the text between the previous match and this one unchanged.
        result += line.mid(done, match.capturedStart() - done);
        result += optionName(match.captured(1));
        done = match.capturedEnd();
    }
    return result + line.mid(done);
}

QString bodyOf(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        // Escaping comes before bolding, so the "\fB" and "\-" that bolding adds are not escaped
        // again; an empty line becomes ".IP", a new paragraph.
        lines.append(trimmed.isEmpty() ? QStringLiteral(".IP") : withOptionsInBold(escaped(trimmed)));
    }
    return lines.join(u'\n');
}

QString namesOf(const CommandOption &option, const QString &valueName)
{
    QStringList names;
    for (const QString &name : option.names)
        names.append(optionName(name));
    QString text = names.join(QStringLiteral(", "));
    if (!valueName.isEmpty())
        text += u' ' + italic(escaped(valueName));
    return text;
}

// [--name VALUE] or [-h|--help]
QString bracketed(const CommandOption &option, const QString &valueName)
{
    QStringList names;
    for (const QString &name : option.names)
        names.append(optionName(name));
    QString text = names.join(u'|');
    if (!valueName.isEmpty())
        text += u' ' + italic(escaped(valueName));
    return u'[' + text + u']';
}

QString synopsis(const QList<CommandOption> &options, Language language)
{
    const QString program = bold(minusEscaped(CommandLine::ProgramName));
    QStringList answers{program};
    for (const CommandOption &option : options) {
        if (option.kind == CommandOption::Kind::Answer)
            answers.append(bracketed(option, manualOf(option, language).valueName));
    }
    // The first form lists every answer after the program, as in "kelvor-ledger [-h|--help]
    // [-v|--version]".
    QStringList forms{answers.join(u' ')};
    for (const CommandOption &command : options) {
        if (command.kind != CommandOption::Kind::Command)
            continue;
        // A command is shown by its long name only, followed by its value and each modifier that
        // lists it.
        QStringList form{program, optionName(command.name())};
        const QString valueName = manualOf(command, language).valueName;
        if (!valueName.isEmpty())
            form.append(italic(escaped(valueName)));
        for (const CommandOption &modifier : options) {
            if (modifier.kind == CommandOption::Kind::Modifier && modifier.modifies.contains(command.name()))
                form.append(bracketed(modifier, manualOf(modifier, language).valueName));
        }
        forms.append(form.join(u' '));
    }
    // ".br" puts each usage form on a line of its own.
    return forms.join(QStringLiteral("\n.br\n"));
}

QString entries(const QList<CommandOption> &options, Language language)
{
    QStringList entries;
    for (const CommandOption &option : options) {
        const CommandOption::Manual &manual = manualOf(option, language);
        entries.append(QStringLiteral(".TP\n") + namesOf(option, manual.valueName) + u'\n' + bodyOf(manual.text));
    }
    return entries.join(u'\n');
}

} // namespace

QString write(const QString &page, const QList<CommandOption> &options, Language language)
{
    QStringList lines = page.split(u'\n');
    // Only whole lines are replaced, so a marker must stand alone on its line.
    for (QString &line : lines) {
        if (line == QStringLiteral("@SYNOPSIS@"))
            line = synopsis(options, language);
        else if (line == QStringLiteral("@OPTIONS@"))
            line = entries(options, language);
    }
    return lines.join(u'\n');
}

} // namespace ManualPage
