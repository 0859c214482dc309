/*
 * Asks once for a password in a masked one-line question, passes it to the caller's check and
 * reports a refused answer in a message box of its own.
 */
#include "PasswordQuestion.h"

#include "ui/common/Dialogs.h"

PasswordQuestion::PasswordQuestion(QString title, QString wrongText, QString wrongTitle)
    : m_title(std::move(title)), m_wrongText(std::move(wrongText)), m_wrongTitle(std::move(wrongTitle))
{ }

bool PasswordQuestion::ask(QWidget *parent, const std::function<bool(const QString &)> &accepts, QString *typed) const
{
    const QString answer = Dialogs::askLine(parent, m_title, true);
    if (typed)
        *typed = answer;
    // A cancel also reads as empty, so the check never runs on it and nothing is said.
    if (answer.isEmpty())
        return false;
    if (accepts(answer))
        return true;
    Dialogs::instance().message(parent, m_wrongTitle, m_wrongText, Dialogs::Icon::Information, Dialogs::Buttons::Ok);
    return false;
}
