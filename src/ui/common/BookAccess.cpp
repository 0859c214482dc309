/*
 * Supplies the windows' PasswordPrompt for the current book and the title text shared with other
 * password questions; BookDatabase::checkAccess decides when to ask.
 */
#include "BookAccess.h"

#include "store/BookDatabase.h"
#include "ui/common/Dialogs.h"

namespace BookAccess {

QString Question::ask(const QString &bookName)
{
    // The question is masked. A cancelled question comes back as an empty string, because askLine
    // turns a cancel into an empty text.
    return Dialogs::askLine(m_parent, questionTitle(bookName), true);
}

void Question::refuse(const QString &)
{
    Dialogs::instance().message(m_parent, QStringLiteral("认证结果"), QStringLiteral("授权密码错误"),
                                Dialogs::Icon::Information, Dialogs::Buttons::Ok);
}

bool check(QWidget *parent, BookDatabase &book)
{
    Question question(parent);
    // The Question lives only for this call, and it carries the parent for every box checkAccess
    // shows.
    return book.checkAccess(question);
}

QString questionTitle(const QString &bookName)
{
    return QStringLiteral("请输入帐本[") + bookName + QStringLiteral("]的授权密码");
}

} // namespace BookAccess
