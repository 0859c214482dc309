#pragma once

#include <QString>
#include <QStringList>

// The nine tables every book has, and the indexes the lists and statistics need.
namespace BookSchema {

// Statements that create the nine tables. Text columns carry their length limits as checks, so
// that the engine refuses an over-long value.
QStringList tableStatements();

// Statements that create the indexes when they are missing; run at every opening.
QStringList indexStatements();

// Statements that create, when they are missing, the tables books gained after the nine: where
// imported bill rows came from, and the rules that give them their notes. Run at every opening.
QStringList addedTableStatements();

QStringList tableNames();

inline const QString DefaultBookName = QStringLiteral("家庭主要帐目");

} // namespace BookSchema
