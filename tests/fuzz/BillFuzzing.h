#pragma once

#include "bill/BillPlanner.h"
#include "bill/BillReadResult.h"
#include "bill/BillSummary.h"
#include "bill/NoteRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

// What the bill targets share: where the input is written, and the planning every bill that was
// read goes through before anyone sees it (amounts, times, refunds, fingerprints, the summary).
namespace BillFuzzing {

inline QString inputPath(const QString &suffix)
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return base + QStringLiteral("/kelvor-fuzz-bill-%1.%2").arg(QCoreApplication::applicationPid()).arg(suffix);
}

inline void writeInput(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

inline void planAsTheImportDoes(const BillReadResult &result)
{
    if (!result.isRead())
        return;
    const BillPlan plan = BillPlanner(NoteRules(), nullptr).plan(result.source, result.rows, QStringLiteral("妈妈"));
    BillSummary::of(plan);
}

} // namespace BillFuzzing
