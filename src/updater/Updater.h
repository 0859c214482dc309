#pragma once

#include "net/WebClientOptions.h"
#include "updater/UpdateHandOff.h"
#include "updater/UpdateResult.h"

#include <chrono>

// The updater's work: download the new version, check it against the announced SHA-256, wait
// until the program has ended, put the new version in place of the program and start it.
// Nothing unchecked is ever installed; when the program's folder cannot be written the checked
// download is kept in the user's download folder and that folder is opened.
class Updater
{
public:
    struct Options
    {
        WebClientOptions download = {std::chrono::minutes(10), 512LL * 1024 * 1024, 10};
        std::chrono::milliseconds programEnd = std::chrono::minutes(5);
    };

    Updater();
    explicit Updater(const Options &options);

    // Blocks until done; needs a QCoreApplication.
    UpdateResult run(const UpdateHandOff &handOff) const;

private:
    UpdateResult install(const UpdateHandOff &handOff, const QByteArray &bytes) const;
    UpdateResult keepDownload(const UpdateHandOff &handOff, const QByteArray &bytes, const QString &reason) const;

    Options m_options;
};
