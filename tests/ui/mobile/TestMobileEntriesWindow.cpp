/*
 * Tests the mobile entries window against a local fake of the mobile entry service. It covers the
 * layout and the remembered panel, the checks on the phone number made before any request, the
 * download that fills the list, the delete that asks the service and then lists again, and the
 * import that writes the checked rows into the book. MobileFixture supplies a temporary home, a
 * book, scripted dialogs, a clock fixed at ImportTime and the service address; each test opens its
 * windows through the fixture and reads them through MobileControls. Every dialog a test expects
 * has its answer queued before the action that shows it, and checks after a click wait with QTRY
 * until the download button is enabled again.
 */
#include "MobileFixture.h"
#include "app/AmountRange.h"
#include "app/Settings.h"
#include "ui/mobile/MobileEntryModel.h"

#include <QAction>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QToolBar>

namespace {

// Imported entries take their hour and minute, 21:07, from this time, as the stored rows show.
const QDateTime ImportTime(QDate(2012, 5, 12), QTime(21, 7, 45));

using Column = MobileEntryModel::Column;

QStringList toolBarItems(const QToolBar *bar)
{
    QStringList items;
    for (const QAction *action : bar->actions())
        items.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return items;
}

// The stored entries, oldest first, one text per row.
QStringList storedEntries(TestBook &book)
{
    QStringList rows;
    // Ordering by 我的编号 returns the rows in insert order, and the cells are joined with "|" to
    // match the expected strings.
    SqlStatement statement = book.book().connection().prepare(QStringLiteral(
        "select 我的日期, 我的收入, 我的支出, 我的备注, 我的操作员, 我的日, 我的月, 我的年, 我的时间 from home_sz "
        "order by 我的编号"));
    while (statement.next()) {
        QStringList cells;
        for (int column = 0; column < statement.columnCount(); ++column)
            cells.append(statement.value(column).toString());
        rows.append(cells.join(u'|'));
    }
    return rows;
}

} // namespace

class TestMobileEntriesWindow : public QObject
{
    Q_OBJECT
private slots:
    void layoutAndRememberedPanel();
    void phoneBoxOffersElevenCharacterNumbers();
    void phoneIsCheckedBeforeAnyRequest_data();
    void phoneIsCheckedBeforeAnyRequest();
    void downloadRemembersThePhoneOnce();
    void downloadListsEntriesWhileTheWindowStaysUsable();
    void pagesOfTheService_data();
    void pagesOfTheService();
    void nothingDownloadedKeepsTheList_data();
    void nothingDownloadedKeepsTheList();
    void headerClickTogglesAllChecks();
    void deleteAsksThenShowsWhatTheServiceHolds();
    void deleteWithoutAServiceNumberDoesNothing();
    void importWritesCheckedRows();
    void importWithNothingCheckedWritesNothing();
    void importKeepsOutsideTextAsData();
    void importIsAllOrNothing();
    void amountsOutOfRangeOrOfNoFormAreRefused();
    void closingDuringADownloadDoesNotWaitForTheReply();
};

