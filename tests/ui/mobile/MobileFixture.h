#pragma once

#include "FixedClock.h"
#include "LoopbackHttpServer.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"

#include "app/LedgerApp.h"
#include "ui/mobile/MobileEntriesWindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <memory>

// Points the program's mobile entry service at a server while it lives.
class ServiceAddressOverride
{
public:
    explicit ServiceAddressOverride(const QUrl &address)
        : m_old(qgetenv("KELVOR_SERVICE_URL"))
        , m_wasSet(qEnvironmentVariableIsSet("KELVOR_SERVICE_URL"))
    {
        qputenv("KELVOR_SERVICE_URL", address.toEncoded());
        qputenv("no_proxy", "127.0.0.1,localhost");
    }
    ~ServiceAddressOverride()
    {
        if (m_wasSet)
            qputenv("KELVOR_SERVICE_URL", m_old);
        else
            qunsetenv("KELVOR_SERVICE_URL");
    }
    ServiceAddressOverride(const ServiceAddressOverride &) = delete;
    ServiceAddressOverride &operator=(const ServiceAddressOverride &) = delete;

private:
    QByteArray m_old;
    bool m_wasSet;
};

// The fake mobile entry service: list pages from the files in tests/ui/mobile/data, every
// request recorded.
class FakeMobileService : public LoopbackHttpServer
{
public:
    static QString pageFile(const QString &name) { return QStringLiteral(KELVOR_MOBILE_TEST_DATA "/") + name; }

    // The list page that the next downloads get.
    void listPage(const QString &name) { serveFile(QStringLiteral("/slist.asp"), pageFile(name)); }

    QList<RecordedRequest> listRequests() const { return requestsFor(QStringLiteral("/slist.asp")); }
    QList<RecordedRequest> deleteRequests() const { return requestsFor(QStringLiteral("/pdel.asp")); }
};

// A mobile entries window on an empty book, in a temporary home with a fixed clock, scripted
// dialogs and a fake service.
class MobileFixture
{
public:
    static inline const QString Phone = QStringLiteral("13800138000");

    explicit MobileFixture(const QDateTime &now)
        : clock(now)
    {
        service.serve(QStringLiteral("/pdel.asp"), "ok");
    }

    MobileEntriesWindow &open()
    {
        window = std::make_unique<MobileEntriesWindow>(book.app(), book.book());
        window->show();
        return *window;
    }

    void addPhone(const QString &phone, const QString &name)
    {
        QVERIFY(book.book().connection().execute(QStringLiteral("insert into home_phones(myphone, myname) values(?, ?)"),
                                                 {phone, name}));
    }

    // Types the number and clicks "立即下载"; returns once the service has answered.
    void download(const QString &phone = Phone)
    {
        window->phoneBox()->setEditText(phone);
        window->downloadButton()->click();
        QTRY_VERIFY(!window->isBusy());
    }

    int phoneRows(const QString &phone)
    {
        return book.scalar(QStringLiteral("select count(*) from home_phones where myphone=?"), {phone}).toInt();
    }

    TempHome home;
    FixedClock clock;
    ScriptedDialogs dialogs;
    FakeMobileService service;
    ServiceAddressOverride address{service.url()};
    TestBook book{home.dataDir()};
    std::unique_ptr<MobileEntriesWindow> window;
};
