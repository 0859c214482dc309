/*
 * Builds the error value that the encrypted-book code returns, and turns it into a message for the
 * user. The message has a text chosen by kind, the file's path, and the detail when there is one.
 * of() sets the kind and detail; fromSystem() takes the detail from errno.
 */
#include "BookFileError.h"

#include <cerrno>
#include <cstring>

BookFileError BookFileError::of(Kind kind, const QString &detail)
{
    BookFileError error;
    error.kind = kind;
    error.detail = detail;
    return error;
}

BookFileError BookFileError::fromSystem(Kind kind, int error)
{
    // strerror's text is in the locale's encoding, hence fromLocal8Bit.
    BookFileError failure = of(kind, QString::fromLocal8Bit(std::strerror(error)));
    failure.systemError = error;
    return failure;
}

QString BookFileError::message(const QString &path) const
{
    QString what;
    switch (kind) {
    case Kind::None:
        return QString();
    case Kind::NotEncrypted:
    case Kind::Damaged:
        what = QStringLiteral("账本文件已损坏或不是本软件的账本");
        break;
    case Kind::NewerVersion:
        what = QStringLiteral("这个账本由更新版本的本软件加密,请用新版本打开");
        break;
    case Kind::WrongSecret:
        what = QStringLiteral("授权密码错误");
        break;
    case Kind::InUse:
        what = QStringLiteral("这个加密的账本正被另一个程序使用,请先在那里关闭它");
        break;
    case Kind::NoMemory:
        what = QStringLiteral("内存不足,无法打开加密的账本");
        break;
    case Kind::ReadFailed:
        what = QStringLiteral("读取账本文件时出错");
        break;
    case Kind::WriteFailed:
        // A full disk or an exhausted quota gets its own message, because the user can fix that by
        // freeing space.
        what = systemError == ENOSPC || systemError == EDQUOT ? QStringLiteral("磁盘已满,没有保存")
                                                              : QStringLiteral("写入账本文件时出错,没有保存");
        break;
    }
    const QString text = what + QStringLiteral(": ") + path;
    // The detail follows after a blank line. With no detail, the message is just the text and the
    // path.
    return detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail;
}