void TestMobileEntriesWindow::layoutAndRememberedPanel()
{
    MobileFixture fixture(ImportTime);
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);
    QCOMPARE(window.windowTitle(), QStringLiteral("手机记账"));
    QCOMPARE(window.size(), QSize(613, 339));
    QVERIFY(!window.parentWidget());
    QCOMPARE(toolBarItems(ui.toolBar), QStringList({"|", "如何使用手机记账", "|", "下载网络数据", "|", "退出", "|"}));
    QVERIFY(!ui.importButton->isEnabled());
    QVERIFY(!ui.deleteButton->isEnabled());
    QVERIFY(ui.downloadButton->isEnabled());

    const QHeaderView *header = ui.list->horizontalHeader();
    QStringList titles;
    QList<int> widths;
    for (int column = 0; column < MobileEntryModel::ColumnCount; ++column) {
        titles.append(ui.model()->headerData(column, Qt::Horizontal).toString());
        // A hidden column counts as width 0, which is how the ID and phone columns show as hidden.
        widths.append(header->isSectionHidden(column) ? 0 : header->sectionSize(column));
    }
    QCOMPARE(titles, QStringList({"编号", "日期", "类型", "金额", "说明", "ID", "phone"}));
    QCOMPARE(widths, QList<int>({40, 80, 50, 60, 158, 0, 0}));

    // The download panel by default; each toolbar button switches and remembers the panel.
    const Settings settings = fixture.book.app().settings();
    QVERIFY(ui.downloadPanel->isVisible());
    QVERIFY(!ui.instructionsPanel->isVisible());
    ui.action(QStringLiteral("instructionsAction"))->trigger();
    QVERIFY(ui.instructionsPanel->isVisible());
    QVERIFY(!ui.downloadPanel->isVisible());
    // The setting 手机记账窗口位置 holds 真 while the instructions panel is chosen and 假 for the download
    // panel.
    QCOMPARE(settings.read(QStringLiteral("手机记账窗口位置")), QStringLiteral("真"));
    const QString steps = ui.steps->text();
    // The instructions name the address that the fixture set for the service, so the text follows
    // the fake server's URL.
    QVERIFY2(steps.startsWith(QStringLiteral("（1）手机登陆 ") + fixture.service.url().toDisplayString()
                              + QStringLiteral(" ，即可随时随地记帐\n\n（2）")),
             qPrintable(steps));

    // The next window opens on the panel shown last.
    MobileEntriesWindow &next = fixture.open();
    const MobileControls nextUi(&next);
    // open() has replaced the first window, so the panel shown here can come only from the stored
    // setting.
    QVERIFY(nextUi.instructionsPanel->isVisible());
    nextUi.action(QStringLiteral("downloadPanelAction"))->trigger();
    QVERIFY(nextUi.downloadPanel->isVisible());
    QCOMPARE(settings.read(QStringLiteral("手机记账窗口位置")), QStringLiteral("假"));

    nextUi.action(QStringLiteral("exitAction"))->trigger();
    // The exit action hides the window.
    QVERIFY(!next.isVisible());
}

void TestMobileEntriesWindow::phoneBoxOffersElevenCharacterNumbers()
{
    MobileFixture fixture(ImportTime);
    MobileEntriesWindow &empty = fixture.open();
    const MobileControls emptyUi(&empty);
    // With no stored phones, the box is empty.
    QCOMPARE(emptyUi.phoneBox->count(), 0);
    QCOMPARE(emptyUi.phoneBox->currentText(), QString());

    fixture.addPhone(QStringLiteral("13900139000"), QStringLiteral("爸爸"));
    // The ten- and twelve-digit numbers must not be offered.
    fixture.addPhone(QStringLiteral("1380013800"), QStringLiteral("未知")); // ten digits
    fixture.addPhone(QStringLiteral("138001380001"), QStringLiteral("未知")); // twelve
    fixture.addPhone(MobileFixture::Phone, QStringLiteral("妈妈"));
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);
    QStringList offered;
    for (int i = 0; i < ui.phoneBox->count(); ++i)
        offered.append(ui.phoneBox->itemText(i));
    QCOMPARE(offered, QStringList({"13900139000", "13800138000"}));
    // The first stored number comes first and is the current text.
    QCOMPARE(ui.phoneBox->currentText(), QStringLiteral("13900139000"));
}

