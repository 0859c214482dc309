// The household mobile entry service under load, on loopback only:
//  1. listing 10,000 waiting entries of one phone: the service's answer, and the desktop
//     program's whole download with its parsing (goal for each: 100 ms);
//  2. 50 phones posting at once for 10 s: requests per second, the longest answer, and every
//     acknowledged entry found in the queue afterwards;
//  3. the service program killed with SIGKILL while phones post: every entry it acknowledged is
//     still in its queue when the file is opened again.
// The limit of 60 requests a minute per address is lifted here: every simulated phone comes from
// 127.0.0.1, and what is measured is the service, not the limit.

#include "net/MobileEntryService.h"
#include "net/ServicePage.h"
#include "net/WebGet.h"
#include "service/EntryQueue.h"
#include "service/ExchangePage.h"
#include "service/HouseholdService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Acknowledged
{
    std::string phone;
    std::string note;
    qint64 id;
};

std::string phoneOf(int index)
{
    return "1380000" + std::to_string(1000 + index);
}

// Writes entries straight into the queue file, in one transaction, to prepare a large queue fast.
bool fillQueue(const QString &file, const std::string &phone, int count)
{
    // Opens the queue file that the service created. A failed open returns false before anything
    // is written.
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // All rows go into one transaction, so the 10,000 inserts are committed once. The function's
    // result rests only on whether the COMMIT succeeds.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    // The statement is prepared once and reset for each row. Kind, date and received time are the
    // same on every row; the id is left to the table.
    sqlite3_prepare_v2(db,
                       "INSERT INTO entries(phone, kind, amount, note, date, received)"
                       " VALUES(?, '支出', ?, ?, '2024-05-06 08:30', '2024-05-06 08:30:00')",
                       -1, &insert, nullptr);
    for (int i = 0; i < count; ++i) {
        // Amounts cycle through 500 values: i = 0 gives "1.5", i = 499 gives "500.5" and i = 500
        // gives "1.5" again.
        const std::string amount = std::to_string(i % 500 + 1) + ".5";
        const std::string note = "早饭和公交车票" + std::to_string(i);
        // SQLITE_TRANSIENT makes sqlite3 copy each string, since amount and note end with the loop
        // body.
        sqlite3_bind_text(insert, 1, phone.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, amount.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, note.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

bool benchListing()
{
    QTemporaryDir dir;
    // phoneOf(0) is the listing's phone. The posting benches use phoneOf(1) onwards.
    const std::string phone = phoneOf(0);
    constexpr int Count = 10000;
    {
        // This service is opened and destroyed inside the block, so the queue file is in place for
        // fillQueue before anything writes to it directly.
        HouseholdService prepare(dir.path());
        if (!prepare.open())
            return false;
    }
    if (!fillQueue(QDir(dir.path()).filePath(HouseholdService::QueueFileName), phone, Count))
        return false;

    HouseholdService service(dir.path());
    // Port 0 lets the system choose a free port. service.port() and the addresses below report the
    // chosen one.
    if (!service.open() || !service.listen({QHostAddress(QHostAddress::LocalHost)}, 0))
        return false;
    // The client is built from the service's own address and key, as the desktop program would
    // configure it.
    const MobileEntryService client(
        MobileServiceEndpoint{service.serviceAddress(QHostAddress(QHostAddress::LocalHost)), service.key().text()});
    // An odd count has a true middle: with 11 rounds, the median is element 5 after sorting.
    constexpr int Rounds = 11;

    // The desktop program's whole download, as "立即下载" does it: request, decoding, cutting.
    std::vector<double> downloads;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const MobileFetchResult result = client.fetch(QString::fromStdString(phone));
        downloads.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Every round must bring back all 10,000 entries. A short page fails the whole listing
        // bench instead of producing a figure for fewer rows.
        if (result.page.entries.size() != Count) {
            std::printf("listing: got %lld entries instead of %d\n", qlonglong(result.page.entries.size()), Count);
            return false;
        }
    }

    // The service's answer alone, received whole by a plain client.
    std::vector<double> answers;
    httplib::Client plain("127.0.0.1", service.port());
    // The same list request, written by hand with the key as a query parameter, so that only the
    // service and the transfer are timed.
    const std::string target = "/slist.asp?myphone=" + phone + "&pid=100&k=" + service.key().text().toStdString();
    for (int round = 0; round < Rounds; ++round) {
        const auto started = Clock::now();
        const auto result = plain.Get(target.c_str());
        answers.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        if (!result || result->status != 200)
            return false;
    }

    // Where the time goes: the service's own work, the request, the decoding of the page, the
    // cutting into entries.
    QElapsedTimer step;
    // The step timings below come from one extra download and are only printed; they do not count
    // toward the goal.
    step.start();
    const QByteArray written = ExchangePage::write(service.queue().entriesOf(QString::fromStdString(phone)));
    std::printf("  the service reads the queue and writes the page: %.1f ms (%lld bytes)\n",
                double(step.nsecsElapsed()) / 1e6, qlonglong(written.size()));
    WebClientOptions uncompressed;
    // With compression refused, the byte count printed for the request is the page as sent
    // uncompressed.
    uncompressed.acceptCompressed = false;
    step.restart();
    const WebReply reply = webGet(client.listAddress(QString::fromStdString(phone), 100), uncompressed);
    const double requestMs = double(step.nsecsElapsed()) / 1e6;
    step.restart();
    const QString page = decodeServicePage(reply.body);
    const double decodeMs = double(step.nsecsElapsed()) / 1e6;
    step.restart();
    const ServicePage cut = parseServicePage(page);
    const double cutMs = double(step.nsecsElapsed()) / 1e6;
    std::printf(
        "  one download in steps: request %.1f ms (%lld bytes), decoding %.1f ms, cutting %.1f ms (%lld entries)\n",
        requestMs, qlonglong(reply.body.size()), decodeMs, cutMs, qlonglong(cut.entries.size()));

    std::sort(downloads.begin(), downloads.end());
    std::sort(answers.begin(), answers.end());
    constexpr double Goal = 100.0;
    const double download = downloads[downloads.size() / 2];
    const double answer = answers[answers.size() / 2];
    const auto verdict = [](double ms) { return ms <= Goal ? "met" : "NOT MET"; };
    std::printf("listing %d entries of one phone, %d rounds each      fastest   median  slowest  (goal: %.0f ms)\n",
                Count, Rounds, Goal);
    std::printf("  the service's answer, received whole          %8.1f %8.1f %8.1f  %s\n", answers.front(), answer,
                answers.back(), verdict(answer));
    std::printf("  the desktop's whole download, parsed          %8.1f %8.1f %8.1f  %s\n", downloads.front(), download,
                downloads.back(), verdict(download));
    // Only the two medians are held to the 100 ms goal. The fastest and slowest times are printed
    // for reference.
    return answer <= Goal && download <= Goal;
}

// Phones posting at once until the deadline; the entries the service acknowledged.
std::vector<Acknowledged> postFromPhones(quint16 port, const std::string &key, int phones,
                                         std::chrono::milliseconds duration, std::vector<double> *latencies,
                                         std::atomic<int> *failures)
{
    // Each thread collects into its own vectors and merges under the mutex once at its end, so the
    // lock is taken once per thread and not once per request.
    std::vector<Acknowledged> acknowledged;
    std::mutex mutex;
    // There is one deadline for all threads. A request started just before it finishes after it,
    // so the run lasts slightly longer than the duration given.
    const auto deadline = Clock::now() + duration;
    std::vector<std::thread> threads;
    for (int p = 0; p < phones; ++p) {
        // The thread captures the locals by reference and p by value. The references stay valid
        // because every thread is joined before the function returns.
        threads.emplace_back([&, p] {
            httplib::Client client("127.0.0.1", port);
            client.set_connection_timeout(5);
            client.set_read_timeout(30);
            const std::string phone = phoneOf(p + 1);
            std::vector<Acknowledged> mine;
            std::vector<double> times;
            // Each phone sends its requests one after another, so at most one request per phone is
            // in flight.
            for (int n = 0; Clock::now() < deadline; ++n) {
                // The note is unique per phone and request (for example "p3-17"). missingFrom
                // relies on this to tell entries apart.
                const std::string note = "p" + std::to_string(p) + "-" + std::to_string(n);
                const auto started = Clock::now();
                const auto result = client.Post(("/padd.asp?k=" + key).c_str(),
                                                httplib::Params{{"myphone", phone},
                                                                {"kind", "支出"},
                                                                {"amount", "12.5"},
                                                                {"note", note},
                                                                {"date", "2024-05-06 08:30"}});
                times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                // A request counts as acknowledged only on status 200; the body is read as the
                // entry's id. No answer at all, for example a refused connection after the kill,
                // or any other status, counts as a failure.
                if (result && result->status == 200)
                    mine.push_back({phone, note, std::stoll(result->body)});
                else
                    ++*failures;
            }
            std::lock_guard lock(mutex);
            acknowledged.insert(acknowledged.end(), mine.begin(), mine.end());
            // The kill bench passes a null pointer here and keeps no latencies.
            if (latencies)
                latencies->insert(latencies->end(), times.begin(), times.end());
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    return acknowledged;
}

// Every acknowledged entry is in the queue with its phone and note.
int missingFrom(EntryQueue &queue, const std::vector<Acknowledged> &acknowledged, int phones)
{
    // Maps each stored entry's id to its phone and note, gathered for the phones phoneOf(1) to
    // phoneOf(phones) that the posters used.
    std::map<qint64, std::pair<std::string, std::string>> stored;
    for (int p = 0; p < phones; ++p) {
        for (const QueuedEntry &queued : queue.entriesOf(QString::fromStdString(phoneOf(p + 1))))
            stored[queued.id] = {queued.entry.phone.toStdString(), queued.entry.note.toStdString()};
    }
    int missing = 0;
    for (const Acknowledged &entry : acknowledged) {
        const auto found = stored.find(entry.id);
        // An entry counts as missing if its id is absent or is stored with another phone or note.
        // For example, id 42 acknowledged with "p3-17" but stored with "p4-2" counts.
        if (found == stored.end() || found->second != std::make_pair(entry.phone, entry.note))
            ++missing;
    }
    return missing;
}

bool benchPosting()
{
    QTemporaryDir dir;
    ServiceLimits limits;
    limits.requestsPerMinute = 0;
    HouseholdService service(dir.path(), limits);
    if (!service.open() || !service.listen({QHostAddress(QHostAddress::LocalHost)}, 0))
        return false;
    constexpr int Phones = 50;
    constexpr auto Duration = std::chrono::seconds(10);
    std::vector<double> latencies;
    std::atomic<int> failures = 0;
    const auto started = Clock::now();
    const std::vector<Acknowledged> acknowledged = postFromPhones(service.port(), service.key().text().toStdString(),
                                                                  Phones, Duration, &latencies, &failures);
    // The rate is divided by the measured span, including the overrun past the deadline and the
    // joins, rather than by the nominal 10 s.
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::sort(latencies.begin(), latencies.end());
    const int missing = missingFrom(service.queue(), acknowledged, Phones);
    std::printf("%d phones posting for %.1f s: %zu requests, %.0f requests/s, answers: median %.1f ms, "
                "99%% within %.1f ms, longest %.1f ms; %d not acknowledged; %d acknowledged entries missing\n",
                Phones, seconds, latencies.size(), double(latencies.size()) / seconds, latencies[latencies.size() / 2],
                latencies[latencies.size() * 99 / 100], latencies.back(), failures.load(), missing);
    // Unacknowledged requests are only reported. The bench fails only if an acknowledged entry is
    // missing or nothing was acknowledged at all.
    return missing == 0 && !acknowledged.empty();
}

bool benchKill(const QString &program)
{
    QTemporaryDir dir;
    QProcess service;
    service.start(program,
                  {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"), dir.path(),
                   QStringLiteral("--requests-per-minute"), QStringLiteral("0")});
    QString errors;
    quint16 port = 0;
    static const QRegularExpression listening(QStringLiteral("正在监听 127\\.0\\.0\\.1:(\\d+)"));
    // It waits up to 100 times 100 ms, stopping once the port is known or the process has exited.
    // stderr is accumulated so that a line split across reads still matches.
    for (int i = 0; i < 100 && port == 0 && service.state() != QProcess::NotRunning; ++i) {
        service.waitForReadyRead(100);
        errors += QString::fromUtf8(service.readAllStandardError());
        if (const QRegularExpressionMatch match = listening.match(errors); match.hasMatch())
            port = quint16(match.captured(1).toUInt());
    }
    if (port == 0) {
        std::printf("the service program did not start: %s\n", qPrintable(errors));
        return false;
    }
    // The key is read from the data directory, trimmed of its line ending, and sent by the phones
    // in each request's query.
    QFile keyFile(QDir(dir.path()).filePath(QStringLiteral("household.key")));
    keyFile.open(QIODevice::ReadOnly);
    const std::string key = keyFile.readAll().trimmed().toStdString();

    constexpr int Phones = 20;
    std::atomic<int> failures = 0;
    const qint64 pid = service.processId();
    // The kill comes 1.5 s into 2.5 s of posting, so about a second of requests go to a dead
    // process and fail.
    std::thread killer([pid] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ::kill(pid_t(pid), SIGKILL);
    });
    const std::vector<Acknowledged> acknowledged = postFromPhones(port, key, Phones, std::chrono::milliseconds(2500),
                                                                  nullptr, &failures);
    killer.join();
    service.waitForFinished();

    // A fresh EntryQueue opens the file exactly as the killed process left it.
    EntryQueue queue;
    if (!queue.open(QDir(dir.path()).filePath(HouseholdService::QueueFileName))) {
        std::printf("the queue does not open after the kill: %s\n", qPrintable(queue.errorText()));
        return false;
    }
    const int missing = missingFrom(queue, acknowledged, Phones);
    std::printf("SIGKILL while %d phones post: %zu entries acknowledged before the kill, %d requests unanswered; "
                "%d acknowledged entries missing afterwards\n",
                Phones, acknowledged.size(), failures.load(), missing);
    // The check failures > 0 confirms the kill landed while phones were still posting. Without it,
    // a kill after the last request would prove nothing.
    return missing == 0 && !acknowledged.empty() && failures.load() > 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    qputenv("no_proxy", "127.0.0.1,localhost");
    // The service program's path comes from the first argument, or else from the build-time
    // KELVOR_SERVICE_EXE.
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KELVOR_SERVICE_EXE);
    // All three benches run even if an earlier one fails. The exit code is 0 only when every goal
    // is met.
    const bool listing = benchListing();
    const bool posting = benchPosting();
    const bool killed = benchKill(program);
    std::printf("%s\n", listing && posting && killed ? "all goals met" : "GOALS NOT MET");
    return listing && posting && killed ? 0 : 1;
}
