#pragma once

#include <functional>

// The steps at which writing an encrypted book can be interrupted, in order. The tests of crash
// safety end a program at each of them and check that the book opens in its old or its new
// state; the program itself never watches them.
namespace BookWriteSteps {

enum class Step {
    CopyWritten, // a new copy of the book is written beside it, not yet synced
    CopySynced, // ... and on the disk
    CopyRenamed, // ... and in the book's place
    FolderSynced, // ... and the rename on the disk
    RecordWritten, // a record is appended to the log, not yet synced
    RecordSynced, // ... and on the disk
};

void reached(Step step);
// Called at every step while set (tests only).
void setObserver(std::function<void(Step)> observer);

} // namespace BookWriteSteps
