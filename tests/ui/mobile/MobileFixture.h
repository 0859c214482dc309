#pragma once

#include "FakeMobileService.h"
#include "FixedClock.h"
#include "MobileControls.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"
#include "app/LedgerApp.h"
#include "ui/mobile/MobileEntriesWindow.h"

#include <QTest>

#include <memory>

// A mobile entries window on an empty book, in a temporary home with a fixed clock, scripted
// dialogs and a fake service.
class MobileFixture
{
public:
    static inline const QString Phone = QStringLiteral("13800138000");

    explicit MobileFixture(const QDateTime &now) : clock(now) { service.serve(QStringLiteral("/pdel.asp"), "ok"); }

    MobileEntriesWindow &open()
    {
        window = std::make_unique<MobileEntriesWindow>(book.app(), book.book());
        window->show();
        return *window;
    }

    void addPhone(const QString &phone, const QString &name)
    {
        QVERIFY(book.book().connection().execute(
            QStringLiteral("insert into home_phones(myphone, myname) values(?, ?)"), {phone, name}));
    }

    // Types the number and clicks "立即下载"; returns once the service has answered.
    void download(const QString &phone = Phone)
    {
        const MobileControls controls(window.get());
        controls.phoneBox->setEditText(phone);
        controls.downloadButton->click();
        QTRY_VERIFY(!controls.isAsking());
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
