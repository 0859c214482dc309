#include "BookPassword.h"

#include "store/PasswordHash.h"
#include "ui/common/BookAccess.h"
#include "ui/common/PasswordQuestion.h"

bool askBookPassword(QWidget *parent, const QString &name, const QString &storedPassword, QString *typed)
{
    if (storedPassword.isEmpty())
        return true;
    const PasswordQuestion question(BookAccess::questionTitle(name), QStringLiteral("对不起,授权密码错误"),
                                    QStringLiteral("认证结果"));
    return question.ask(parent, [&](const QString &answer) { return PasswordHash::matches(storedPassword, answer); },
                        typed);
}
