#include "ImportBillOption.h"

#include "bill/BillImportCommand.h"
#include "cli/CommandRun.h"
#include "store/BookDatabase.h"

namespace ImportBillOption {

int run(CommandRun &run)
{
    BillImportCommand command(run.out(), run.err());
    // A bill that cannot be read is said before anyone is asked for the book's password.
    if (!command.read(run.value(Name)))
        return CommandRun::Failure;
    BookDatabase *book = run.openBook();
    if (!book)
        return CommandRun::Failure;
    return command.importInto(*book, run.isSet(DryRun));
}

} // namespace ImportBillOption