void TestMobileEntriesWindow::phoneIsCheckedBeforeAnyRequest_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("boxAfter");

    const QString lengthMessage = QStringLiteral("手机号码长度必须为11位,请检查后重新输入!");
    // Blanks are removed before the length check, and the box then shows the number without them.
    QTest::newRow("blanks between groups") << "138 0013 8000"
                                           << ""
                                           << "13800138000";
    // The full-width blank is removed too, as is the trailing ASCII blank.
    QTest::newRow("full-width blanks") << "138　0013　8000 "
                                       << ""
                                       << "13800138000";
    // Only the length is checked, not whether the characters are digits.
    QTest::newRow("eleven letters are sent as they are") << "abcdefghijk"
                                                         << ""
                                                         << "abcdefghijk";
    QTest::newRow("ten digits") << "1380013800" << lengthMessage << "1380013800";
    // Blanks alone strip to nothing, yet they get the length message rather than the one for an
    // empty box, and the box is cleared.
    QTest::newRow("only blanks") << "   " << lengthMessage << "";
    QTest::newRow("empty") << ""
                           << "请输入完整"
                           << "";
    // Lengths are counted in bytes of the GBK text: full-width digits count two each.
    QTest::newRow("full-width digits") << "１３８００１３８０００" << lengthMessage << "１３８００１３８０００";
}

void TestMobileEntriesWindow::phoneIsCheckedBeforeAnyRequest()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, boxAfter);
    MobileFixture fixture(ImportTime);
    fixture.service.listPage(QStringLiteral("two-entries.html"));
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);

    // Only the refused inputs show a dialog, so an OK is queued only for them.
    if (!message.isEmpty())
        fixture.dialogs.answerOk();
    fixture.download(typed);

    QCOMPARE(ui.phoneBox->currentText(), boxAfter);
    if (message.isEmpty()) {
        QCOMPARE(fixture.dialogs.shown().size(), 0);
        QCOMPARE(fixture.service.listRequests().size(), 1);
        // The request sends the number with its blanks removed, as myphone.
        QCOMPARE(fixture.service.listRequests().first().queryItems().queryItemValue(QStringLiteral("myphone")),
                 boxAfter);
        // An accepted number is stored once.
        QCOMPARE(fixture.phoneRows(boxAfter), 1);
    } else {
        QCOMPARE(fixture.dialogs.shown().size(), 1);
        QCOMPARE(fixture.dialogs.last().text, message);
        QCOMPARE(fixture.dialogs.last().title, QStringLiteral("提示"));
        QCOMPARE(fixture.dialogs.last().icon, Dialogs::Icon::Information);
        // A refused number sends no request and stores no phone.
        QVERIFY(fixture.service.requests().isEmpty());
        QCOMPARE(fixture.book.scalar(QStringLiteral("select count(*) from home_phones")).toInt(), 0);
    }
}

void TestMobileEntriesWindow::downloadRemembersThePhoneOnce()
{
    MobileFixture fixture(ImportTime);
    fixture.service.listPage(QStringLiteral("count0-blocks.html"));
    fixture.open();
    // Every download finds nothing on the service and says so.
    for (int i = 0; i < 3; ++i)
        fixture.dialogs.answerOk();
    fixture.download();
    fixture.download();
    QCOMPARE(fixture.service.listRequests().size(), 2);
    // Two downloads leave one row, named 未知.
    QCOMPARE(fixture.phoneRows(MobileFixture::Phone), 1);
    QCOMPARE(
        fixture.book.scalar(QStringLiteral("select myname from home_phones where myphone=?"), {MobileFixture::Phone})
            .toString(),
        QStringLiteral("未知"));

    // A phone the book names keeps its name.
    fixture.addPhone(QStringLiteral("13900139000"), QStringLiteral("爸爸"));
    // A number that is already stored is not added again, and its name is kept.
    fixture.download(QStringLiteral("13900139000"));
    QCOMPARE(fixture.phoneRows(QStringLiteral("13900139000")), 1);
    QCOMPARE(
        fixture.book.scalar(QStringLiteral("select myname from home_phones where myphone='13900139000'")).toString(),
        QStringLiteral("爸爸"));
}

