/*
 * Walks the manual breadth-first from index.html in a QWebEngineView: each page is loaded, a
 * script run in it lists its title, language, links, pictures and element ids, and every linked
 * .html file is queued, a page already visited being skipped when it comes off the queue. An
 * interceptor on the view's profile logs every address requested during the walk. Problems are
 * gathered into one list instead of stopping at the first. After the walk, link fragments are
 * matched against the ids found, the manual's .html and .png files against the pages visited and
 * pictures shown, and the log against the manual folder.
 */
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

// The manual as the build folder holds it for the program, walked in the browser engine the
// program shows it with: every page is reached from the first one by its links, every link and
// every picture leads to a file of the manual, and nothing is fetched from anywhere else.
class TestUserManual : public QObject
{
    Q_OBJECT
private slots:
    void everyPageIsReachedAndWhole();
};

namespace {

const QString ManualDir = QStringLiteral(KELVOR_MANUAL_DIR);

// Every address the engine asks for while it shows the manual.
class RequestLog : public QWebEngineUrlRequestInterceptor
{
public:
    // Only records the address and never blocks, so every request still goes ahead and the log
    // sees all that the pages ask for.
    void interceptRequest(QWebEngineUrlRequestInfo &info) override { requests.append(info.requestUrl()); }
    QList<QUrl> requests;
};

// What one page holds, read by the page's own script after it has loaded.
const QString Inventory = QStringLiteral(R"((function() {
    return {
        title: document.title,
        lang: document.documentElement.lang,
        links: Array.from(document.querySelectorAll('a[href]')).map(a => a.href),
        pictures: Array.from(document.images).map(i => ({src: i.src, shown: i.complete && i.naturalWidth > 0})),
        ids: Array.from(document.querySelectorAll('[id]')).map(e => e.id)
    };
})())");

QVariantMap inventoryOf(QWebEngineView &view, const QUrl &page, QString *problem)
{
    // The spy is connected before load is called so the finish signal cannot be missed; its first
    // argument is loadFinished's success flag.
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(page);
    if (!loaded.wait(15000) || !loaded.first().first().toBool()) {
        *problem = QStringLiteral("does not load");
        return {};
    }
    QVariantMap result;
    bool answered = false;
    QEventLoop loop;
    // The script's answer arrives later through the callback, so a local event loop waits for it;
    // the ten-second timer ends the wait if no answer comes, and answered tells that case apart
    // from a real empty result.
    view.page()->runJavaScript(Inventory, [&](const QVariant &value) {
        result = value.toMap();
        answered = true;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!answered)
        *problem = QStringLiteral("does not answer its script");
    return result;
}

QString relativePath(const QUrl &url)
{
    // For a file under the manual folder this gives its path inside it, e.g. ManualDir +
    // "/img/a.png" becomes "img/a.png".
    return QDir(ManualDir).relativeFilePath(url.toLocalFile());
}

bool insideManual(const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    // cleanPath folds any ".." before the prefix test, and the trailing slash keeps a sibling
    // folder such as ManualDir + "2" from passing; the target must also exist as a file.
    const QString path = QDir::cleanPath(url.toLocalFile());
    return path.startsWith(QDir::cleanPath(ManualDir) + u'/') && QFileInfo(path).isFile();
}

QSet<QString> filesOfManual(const QString &pattern)
{
    QSet<QString> files;
    QDirIterator it(ManualDir, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(ManualDir).relativeFilePath(it.next()));
    return files;
}

} // namespace

