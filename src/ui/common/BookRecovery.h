#pragma once

class BookDatabase;
class QWidget;

// What the user is offered when the current book file turns out to be damaged.
namespace BookRecovery {

// Deals with the report that the current book is damaged, if one is waiting
// (BookDatabase::takeDamage). When the backup directory holds a good copy of the book, the user
// is told which file is damaged and asked whether to restore the newest good copy, named by its
// date; on yes the damaged file is put aside under a name of its own, the copy takes its place
// and the book is opened again. Without a good copy the report is shown as it is; on no nothing
// changes. True when the book was restored and its header read.
bool settle(QWidget *parent, BookDatabase &book);

} // namespace BookRecovery