void TestMobileEntriesWindow::downloadListsEntriesWhileTheWindowStaysUsable()
{
    MobileFixture fixture(ImportTime);
    fixture.service.listPage(QStringLiteral("two-entries.html"));
    // Holding the reply for 300 ms leaves time to check the window while it waits.
    fixture.service.delay(QStringLiteral("/slist.asp"), 300);
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);

    ui.phoneBox->setEditText(MobileFixture::Phone);
    ui.downloadButton->click();
    // The request is out and the window answers meanwhile, with no second download or import.
    QVERIFY(ui.isAsking());
    QVERIFY(!ui.importButton->isEnabled());
    // Switching panels still works during the wait, and switching back neither restarts nor ends
    // the download.
    QTest::qWait(50);
    ui.action(QStringLiteral("instructionsAction"))->trigger();
    QVERIFY(ui.instructionsPanel->isVisible());
    ui.action(QStringLiteral("downloadPanelAction"))->trigger();
    QVERIFY(ui.isAsking());

    QTRY_VERIFY(!ui.isAsking());
    QCOMPARE(ui.rowCount(), 2);
    // Each row reads: number, date as sent, type, amount, description, service ID, phone; the two
    // rows keep their different date forms.
    QCOMPARE(ui.rowTexts(0), QStringList({"1", "2012/05/06 08:10:00", "支出", "12.5", "早饭", "1021", "13800138000"}));
    QCOMPARE(ui.rowTexts(1), QStringList({"2", "2012-05-10", "收入", "5000", "工资", "1022", "13800138000"}));
    // Downloaded rows arrive unchecked.
    QVERIFY(!ui.isChecked(0));
    QVERIFY(!ui.isChecked(1));
    QVERIFY(ui.downloadButton->isEnabled());
    QVERIFY(ui.importButton->isEnabled());
    QCOMPARE(fixture.dialogs.shown().size(), 0);

    // "删除选中" follows the selection.
    QVERIFY(!ui.deleteButton->isEnabled());
    ui.list->selectRow(1);
    QVERIFY(ui.deleteButton->isEnabled());
    ui.list->clearSelection();
    QVERIFY(!ui.deleteButton->isEnabled());
}

void TestMobileEntriesWindow::pagesOfTheService_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QList<QStringList>>("rows");

    // Markers in capitals are still found, and a value over two lines keeps its CR LF.
    QTest::newRow("markers in capitals, a value over two lines")
        << "capitals.html"
        << QList<QStringList>{{"1", "2012/05/07 18:00:00", "支出", "8", "买菜\r\n和水果", "2001", "13800138000"}};
    // The rows follow the blocks on the page, not the count the page states.
    QTest::newRow("count 3 with two blocks lists two")
        << "count3-two-blocks.html"
        << QList<QStringList>{{"1", "2012/05/06 08:10:00", "支出", "12.5", "早饭", "1021", "13800138000"},
                              {"2", "2012-05-10", "收入", "5000", "工资", "1022", "13800138000"}};
    QTest::newRow("invalid UTF-8 becomes replacement marks")
        << "invalid-utf8.html" << QList<QStringList>{{"1", "2012/05/08", "支出", "3", "??早??", "3001", "13800138000"}};
}

void TestMobileEntriesWindow::pagesOfTheService()
{
    QFETCH(QString, page);
    QFETCH(QList<QStringList>, rows);
    MobileFixture fixture(ImportTime);
    fixture.service.listPage(page);
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);
    fixture.download();

    QCOMPARE(ui.rowCount(), rows.size());
    for (int row = 0; row < rows.size(); ++row)
        QCOMPARE(ui.rowTexts(row), rows.at(row));
    QCOMPARE(fixture.dialogs.shown().size(), 0);
}

void TestMobileEntriesWindow::nothingDownloadedKeepsTheList_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("said"); // the message's start; "%1" stands for the service's address
    QTest::addColumn<Dialogs::Icon>("icon");
    const QString noEntries = QStringLiteral("未下载到与手机号 13800138000 相关的数据");
    QTest::newRow("count 0 with blocks") << "count0" << "无记录" << noEntries << Dialogs::Icon::Information;
    QTest::newRow("error page") << "404" << "无记录" << noEntries << Dialogs::Icon::Information;
    QTest::newRow("no service") << "stopped" << "下载失败"
                                << QStringLiteral("无法连接手机记账服务 %1：连接被拒绝，那里没有服务在运行，或者端口不对。")
                                << Dialogs::Icon::Warning;
    QTest::newRow("endless reply") << "huge" << "下载失败"
                                   << QStringLiteral("手机记账服务 %1 的回答无法使用：回答超过 16 MB，没有读取。")
                                   << Dialogs::Icon::Warning;
}

