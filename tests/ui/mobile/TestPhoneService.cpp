/*
 * Qt Test cases for PhoneServiceHost, which runs a HouseholdService on loopback that phones post
 * entries to over HTTP. A MobileEntriesWindow offers a start action for that service only when it
 * is given a host. The tests cover the service window's address, QR code and phone list, and
 * downloading then importing a posted entry. They also check that the on/off state and the port
 * are kept in settings across host instances, and that a taken port is skipped. The rest check
 * which endpoint the host reports from the options, the environment or its own running service.
 * initTestCase sets the environment once, and cleanup closes every top-level window after each
 * test.
 */
#include "FixedClock.h"
#include "MobileControls.h"
#include "ScopedVariable.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"
#include "service/HouseholdService.h"
#include "store/UsageCounters.h"
#include "ui/mobile/MobileEntriesWindow.h"
#include "ui/mobile/MobileEntryModel.h"
#include "ui/mobile/PhoneServiceHost.h"
#include "ui/mobile/PhoneServiceWindow.h"
#include "ui/options/OptionsWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <httplib.h>

namespace {

// The number postEntry sends and that is typed into the phone box to download.
const QString Phone = QStringLiteral("13800138000");

// Returns the first visible service window, or null when none is shown.
PhoneServiceWindow *openServiceWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<PhoneServiceWindow *>(window); found && found->isVisible())
            return found;
    }
    return nullptr;
}

QAction *phoneServiceAction(const MobileEntriesWindow &window)
{
    // Looked up without failing: a window without the household service has none.
    return window.findChild<QAction *>(QStringLiteral("phoneServiceAction"));
}

// What a phone does: one entry through the service's own form handler.
int postEntry(const HouseholdService &service, const std::string &note)
{
    httplib::Client client("127.0.0.1", service.port());
    const auto result = client.Post(("/padd.asp?k=" + service.key().text().toStdString()).c_str(),
                                    httplib::Params{{"myphone", Phone.toStdString()},
                                                    {"kind", "支出"},
                                                    {"amount", "23.5"},
                                                    {"note", note},
                                                    {"date", "2024-05-06 12:10"}});
    return result ? result->status : 0;
}

} // namespace

class TestPhoneService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void scanDownloadAndImport();
    void rememberedForTheNextStart();
    void takenPortMovesOnAndIsRemembered();
    void homeServerFromTheOptions();
    void windowWithoutHostOffersNoService();
};

void TestPhoneService::initTestCase()
{
    // Keeps requests to the loopback service away from any proxy set in the environment.
    qputenv("no_proxy", "127.0.0.1,localhost");
    // The service listens on loopback only here; the program's own search would add LAN addresses.
    qputenv("KELVOR_PHONE_SERVICE_ADDRESSES", "127.0.0.1");
    // Cleared so the endpoint comes from options or the local service; homeServerFromTheOptions
    // sets them only within a scope.
    qunsetenv("KELVOR_SERVICE_URL");
    qunsetenv("KELVOR_SERVICE_KEY");
}

void TestPhoneService::cleanup()
{
    // After each test every top-level window is closed, and pending events are handled before the
    // next test starts.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->close();
    QApplication::processEvents();
}

void TestPhoneService::scanDownloadAndImport()
{
    TempHome home;
    TestBook book(home.dataDir());
    QVERIFY(UsageCounters(book.book()).countEvent(EntryKind::Expense, QStringLiteral("包子")));
    ScriptedDialogs dialogs;
    FixedClock clock(QDateTime(QDate(2024, 5, 7), QTime(20, 15)));
    PhoneServiceHost host(book.app());
    // Deleted when it closes, as after the import below.
    QPointer<MobileEntriesWindow> opened = new MobileEntriesWindow(book.app(), book.book(), &host);
    MobileEntriesWindow &window = *opened;
    window.show();

    QAction *start = phoneServiceAction(window);
    QVERIFY(start);
    QCOMPARE(start->text(), QStringLiteral("手机扫码记账"));
    start->trigger();
    QVERIFY(host.isOn());
    QCOMPARE(book.app().settings().read(Keys::PhoneServiceOn), QStringLiteral("真"));

    PhoneServiceWindow *shown = openServiceWindow();
    QVERIFY(shown);
    QCOMPARE(shown->windowTitle(), QStringLiteral("手机扫码记账"));
    HouseholdService &service = *host.service();
    const QString address = QStringLiteral("http://127.0.0.1:%1/?k=%2").arg(service.port()).arg(service.key().text());
    QCOMPARE(namedChild<QLabel>(shown, QStringLiteral("phoneAddress"))->text(), address);
    QVERIFY(!namedChild<QLabel>(shown, QStringLiteral("qrCode"))->pixmap().isNull());
    const QString listening = namedChild<QLabel>(shown, QStringLiteral("listeningAddresses"))->text();
    QVERIFY2(listening.contains(QStringLiteral("127.0.0.1:%1").arg(service.port())), qPrintable(listening));

    // The phone saves an entry; the window lists the phone.
    QCOMPARE(postEntry(service, "午饭"), 200);
    // One refresh period plus two seconds, since the phone list is reloaded on that period.
    QTRY_COMPARE_WITH_TIMEOUT(namedChild<QTreeView>(shown, QStringLiteral("knownPhones"))->model()->rowCount(), 1,
                              PhoneServiceWindow::RefreshMs + 2000);
    QCOMPARE(namedChild<QTreeView>(shown, QStringLiteral("knownPhones"))->model()->index(0, 0).data().toString(),
             Phone);

    // "立即下载" finds it on this computer's service without any address set.
    const MobileControls ui(&window);
    ui.action(QStringLiteral("downloadPanelAction"))->trigger();
    ui.phoneBox->setEditText(Phone);
    ui.downloadButton->click();
    // Waits until the download request has finished before counting rows.
    QTRY_VERIFY(!ui.isAsking());
    QCOMPARE(ui.rowCount(), 1);
    QCOMPARE(ui.text(0, MobileEntryModel::Description), QStringLiteral("午饭"));
    QCOMPARE(ui.text(0, MobileEntryModel::Date), QStringLiteral("2024/05/06 12:10:00"));
    // The list request brought the book's notes along for the phone page.
    QCOMPARE(service.queue().quickNotes(QStringLiteral("支出")), QStringList{QStringLiteral("包子")});

    // Turned off from its window: nothing listens, and the choice is remembered.
    const quint16 port = service.port();
    namedChild<QPushButton>(shown, QStringLiteral("turnOffButton"))->click();
    QVERIFY(!host.isOn());
    QCOMPARE(book.app().settings().read(Keys::PhoneServiceOn), QStringLiteral("假"));
    httplib::Client client("127.0.0.1", port);
    // Two seconds; Get returns an empty result when nothing accepts the connection.
    client.set_connection_timeout(2);
    QVERIFY(!client.Get("/"));
    QTRY_VERIFY(!openServiceWindow());

    // The downloaded entry goes into the book.
    ui.setChecked(0, true);
    ui.importButton->click();
    // opened turns null once the window deletes itself after the import.
    QTRY_VERIFY(!opened);
    QCOMPARE(
        book.scalar(QStringLiteral("select count(*) from home_sz where 我的备注='午饭' and 我的支出=23.5")).toInt(), 1);
}

