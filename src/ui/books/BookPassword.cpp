/*
 * Asks for a book's access password only when it has one, through a PasswordQuestion whose title
 * names the book and whose refusal texts are fixed here.
 */
#include "BookPassword.h"

#include "ui/common/BookAccess.h"
#include "ui/common/PasswordQuestion.h"

bool askBookPassword(QWidget *parent, const QString &name, bool hasPassword,
                     const std::function<bool(const QString &typed)> &matches, QString *typed)
{
    if (!hasPassword)
        return true;
    const PasswordQuestion question(BookAccess::questionTitle(name), QStringLiteral("对不起,授权密码错误"),
                                    QStringLiteral("认证结果"));
    // matches decides whether a typed text opens the book. The result of question.ask is returned
    // as is.
    return question.ask(parent, matches, typed);
}
