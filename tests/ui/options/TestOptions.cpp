/*
 * Tests the options window, whose check boxes sit on two tabs and are each bound to one setting.
 * Each box is read from the settings file when a window opens and is written back as soon as it
 * changes. The Options table ties each box's object name to its caption, key, tab and default. The
 * tests walk that table, open second windows on the same settings file to see what was stored, and
 * check that turning off backup at exit greys the once-per-day box. Stored values are the texts 真
 * and 假, and the last test shows only 真 reads as checked.
 */
#include "NamedChild.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "app/LedgerApp.h"
#include "app/Settings.h"
#include "ui/options/OptionsWindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QFile>
#include <QTabWidget>
#include <QTest>

#include <ranges>

namespace {

// One box of the window: the caption it shows, the setting key it writes, the tab index it sits
// on, and whether it is checked when the setting is absent.
struct Option
{
    const char *box; // the check box's object name
    QString text;
    QString key;
    int page;
    bool byDefault;
};

// All six boxes. The first test checks that the window holds exactly this many check boxes, so an
// added box needs a row here. Keys match the captions except for keepEditorOpenBox.
const Option Options[] = {
    {"hideToTrayBox", QStringLiteral("最小化时隐藏到托盘图标"), QStringLiteral("最小化时隐藏到托盘图标"), 0, false},
    {"keepEditorOpenBox", QStringLiteral("添加记录后点确定不关闭窗口"), QStringLiteral("添加记录后不关闭"), 0, false},
    {"deleteWithoutAskingBox", QStringLiteral("删除记录时不询问"), QStringLiteral("删除记录时不询问"), 0, false},
    {"backupAtExitBox", QStringLiteral("每次关闭软件时自动备份数据库"), QStringLiteral("每次关闭软件时自动备份数据库"),
     1, true},
    {"backupOncePerDayBox", QStringLiteral("每天只备份一次"), QStringLiteral("每天只备份一次"), 1, true},
    {"pruneOldBackupsBox", QStringLiteral("自动删除七天前备份"), QStringLiteral("自动删除七天前备份"), 1, true},
};

QCheckBox *checkBox(const OptionsWindow &window, const char *name)
{
    return namedChild<QCheckBox>(&window, QLatin1String(name));
}

// Points the settings file into the temporary home, so each test starts with no stored settings.
LedgerApp appIn(const TempHome &home)
{
    LedgerApp app;
    app.title = LedgerApp::Title;
    app.settingsFile = home.settingsFile();
    return app;
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    void freshInstallationShowsDefaultsAndWritesNothing();
    void everyClickIsWrittenAtOnce();
    void automaticBackupOffGreysOutOncePerDay();
    void onlyTheOnTextChecksABox();
    void toggledThroughAccessibilityIsWritten();
};

void TestOptions::freshInstallationShowsDefaultsAndWritesNothing()
{
    TempHome home;
    ScriptedDialogs dialogs;
    LedgerApp app = appIn(home);
    QWidget mainWindow;
    // Given the main window as parent, yet the checks below expect it to be its own non-modal
    // top-level window.
    OptionsWindow window(app, &mainWindow);
    QCOMPARE(window.windowTitle(), QStringLiteral("软件选项"));
    QVERIFY(window.isWindow());
    QVERIFY(!window.isModal());
    const QTabWidget *tabs = namedChild<QTabWidget>(&window, QStringLiteral("optionsTabs"));
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("基本选项"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("备份选项"));
    // Counts every check box in the window, so a box missing from the table fails here.
    QCOMPARE(window.findChildren<QCheckBox *>().size(), int(std::size(Options)));
    for (const Option &option : Options) {
        QCheckBox *box = checkBox(window, option.box);
        QVERIFY2(box, option.box);
        QCOMPARE(box->text(), option.text);
        QVERIFY(tabs->widget(option.page)->isAncestorOf(box));
        QCOMPARE(box->isChecked(), option.byDefault);
        QVERIFY(box->isEnabled());
    }
    // Opening with defaults must not create the settings file.
    QVERIFY(!QFile::exists(home.settingsFile()));
    QVERIFY(dialogs.shown().isEmpty());
}

void TestOptions::everyClickIsWrittenAtOnce()
{
    TempHome home;
    LedgerApp app = appIn(home);
    const Settings settings = app.settings();
    OptionsWindow window(app);
    // From the last box up, so that "每天只备份一次" is clicked while automatic backup is on.
    for (const Option &option : std::views::reverse(Options)) {
        QCheckBox *box = checkBox(window, option.box);
        // Three clicks per box: to the opposite of its default, back to the default, then to the
        // opposite again. The stored text is checked after the first two. For example, a box that
        // is off by default reads 真 and then 假.
        box->click();
        QCOMPARE(settings.read(option.key), option.byDefault ? QStringLiteral("假") : QStringLiteral("真"));
        box->click();
        QCOMPARE(settings.read(option.key), option.byDefault ? QStringLiteral("真") : QStringLiteral("假"));
        box->click();
    }
    // A window opened later shows what was written.
    OptionsWindow again(app);
    // After three clicks, every box is stored as the opposite of its default.
    for (const Option &option : Options)
        QCOMPARE(checkBox(again, option.box)->isChecked(), !option.byDefault);
}

void TestOptions::automaticBackupOffGreysOutOncePerDay()
{
    TempHome home;
    LedgerApp app = appIn(home);
    OptionsWindow window(app);
    QCheckBox *backup = checkBox(window, "backupAtExitBox");
    QCheckBox *oncePerDay = checkBox(window, "backupOncePerDayBox");
    // Turning backup at exit off greys the once-per-day box but keeps it checked. The absent
    // fallback shows that nothing was written for its key.
    backup->click();
    QVERIFY(!oncePerDay->isEnabled());
    QVERIFY(oncePerDay->isChecked());
    QCOMPARE(app.settings().read(QStringLiteral("每天只备份一次"), QStringLiteral("absent")), QStringLiteral("absent"));
    backup->click();
    QVERIFY(oncePerDay->isEnabled());
    QVERIFY(oncePerDay->isChecked());

    // Opened with automatic backup off, the box starts greyed.
    backup->click();
    // Backup at exit was clicked off once more just above, so this window reads it as off.
    OptionsWindow again(app);
    QVERIFY(!checkBox(again, "backupOncePerDayBox")->isEnabled());
}

void TestOptions::onlyTheOnTextChecksABox()
{
    TempHome home;
    LedgerApp app = appIn(home);
    const Settings settings = app.settings();
    // 1 and true are not the on text, so of these three only the box stored as 真 starts checked.
    settings.write(QStringLiteral("自动删除七天前备份"), QStringLiteral("1"));
    settings.write(QStringLiteral("最小化时隐藏到托盘图标"), QStringLiteral("true"));
    settings.write(QStringLiteral("删除记录时不询问"), QStringLiteral("真"));
    OptionsWindow window(app);
    QVERIFY(!checkBox(window, "pruneOldBackupsBox")->isChecked());
    QVERIFY(!checkBox(window, "hideToTrayBox")->isChecked());
    QVERIFY(checkBox(window, "deleteWithoutAskingBox")->isChecked());
}

void TestOptions::toggledThroughAccessibilityIsWritten()
{
    TempHome home;
    LedgerApp app = appIn(home);
    OptionsWindow window(app);
    // A screen reader toggles the box without a click.
    QCheckBox *box = checkBox(window, "deleteWithoutAskingBox");
    // The accessibility toggle action changes the box without calling click(), and the setting is
    // still expected to be written as 真.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(box->isChecked());
    QCOMPARE(app.settings().read(QStringLiteral("删除记录时不询问")), QStringLiteral("真"));
}

QTEST_MAIN(TestOptions)
#include "TestOptions.moc"
