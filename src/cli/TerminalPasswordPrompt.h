#pragma once

#include "store/PasswordPrompt.h"

class QTextStream;

// The command line's way to ask for a book's access password: the question on the error
// output, the answer one line of standard input, not echoed while that is a terminal.
class TerminalPasswordPrompt : public PasswordPrompt
{
public:
    explicit TerminalPasswordPrompt(QTextStream &err) : m_err(err) { }

    QString ask(const QString &bookName) override;
    void refuse(const QString &bookName) override;

private:
    QTextStream &m_err;
};
