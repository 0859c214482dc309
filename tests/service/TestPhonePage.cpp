/*
 * Drives the phone page in a real QWebEngineView against a ServiceFixture, acting only through the
 * page's own controls by injected JavaScript, then checks both what the page shows and what the
 * service's queue holds. run() turns the asynchronous runJavaScript into a blocking call with a
 * nested event loop, and the QTRY macros poll through it until the page catches up. Each test
 * builds its own fixture and view, so no state carries from one test to the next.
 */
#include "ServiceFixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

const QString Phone = QStringLiteral("13800138000");

// The nested loop quits on the callback or after 5 seconds; on a timeout the result stays an
// invalid QVariant, so toString gives an empty string and toBool gives false, which the QTRY
// macros simply retry.
QVariant run(QWebEngineView &view, const QString &script)
{
    QVariant result;
    QEventLoop loop;
    view.page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

bool load(QWebEngineView &view, const QUrl &address)
{
    // The spy is created before load() so that a quick loadFinished is not missed; the first
    // argument of the first emission is the success flag, and the wait lasts up to 15 seconds.
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(address);
    return loaded.wait(15000) && loaded.first().first().toBool();
}

// Sets a box's text as typing would leave it, with the events the page listens to.
QString typeInto(const QString &id, const QString &text)
{
    // The text is percent-encoded and decoded again in the page, so quotes, backslashes and line
    // breaks cannot end the script string; for example ' travels as %27. Focus, input, change and
    // blur run in that order, as they would when a person types.
    return QStringLiteral("(function(){ var box = document.getElementById('%1'); box.focus(); box.value = %2;"
                          " box.dispatchEvent(new Event('input', {bubbles: true}));"
                          " box.dispatchEvent(new Event('change', {bubbles: true})); box.blur(); })()")
        .arg(id, QStringLiteral("decodeURIComponent('%1')").arg(QString::fromLatin1(QUrl::toPercentEncoding(text))));
}

QString clickQuickNote(const QString &note)
{
    // Returns false while no button with exactly this text exists, so the QTRY_VERIFY that calls
    // it keeps retrying until the page has filled in its quick notes.
    return QStringLiteral(
               "(function(){ var b = Array.prototype.find.call(document.querySelectorAll('#quickNotes button'),"
               " function(b){ return b.textContent === '%1'; }); if (!b) return false; b.click(); return true; })()")
        .arg(note);
}

QString statusText(QWebEngineView &view)
{
    return run(view, QStringLiteral("document.getElementById('status').textContent")).toString();
}

} // namespace

class TestPhonePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void savedThroughThePagesOwnControls();
    void refusalShownAndNothingStored();
    void keyRememberedByTheBrowser();
};

void TestPhonePage::initTestCase()
{
    // Set before any view exists, so that local addresses are left out of any proxy named in the
    // environment.
    qputenv("no_proxy", "127.0.0.1,localhost");
}

