#include "BookPassword.h"

#include "app/Dialogs.h"
#include "store/PasswordHash.h"

bool askBookPassword(QWidget *parent, const QString &name, const QString &storedPassword, QString *typed)
{
    if (storedPassword.isEmpty())
        return true;
    const QString answer =
        Dialogs::askLine(parent, QStringLiteral("请输入帐本[") + name + QStringLiteral("]的授权密码"), true);
    if (typed)
        *typed = answer;
    if (answer.isEmpty())
        return false;
    if (PasswordHash::matches(storedPassword, answer))
        return true;
    Dialogs::instance().message(parent, QStringLiteral("认证结果"), QStringLiteral("对不起,授权密码错误"),
                                Dialogs::Icon::Information, Dialogs::Buttons::Ok);
    return false;
}
