/*
 * Turns an engine result code and its text into what the user is told: a fixed Chinese sentence
 * picked by the code, then the book file, then the engine's own text.
 */
#include "EngineMessage.h"

#include <sqlite3.h>

namespace EngineMessage {

namespace {

// Only the primary codes listed here are matched; any other value gets the general sentence in the
// default branch.
QString whatHappened(int code)
{
    switch (code) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("账本文件已损坏或不是本软件的账本");
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满,记录没有保存");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("账本正被其他程序使用,请稍后再试");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("账本文件不允许写入,记录没有保存");
    case SQLITE_CANTOPEN:
        return QStringLiteral("账本文件无法打开");
    case SQLITE_IOERR:
        return QStringLiteral("读写账本文件时出错,记录没有保存");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("内容不符合账本的要求(例如文字过长),没有保存");
    default:
        return QStringLiteral("账本操作失败");
    }
}

} // namespace

QString describe(int code, const QString &engineText, const QString &bookPath)
{
    // A path "a.db" adds ": a.db" after the sentence; an empty path adds nothing.
    const QString file = bookPath.isEmpty() ? QString() : QStringLiteral(": ") + bookPath;
    // For code 0 the given text is shown alone with the file, with no sentence and no blank line
    // added.
    if (code == 0)
        return engineText + file;
    return whatHappened(code) + file + QStringLiteral("\n\n") + engineText;
}

} // namespace EngineMessage