void TestPhonePage::savedThroughThePagesOwnControls()
{
    ServiceFixture fixture;
    QWebEngineView view;
    // A phone-sized window, so the page is laid out as it would be on a phone.
    view.resize(390, 844);
    view.show();
    QVERIFY(load(view, fixture.phoneAddress()));
    // The quick-note buttons are filled in after the load finishes; waiting for them (up to 10
    // seconds) means the page script is ready before anything is typed.
    QTRY_VERIFY_WITH_TIMEOUT(
        run(view, QStringLiteral("document.querySelectorAll('#quickNotes button').length")).toInt() > 0, 10000);
    QCOMPARE(run(view, QStringLiteral("document.title")).toString(), QStringLiteral("手机记账"));
    // The date and time start at now.
    QVERIFY(run(view, QStringLiteral("document.getElementById('date').value"))
                .toString()
                .startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));

    run(view, typeInto(QStringLiteral("phone"), Phone));
    QVERIFY(run(view, QStringLiteral("document.getElementById('kindIncome').click(); true")).toBool());
    run(view, typeInto(QStringLiteral("amount"), QStringLiteral("88.8")));
    QTRY_VERIFY(run(view, clickQuickNote(QStringLiteral("工资"))).toBool());
    QCOMPARE(run(view, QStringLiteral("document.getElementById('note').value")).toString(), QStringLiteral("工资"));
    // Markup and quotes typed by hand are kept as text.
    const QString note = QStringLiteral("<b>奖金</b> & \"红包\" <img src=x onerror=alert(1)>");
    run(view, typeInto(QStringLiteral("note"), note));
    // The page's date box takes a "T" between date and time; the stored entry below has a space,
    // so the page rewrites the value before sending it.
    run(view, typeInto(QStringLiteral("date"), QStringLiteral("2024-05-06T08:30")));
    run(view, QStringLiteral("document.getElementById('save').click()"));

    QTRY_COMPARE_WITH_TIMEOUT(statusText(view), QStringLiteral("已保存"), 10000);
    const QList<QueuedEntry> stored = fixture.service->queue().entriesOf(Phone);
    QCOMPARE(stored.size(), 1);
    // The note reaches the queue exactly as typed, markup included, and the kind is the one the
    // income button chose.
    QVERIFY(stored[0].entry
            == (PhoneEntry{Phone, QStringLiteral("收入"), QStringLiteral("88.8"), note,
                           QStringLiteral("2024-05-06 08:30")}));

    // The page lists the phone's waiting entry, escaped, and the form is ready for the next one.
    QTRY_COMPARE(run(view, QStringLiteral("document.querySelectorAll('#entries li').length")).toInt(), 1);
    QCOMPARE(run(view, QStringLiteral("document.querySelector('#entries .note').textContent")).toString(), note);
    // No b or img element inside the list shows that the note was inserted as text, not parsed as
    // HTML.
    QCOMPARE(run(view, QStringLiteral("document.querySelectorAll('#entries b, #entries img').length")).toInt(), 0);
    // An empty amount box means the form was cleared for the next entry after saving.
    QCOMPARE(run(view, QStringLiteral("document.getElementById('amount').value")).toString(), QString());

    // Deleted from the page, it is gone from the service.
    run(view,
        QStringLiteral("window.confirm = function(){ return true; };"
                       " document.querySelector('#entries button').click()"));
    // The confirm stub above answers yes, so the delete runs without a dialog; the queue is then
    // polled until the entry is gone.
    QTRY_VERIFY_WITH_TIMEOUT(fixture.service->queue().entriesOf(Phone).isEmpty(), 10000);
    QTRY_COMPARE(run(view, QStringLiteral("document.querySelectorAll('#entries li').length")).toInt(), 0);
}

void TestPhonePage::refusalShownAndNothingStored()
{
    ServiceFixture fixture;
    QWebEngineView view;
    QVERIFY(load(view, fixture.phoneAddress()));
    run(view, typeInto(QStringLiteral("phone"), Phone));
    run(view, typeInto(QStringLiteral("amount"), QStringLiteral("12元")));
    run(view, QStringLiteral("document.getElementById('save').click()"));
    // The refusal text from the service's check appears in the status line; it matches the "amount
    // text" row of TestPhoneEntryCheck.
    QTRY_COMPARE_WITH_TIMEOUT(statusText(view), QStringLiteral("金额必须是数字，最多两位小数"), 10000);
    QCOMPARE(run(view, QStringLiteral("document.getElementById('status').className")).toString(),
             QStringLiteral("error"));
    // The refused value stays in the box so it can be corrected.
    QCOMPARE(run(view, QStringLiteral("document.getElementById('amount').value")).toString(), QStringLiteral("12元"));
    // The queue must not even list the phone number, so a refused entry leaves nothing behind.
    QVERIFY(fixture.service->queue().phones().isEmpty());
}

void TestPhonePage::keyRememberedByTheBrowser()
{
    ServiceFixture fixture;
    QWebEngineView view;
    // The first load carries the key in the address, which lets the page remember it.
    QVERIFY(load(view, fixture.phoneAddress()));
    // Opened again without the key in the address (a bookmark), the page still works.
    QVERIFY(load(view, fixture.address()));
    run(view, typeInto(QStringLiteral("phone"), Phone));
    run(view, typeInto(QStringLiteral("amount"), QStringLiteral("6")));
    run(view, QStringLiteral("document.getElementById('save').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(statusText(view), QStringLiteral("已保存"), 10000);
    QCOMPARE(fixture.service->queue().entriesOf(Phone).size(), 1);
}

int main(int argc, char *argv[])
{
    // Qt WebEngine needs shared OpenGL contexts, and the attribute only takes effect if set before
    // the QApplication is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A full QApplication is used rather than QTEST_GUILESS_MAIN because the views are widgets.
    QApplication application(argc, argv);
    TestPhonePage test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestPhonePage.moc"
