#include "BookRecovery.h"

#include "app/Clock.h"
#include "app/LedgerApp.h"
#include "store/BookBackups.h"
#include "store/BookDatabase.h"
#include "ui/common/Dialogs.h"

namespace BookRecovery {

namespace {

QString offerText(const BackupCopy &copy)
{
    // A copy that the index does not give to this book shows whose it is, so the user can tell.
    const QString whose = copy.bookFileName.isEmpty() ? QStringLiteral("(账本[%1])").arg(copy.bookName) : QString();
    return QStringLiteral("是否用 %1 的备份%2恢复?").arg(copy.label(), whose);
}

} // namespace

bool settle(QWidget *parent, BookDatabase &book)
{
    const std::optional<BookDamage> damage = book.takeDamage();
    if (!damage)
        return false;
    std::optional<BackupCopy> copy;
    // A report about a book that is no longer the current one is only told.
    if (damage->path == book.path())
        copy = BookBackups(book.app().backupDir()).newestGoodCopyOf(book.fileName(), book.name());
    if (!copy) {
        Dialogs::engineError(damage->message);
        return false;
    }
    if (!Dialogs::confirmAfterEngineError(parent, damage->message, offerText(*copy)))
        return false;

    const RestoreResult restored = book.restoreFrom(copy->path, Clock::current().date());
    if (!restored.ok) {
        Dialogs::engineError(restored.text());
        return false;
    }
    Dialogs::notice(parent,
                    QStringLiteral("账本 %1 已用 %2 的备份恢复。\n损坏的文件保存为 %3")
                        .arg(book.path(), copy->label(), restored.keptDamaged));
    return book.connection().isOpen();
}

} // namespace BookRecovery
