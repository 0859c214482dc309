/*
 * Runs one update: turn the address text into a URL, fetch it, require HTTP 200 and a matching
 * SHA-256, wait for the old program's process to end, then replace the program and restart it.
 * Each early stop returns an UpdateResult built by ended. Only after the digest check and the wait
 * does install touch the program file, and only a failed replace leads to keepDownload.
 */
#include "Updater.h"

#include "net/DownloadDigest.h"
#include "net/WebAddress.h"
#include "net/WebClient.h"
#include "platform/ProcessWatch.h"
#include "app/Shell.h"
#include "updater/ProgramInstall.h"

#include <QFileInfo>

namespace {

UpdateResult ended(UpdateResult::Status status, const QString &detail = QString())
{
    UpdateResult result;
    result.status = status;
    result.detail = detail;
    return result;
}

} // namespace

Updater::Updater() : Updater(Options())
{ }

Updater::Updater(const Options &options) : m_options(options)
{ }

UpdateResult Updater::run(const UpdateHandOff &handOff) const
{
    const QUrl address = webAddressFromText(handOff.downloadUrl);
    // An address that is empty after parsing, or no program file, means there is nothing to do,
    // and no request is made.
    if (address.isEmpty() || handOff.programFile.isEmpty())
        return ended(UpdateResult::Status::NothingToInstall);

    WebClient client(m_options.download);
    const WebReply reply = client.get(address);
    if (!reply.ok())
        return ended(UpdateResult::Status::DownloadFailed, reply.errorText);
    // A reply that arrived with another status, such as 404, is reported with the detail "HTTP
    // 404".
    if (reply.httpStatus != 200)
        return ended(UpdateResult::Status::DownloadFailed, QStringLiteral("HTTP %1").arg(reply.httpStatus));
    if (!DownloadDigest::matches(reply.body, handOff.sha256))
        return ended(UpdateResult::Status::DigestMismatch);

    if (!ProcessWatch::waitForEnd(handOff.pid, m_options.programEnd))
        return ended(UpdateResult::Status::ProgramStillRunning);
    return install(handOff, reply.body);
}

UpdateResult Updater::install(const UpdateHandOff &handOff, const QByteArray &bytes) const
{
    QString error;
    if (!ProgramInstall::replace(handOff.programFile, bytes, &error))
        return keepDownload(handOff, bytes, error);
    if (!Shell::instance().startProgram(handOff.programFile, {}))
        return ended(UpdateResult::Status::InstalledNotStarted, handOff.programFile);
    return ended(UpdateResult::Status::Installed);
}

UpdateResult Updater::keepDownload(const UpdateHandOff &handOff, const QByteArray &bytes, const QString &reason) const
{
    // Named by the program and the version's digest: a second attempt finds the same file and
    // no other file of the folder is ever replaced.
    const QString name = QFileInfo(handOff.programFile).fileName() + u'-' + DownloadDigest::of(bytes).left(12);
    QString error;
    const QString kept = ProgramInstall::keepInDownloads(name, bytes, &error);
    if (kept.isEmpty())
        return ended(UpdateResult::Status::NotSaved, reason + u'\n' + error);
    // Opens the folder that holds the kept copy; its result is not checked, so the outcome is
    // SavedElsewhere either way.
    Shell::instance().openFile(QFileInfo(kept).absolutePath());
    UpdateResult result = ended(UpdateResult::Status::SavedElsewhere, reason);
    result.savedCopy = kept;
    return result;
}