void TestMobileEntriesWindow::nothingDownloadedKeepsTheList()
{
    QFETCH(QString, answer);
    QFETCH(QString, title);
    QFETCH(QString, said);
    QFETCH(Dialogs::Icon, icon);
    MobileFixture fixture(ImportTime);
    const QString address = fixture.service.url().toString(); // a stopped server forgets its port
    fixture.service.listPage(QStringLiteral("two-entries.html"));
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);
    // A first good download fills two rows, so the checks below show that a failed download keeps
    // them.
    fixture.download();
    QCOMPARE(ui.rowCount(), 2);

    if (answer == QStringLiteral("count0"))
        fixture.service.listPage(QStringLiteral("count0-blocks.html"));
    else if (answer == QStringLiteral("404"))
        fixture.service.serve(QStringLiteral("/slist.asp"), "<html>Not Found</html>", 404);
    else if (answer == QStringLiteral("stopped"))
        fixture.service.stop();
    else
        fixture.service.serveHuge(QStringLiteral("/slist.asp"), 17 * 1024 * 1024, false);
    fixture.dialogs.answerOk();
    fixture.download();

    // A service that answered with nothing is told apart from one that could not be asked.
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    QCOMPARE(fixture.dialogs.last().title, title);
    // Only messages that contain %1 get the address filled in.
    const QString expected = said.contains(QStringLiteral("%1")) ? said.arg(address) : said;
    QVERIFY2(fixture.dialogs.last().text.startsWith(expected), qPrintable(fixture.dialogs.last().text));
    QCOMPARE(fixture.dialogs.last().icon, icon);
    QCOMPARE(ui.rowCount(), 2);
    QVERIFY(ui.downloadButton->isEnabled());
    // Even with the two old rows still listed, import stays disabled after a download that brought
    // nothing.
    QVERIFY(!ui.importButton->isEnabled());
}

void TestMobileEntriesWindow::headerClickTogglesAllChecks()
{
    MobileFixture fixture(ImportTime);
    fixture.service.listPage(QStringLiteral("two-entries.html"));
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);
    fixture.download();

    // A click on the date title with the first row unchecked checks every row; a second click
    // unchecks them all.
    ui.clickHeader();
    QVERIFY(ui.isChecked(0) && ui.isChecked(1));
    ui.clickHeader();
    QVERIFY(!ui.isChecked(0) && !ui.isChecked(1));

    // Only the first row decides: with it unchecked, every row becomes checked.
    ui.setChecked(1, true);
    ui.clickHeader();
    QVERIFY(ui.isChecked(0) && ui.isChecked(1));
    // With row 0 checked and row 1 not, the click unchecks every row.
    ui.setChecked(1, false);
    ui.clickHeader();
    QVERIFY(!ui.isChecked(0) && !ui.isChecked(1));
}

