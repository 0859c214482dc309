#include "BookAccess.h"

#include "store/BookDatabase.h"
#include "ui/common/PasswordQuestion.h"

namespace BookAccess {

bool check(QWidget *parent, BookDatabase &book)
{
    if (!book.readHeader())
        return false;
    if (!book.hasPassword() || book.passwordOpensBook(book.enteredPassword()))
        return true;
    const PasswordQuestion question(questionTitle(book.name()), QStringLiteral("授权密码错误"),
                                    QStringLiteral("认证结果"));
    return question.ask(parent, [&](const QString &typed) {
        book.setEnteredPassword(typed);
        return book.passwordOpensBook(typed);
    });
}

QString questionTitle(const QString &bookName)
{
    return QStringLiteral("请输入帐本[") + bookName + QStringLiteral("]的授权密码");
}

} // namespace BookAccess
