#pragma once

#include <QString>

// How one run of the updater ended.
struct UpdateResult
{
    enum class Status {
        Installed, // the new version replaced the program and was started
        InstalledNotStarted, // replaced, but the new version could not be started
        NothingToInstall, // the hand-off names no download or no program
        DownloadFailed,
        DigestMismatch, // the download is not the announced file (or none was announced)
        ProgramStillRunning, // the program did not end in time; nothing was installed
        SavedElsewhere, // the program's folder cannot be written; the checked download was kept
        NotSaved, // neither installed nor kept
    };

    Status status = Status::NothingToInstall;
    QString detail; // the system's wording of the failure, for the message
    QString savedCopy; // where the download was kept (SavedElsewhere)

    bool installed() const { return status == Status::Installed || status == Status::InstalledNotStarted; }
    // What to tell the user; empty when the new version was installed and started.
    QString userMessage() const;
};