void TestMobileEntriesWindow::deleteAsksThenShowsWhatTheServiceHolds()
{
    MobileFixture fixture(ImportTime);
    fixture.service.listPage(QStringLiteral("two-entries.html"));
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);
    fixture.download();
    ui.list->selectRow(0);

    // Answering No sends nothing to the service.
    fixture.dialogs.answerNo();
    ui.deleteButton->click();
    // The question names the number in the table's number column, not the service ID.
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("是否删除这条记录? 表格上的编号为1"));
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("询问"));
    QCOMPARE(fixture.dialogs.last().icon, Dialogs::Icon::Information);
    QCOMPARE(fixture.dialogs.last().buttons, Dialogs::Buttons::YesNo);
    QVERIFY(!ui.isAsking());
    QVERIFY(fixture.service.deleteRequests().isEmpty());

    // The service no longer lists the deleted entry.
    fixture.service.listPage(QStringLiteral("one-entry.html"));
    fixture.dialogs.answerYes();
    ui.deleteButton->click();
    // Yes sends the delete at once, and the buttons stay disabled until the service answers.
    QVERIFY(ui.isAsking());
    QVERIFY(!ui.deleteButton->isEnabled());
    // After the delete the list is downloaded again, so the list requests go from 1 to 2.
    QTRY_COMPARE(fixture.service.listRequests().size(), 2);
    QTRY_VERIFY(!ui.isAsking());
    const QList<RecordedRequest> deletes = fixture.service.deleteRequests();
    QCOMPARE(deletes.size(), 1);
    // The delete carries row 0's service ID 1021 and the phone.
    QCOMPARE(deletes.first().query, QByteArray("id=1021&myphone=13800138000"));
    QCOMPARE(ui.rowCount(), 1);
    QCOMPARE(ui.text(0, Column::ServiceId), QStringLiteral("1022"));
    // The rows that remain are numbered again from 1.
    QCOMPARE(ui.text(0, Column::Number), QStringLiteral("1"));

    // With nothing left on the service the list stays empty and says so.
    fixture.service.listPage(QStringLiteral("count0-blocks.html"));
    ui.list->selectRow(0);
    fixture.dialogs.answerYes();
    // Yes answers the delete, and OK answers the 无记录 message after the new listing.
    fixture.dialogs.answerOk();
    ui.deleteButton->click();
    QTRY_COMPARE(fixture.service.listRequests().size(), 3);
    QTRY_VERIFY(!ui.isAsking());
    QCOMPARE(fixture.service.deleteRequests().last().query, QByteArray("id=1022&myphone=13800138000"));
    QCOMPARE(ui.rowCount(), 0);
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("无记录"));
    QVERIFY(!ui.importButton->isEnabled());
    QCOMPARE(fixture.dialogs.unexpected(), 0);
}

void TestMobileEntriesWindow::deleteWithoutAServiceNumberDoesNothing()
{
    MobileFixture fixture(ImportTime);
    fixture.service.listPage(QStringLiteral("odd-fields.html"));
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);
    fixture.download();
    // An entry whose number is not above 0 cannot be deleted on the service.
    QVERIFY(ui.model()->setData(ui.model()->index(0, Column::ServiceId), QStringLiteral("0")));
    ui.list->selectRow(0);
    ui.deleteButton->click();
    // Not even the question is shown.
    QCOMPARE(fixture.dialogs.shown().size(), 0);
    QVERIFY(!ui.isAsking());
    QVERIFY(fixture.service.deleteRequests().isEmpty());
}

void TestMobileEntriesWindow::importWritesCheckedRows()
{
    MobileFixture fixture(ImportTime);
    // This twelve-digit number contains Phone, yet the entries must be credited to 妈妈, the exact
    // match.
    fixture.addPhone(QStringLiteral("113800138000"), QStringLiteral("别人"));
    fixture.addPhone(MobileFixture::Phone, QStringLiteral("妈妈"));
    // One entry is stored first, so the imported rows land at positions 1 and 2.
    fixture.book.add(EntryKind::Expense, 1, ImportTime.addDays(-1), QStringLiteral("早饭"));
    const int namesBefore = fixture.book.scalar(QStringLiteral("select count(*) from home_names")).toInt();
    // This page states a count of 3 but lists two rows.
    fixture.service.listPage(QStringLiteral("count3-two-blocks.html"));
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);
    QSignalSpy imported(&window, &MobileEntriesWindow::entriesImported);
    fixture.download();
    ui.setChecked(0, true);
    ui.setChecked(1, true);

    ui.importButton->click();

    QCOMPARE(imported.size(), 1);
    // The import emits entriesImported once and closes the window.
    QVERIFY(!window.isVisible());
    QCOMPARE(fixture.dialogs.shown().size(), 0);
    const QStringList stored = storedEntries(fixture.book);
    QCOMPARE(stored.size(), 3);
    // The day of the entry with the minute of the import; the person from the book's phones.
    QCOMPARE(stored.at(1),
             QStringLiteral("2012/05/06 21:07|0|12.5|早饭|妈妈|2012/05/06|2012/05|2012|2012-05-06 00:00:00"));
    QCOMPARE(stored.at(2),
             QStringLiteral("2012/05/10 21:07|5000|0|工资|妈妈|2012/05/10|2012/05|2012|2012-05-10 00:00:00"));
    // Imported entries were not typed here: no usage counter moves.
    QCOMPARE(fixture.book.scalar(QStringLiteral("select count(*) from home_names")).toInt(), namesBefore);
    QCOMPARE(
        fixture.book.scalar(QStringLiteral("select 支出事件点击数 from home_cyzc where 常用支出事件='早饭'")).toInt(),
        0);

    // Importing the same rows again writes them again: the service still holds them.
    MobileEntriesWindow &again = fixture.open();
    const MobileControls againUi(&again);
    fixture.download();
    // Only row 1 is checked, so the book goes from 3 to 4 entries.
    againUi.setChecked(1, true);
    againUi.importButton->click();
    QCOMPARE(storedEntries(fixture.book).size(), 4);
}

