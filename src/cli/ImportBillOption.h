#pragma once

#include <QString>

class CommandRun;

// "--import-bill FILE [--dry-run]": imports a payment bill into the current book without a
// window (BillImportCommand does the work).
namespace ImportBillOption {

inline const QString Name = QStringLiteral("import-bill");
inline const QString DryRun = QStringLiteral("dry-run");

int run(CommandRun &run);

} // namespace ImportBillOption