void TestUserManual::everyPageIsReachedAndWhole()
{
    QVERIFY2(QFileInfo(ManualDir + QStringLiteral("/index.html")).isFile(), qPrintable(ManualDir));
    RequestLog log;
    QWebEngineView view;
    // The interceptor is removed again before the end, since log is a local that dies with this
    // function.
    view.page()->profile()->setUrlRequestInterceptor(&log);
    view.resize(900, 700);
    view.show();

    QStringList problems;
    QSet<QString> visited;
    QSet<QString> picturesShown;
    QMap<QString, QStringList> fragmentsWanted; // page -> ids that links point at
    QMap<QString, QStringList> idsOf;
    QStringList queue{QStringLiteral("index.html")};
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        if (visited.contains(page))
            continue;
        visited.insert(page);
        QString problem;
        const QVariantMap inventory = inventoryOf(view, QUrl::fromLocalFile(ManualDir + u'/' + page), &problem);
        // A page that fails to load has its links left unfollowed, so pages reached only through
        // it are reported as unreachable too.
        if (!problem.isEmpty()) {
            problems.append(page + u' ' + problem);
            continue;
        }
        if (!inventory.value(QStringLiteral("title")).toString().contains(QStringLiteral("使用手册")))
            problems.append(page + QStringLiteral(" has no title naming the manual"));
        if (inventory.value(QStringLiteral("lang")).toString() != QStringLiteral("zh-CN"))
            problems.append(page + QStringLiteral(" is not marked as Chinese"));
        idsOf[page] = inventory.value(QStringLiteral("ids")).toStringList();

        // The contents page counts as leading to itself; any other page needs a link whose target,
        // fragment dropped, is index.html.
        bool leadsToContents = page == QStringLiteral("index.html");
        for (const QString &link : inventory.value(QStringLiteral("links")).toStringList()) {
            const QUrl url(link);
            if (!insideManual(url)) {
                problems.append(page + QStringLiteral(" links to ") + link);
                continue;
            }
            // Dropping the fragment makes "a.html#x" and "a.html" the same page for the queue.
            const QString target = relativePath(url.adjusted(QUrl::RemoveFragment));
            leadsToContents = leadsToContents || target == QStringLiteral("index.html");
            if (target.endsWith(QStringLiteral(".html")))
                queue.append(target);
            if (url.hasFragment())
                fragmentsWanted[target].append(url.fragment() + QStringLiteral(" (from ") + page + u')');
        }
        if (!leadsToContents)
            problems.append(page + QStringLiteral(" has no way back to the contents"));

        for (const QVariant &picture : inventory.value(QStringLiteral("pictures")).toList()) {
            const QVariantMap map = picture.toMap();
            const QUrl url(map.value(QStringLiteral("src")).toString());
            // shown is true only when the image finished loading with a nonzero width, so a file
            // that exists but does not decode still counts as not shown.
            if (!insideManual(url) || !map.value(QStringLiteral("shown")).toBool())
                problems.append(page + QStringLiteral(" does not show the picture ") + url.toString());
            else
                picturesShown.insert(relativePath(url));
        }
    }

    for (auto it = fragmentsWanted.cbegin(); it != fragmentsWanted.cend(); ++it) {
        for (const QString &wanted : it.value()) {
            // idsOf has entries only for pages that loaded, and value gives an empty list for any
            // other, so a fragment aimed at such a page is reported as missing.
            if (!idsOf.value(it.key()).contains(wanted.section(u' ', 0, 0)))
                problems.append(it.key() + QStringLiteral(" has no place #") + wanted);
        }
    }
    for (const QString &page : filesOfManual(QStringLiteral("*.html")) - visited)
        problems.append(page + QStringLiteral(" cannot be reached from the first page"));
    for (const QString &picture : filesOfManual(QStringLiteral("*.png")) - picturesShown)
        problems.append(picture + QStringLiteral(" is shown on no page"));
    for (const QUrl &request : std::as_const(log.requests)) {
        if (!insideManual(request))
            problems.append(QStringLiteral("fetched from outside the manual: ") + request.toString());
    }

    view.page()->profile()->setUrlRequestInterceptor(nullptr);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // Without this, a first page that links nowhere could leave problems empty when the manual
    // folder held only index.html.
    QVERIFY(visited.size() > 1);
}

QTEST_MAIN(TestUserManual)
#include "TestUserManual.moc"