void TestMobileEntriesWindow::importWithNothingCheckedWritesNothing()
{
    MobileFixture fixture(ImportTime);
    fixture.service.listPage(QStringLiteral("two-entries.html"));
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);
    QSignalSpy imported(&window, &MobileEntriesWindow::entriesImported);
    fixture.download();

    // The OK answers the 未勾选任何数据 message.
    fixture.dialogs.answerOk();
    ui.importButton->click();

    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("未勾选任何数据"));
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("提示"));
    QCOMPARE(fixture.dialogs.last().icon, Dialogs::Icon::Information);
    // The window stays open and nothing is emitted.
    QVERIFY(window.isVisible());
    QCOMPARE(imported.size(), 0);
    QVERIFY(storedEntries(fixture.book).isEmpty());
}

void TestMobileEntriesWindow::importKeepsOutsideTextAsData()
{
    MobileFixture fixture(ImportTime);
    fixture.service.listPage(QStringLiteral("odd-fields.html"));
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);
    fixture.download();
    QCOMPARE(ui.text(0, Column::Description), QStringLiteral("<b>粗</b> & 'x' / y\"; drop table home_sz;--"));
    // The header click checks every row.
    ui.clickHeader();

    ui.importButton->click();

    // Shown and stored exactly as received; amounts are read in the forms people write them, a
    // date that is no date is 1 January 100; "收入" only as it stands is income. The phone is
    // new: "未知".
    QCOMPARE(storedEntries(fixture.book),
             QStringList({QStringLiteral("100/01/01 21:07|1280|0|<b>粗</b> & 'x' / y\"; drop table home_sz;--|未知|"
                                         "100/01/01|100/01|100|0100-01-01 00:00:00"),
                          QStringLiteral("2012/05/09 21:07|0|-7.25||未知|2012/05/09|2012/05|2012|2012-05-09 00:00:00"),
                          QStringLiteral("100/01/01 21:07|0|1000|a/b|未知|100/01/01|100/01|100|0100-01-01 00:00:00")}));
}

void TestMobileEntriesWindow::importIsAllOrNothing()
{
    MobileFixture fixture(ImportTime);
    // The book refuses the second row, as a full disk or a damaged book would.
    QVERIFY(fixture.book.book().connection().execute(
        QStringLiteral("create trigger refuse before insert on home_sz when new.我的备注='工资' "
                       "begin select raise(abort, 'refused'); end")));
    fixture.service.listPage(QStringLiteral("two-entries.html"));
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);
    QSignalSpy imported(&window, &MobileEntriesWindow::entriesImported);
    fixture.download();
    ui.clickHeader();

    fixture.dialogs.answerOk();
    ui.importButton->click();

    // The first row is not kept either.
    QVERIFY(storedEntries(fixture.book).isEmpty());
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    // The title is the application's, and the text carries the engine's message.
    QCOMPARE(fixture.dialogs.last().title, LedgerApp::Title);
    QVERIFY2(fixture.dialogs.last().text.contains(QStringLiteral("refused")), qPrintable(fixture.dialogs.last().text));
    QVERIFY(window.isVisible());
    QCOMPARE(imported.size(), 0);
    // No transaction is left open, so the next import can begin its own.
    QVERIFY(!fixture.book.book().connection().inTransaction());

    // Once the book takes rows again, the same click stores them all.
    QVERIFY(fixture.book.book().connection().execute(QStringLiteral("drop trigger refuse")));
    QTest::qWait(1); // the engine message of one action is shown once; this is the next action
    ui.importButton->click();
    // Both rows are stored, not only the second.
    QCOMPARE(storedEntries(fixture.book).size(), 2);
    QCOMPARE(imported.size(), 1);
}