void TestPhoneService::rememberedForTheNextStart()
{
    TempHome home;
    TestBook book(home.dataDir());
    QString key;
    quint16 port = 0;
    {
        PhoneServiceHost first(book.app());
        first.startIfRemembered();
        // Nothing is remembered yet, so it stays off.
        QVERIFY(!first.isOn());
        QString error;
        QVERIFY2(first.turnOn(&error), qPrintable(error));
        key = first.service()->key().text();
        port = first.service()->port();
    }
    // The program starts again: the service comes back with the same address and key.
    PhoneServiceHost again(book.app());
    again.startIfRemembered();
    QVERIFY(again.isOn());
    QCOMPARE(again.service()->port(), port);
    QCOMPARE(again.service()->key().text(), key);
    QCOMPARE(again.service()->dataFolder(), home.dataDir() + QStringLiteral("/Mobile"));
    QCOMPARE(again.endpoint().key, key);
    QCOMPARE(again.endpoint().address, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
}

void TestPhoneService::takenPortMovesOnAndIsRemembered()
{
    TempHome home;
    TestBook book(home.dataDir());
    QTcpServer squatter;
    QVERIFY(squatter.listen(QHostAddress::LocalHost));
    // The squatter holds that port while the settings name it as the port to use.
    book.app().settings().write(Keys::PhoneServicePort, QString::number(squatter.serverPort()));

    PhoneServiceHost host(book.app());
    QString error;
    QVERIFY2(host.turnOn(&error), qPrintable(error));
    QVERIFY(host.service()->port() != squatter.serverPort());
    // The port it moved to replaces the taken one in settings.
    QCOMPARE(book.app().settings().read(Keys::PhoneServicePort), QString::number(host.service()->port()));
}

void TestPhoneService::homeServerFromTheOptions()
{
    TempHome home;
    TestBook book(home.dataDir());
    OptionsWindow options(book.app());
    auto *address = namedChild<QLineEdit>(&options, QStringLiteral("serviceAddressField"));
    auto *key = namedChild<QLineEdit>(&options, QStringLiteral("serviceKeyField"));
    QVERIFY(address && key);
    // The key is shown masked except while being edited.
    QCOMPARE(key->echoMode(), QLineEdit::PasswordEchoOnEdit);
    address->setText(QStringLiteral(" 192.168.1.10:8765 "));
    key->setText(QStringLiteral("0123456789abcdef0123456789abcdef"));

    PhoneServiceHost host(book.app());
    QCOMPARE(host.endpoint().address, QUrl(QStringLiteral("http://192.168.1.10:8765")));
    QCOMPARE(host.endpoint().key, QStringLiteral("0123456789abcdef0123456789abcdef"));
    {
        // The variables still have the last word.
        ScopedVariable url("KELVOR_SERVICE_URL", "http://127.0.0.1:9/");
        ScopedVariable overridden("KELVOR_SERVICE_KEY", "fromtheenvironment");
        QCOMPARE(host.endpoint().address, QUrl(QStringLiteral("http://127.0.0.1:9/")));
        QCOMPARE(host.endpoint().key, QStringLiteral("fromtheenvironment"));
    }
    // While this computer's own service runs, it is the one asked.
    QString error;
    QVERIFY2(host.turnOn(&error), qPrintable(error));
    // While on, the endpoint is this computer's own loopback service with its own key.
    QCOMPARE(host.endpoint().address.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(host.endpoint().key, host.service()->key().text());
    host.turnOff();
    // Once off, the endpoint goes back to the address from the options.
    QCOMPARE(host.endpoint().address, QUrl(QStringLiteral("http://192.168.1.10:8765")));
}

void TestPhoneService::windowWithoutHostOffersNoService()
{
    TempHome home;
    TestBook book(home.dataDir());
    // Built without a host, so the window has no phone service action.
    auto *window = new MobileEntriesWindow(book.app(), book.book());
    QVERIFY(!phoneServiceAction(*window));
    window->close();
}

QTEST_MAIN(TestPhoneService)
#include "TestPhoneService.moc"
