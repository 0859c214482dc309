#include "TerminalPasswordPrompt.h"

#include "platform/TerminalInput.h"

#include <QTextStream>

QString TerminalPasswordPrompt::ask(const QString &bookName)
{
    m_err << QStringLiteral("请输入帐本[") << bookName << QStringLiteral("]的授权密码：") << Qt::flush;
    const QString typed = TerminalInput::readSecretLine();
    // A window's cancel needs no words; a script that gave no password must hear why it failed.
    if (typed.isEmpty())
        m_err << QStringLiteral("没有输入授权密码，账本[") << bookName << QStringLiteral("]未打开。") << Qt::endl;
    return typed;
}

void TerminalPasswordPrompt::refuse(const QString &)
{
    m_err << QStringLiteral("授权密码错误") << Qt::endl;
}