void TestMobileEntriesWindow::amountsOutOfRangeOrOfNoFormAreRefused()
{
    MobileFixture fixture(ImportTime);
    fixture.service.listPage(QStringLiteral("out-of-range.html"));
    MobileEntriesWindow &window = fixture.open();
    const MobileControls ui(&window);
    QSignalSpy imported(&window, &MobileEntriesWindow::entriesImported);
    fixture.download();
    // Every row is checked.
    ui.clickHeader();

    // The first row that cannot be stored is named with its amount; nothing is stored, never a 0
    // or the number at the start of the text.
    const QStringList refusals = {AmountRange::refusal(QStringLiteral("1e309")),
                                  AmountRange::refusal(QStringLiteral("-2000000000000")),
                                  QStringLiteral("金额“12abc”无法识别")};
    // Each pass refuses row `row`, then unchecks it so that the next import reaches the next bad
    // row; after rows 1 to 3, only row 0 is left to be stored.
    for (int row = 1; row <= refusals.size(); ++row) {
        fixture.dialogs.answerOk();
        ui.importButton->click();
        QCOMPARE(fixture.dialogs.last().title, QStringLiteral("提示"));
        QVERIFY2(fixture.dialogs.last().text.contains(refusals.at(row - 1)), qPrintable(fixture.dialogs.last().text));
        QVERIFY(storedEntries(fixture.book).isEmpty());
        QVERIFY(window.isVisible());
        QCOMPARE(imported.size(), 0);
        ui.setChecked(row, false);
    }

    ui.importButton->click();
    QCOMPARE(imported.size(), 1);
    QCOMPARE(storedEntries(fixture.book).size(), 1);
}

void TestMobileEntriesWindow::closingDuringADownloadDoesNotWaitForTheReply()
{
    MobileFixture fixture(ImportTime);
    // The service takes the request and never replies.
    fixture.service.neverAnswer(QStringLiteral("/slist.asp"));
    // WA_DeleteOnClose makes the close delete the window, and the QPointer shows when it is gone.
    auto *window = new MobileEntriesWindow(fixture.book.app(), fixture.book.book());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QPointer<MobileEntriesWindow> guard(window);
    const MobileControls ui(window);
    ui.phoneBox->setEditText(MobileFixture::Phone);
    ui.downloadButton->click();
    // Waiting until the request has arrived makes the close happen in the middle of the download.
    QTRY_COMPARE(fixture.service.listRequests().size(), 1);
    QVERIFY(ui.isAsking());

    // The reply would take the client's whole time-out (30 s); closing gives the request up and
    // waits for its thread, so that nothing outlives the window and no answer comes after it.
    QElapsedTimer closing;
    closing.start();
    window->close();
    // Running the deferred delete now keeps the destructor inside the timed span.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
    // The close must take well under the 30 s time-out.
    QVERIFY2(closing.elapsed() < 10000, qPrintable(QString::number(closing.elapsed())));
    // A short wait afterwards shows that no late answer brings up a dialog.
    QTest::qWait(50);
    QCOMPARE(fixture.dialogs.shown().size(), 0);
}

QTEST_MAIN(TestMobileEntriesWindow)
#include "TestMobileEntriesWindow.moc"
