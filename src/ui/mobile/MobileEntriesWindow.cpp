/*
 * A fixed-size dialog for entries typed on a phone. It has a picture on the left and, on the
 * right, a toolbar that switches between an instructions panel and a download panel. With a
 * PhoneServiceHost it also has an action that opens the QR code window. The download panel sends
 * the typed phone number to the phone entry service through a MobileServiceTask and lists the
 * answer in a MobileEntryModel. From there a listed row can be deleted at the service, or the
 * checked rows imported into the book through MobileImport. m_task is set when a request starts
 * and cleared by its queued answer, and each action first checks isBusy. The panel last shown is
 * kept in the settings, and the window closes when the book changes or after an import.
 */
#include "MobileEntriesWindow.h"

#include "app/Clock.h"
#include "app/LedgerApp.h"
#include "app/TextHelpers.h"
#include "net/ServiceAddresses.h"
#include "platform/GbkCodec.h"
#include "store/BookDatabase.h"
#include "store/MobileImport.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Pictures.h"
#include "ui/mobile/MobileEntryModel.h"
#include "ui/mobile/MobileServiceTask.h"
#include "ui/mobile/PhoneServiceHost.h"
#include "ui/mobile/PhoneServiceWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

namespace {

// The right-hand part of the window, beside the picture.
constexpr int PictureWidth = 140;
// The right column starts 14 pixels past the picture, at x = 154.
constexpr int RightLeft = PictureWidth + 14;
// The right column takes the rest of DesignWidth, leaving an 8-pixel margin on the right.
constexpr int RightWidth = MobileEntriesWindow::DesignWidth - RightLeft - 8;
constexpr int ToolBarHeight = 30;
constexpr int PanelTop = ToolBarHeight + 10;
// Both panels start 40 pixels down, under the toolbar and its rule, and end 6 pixels above the
// bottom.
constexpr int PanelHeight = MobileEntriesWindow::DesignHeight - PanelTop - 6;
constexpr int ManualLinkHeight = 24;
// The chapter of the user manual on entries typed on a phone.
const QString ManualChapter = QStringLiteral("phone.html");

// The phone numbers the service knows are eleven digits long.
constexpr int PhoneLength = 11;

// These are the message titles for a download without rows and for a failed download.
const QString NoRecordTitle = QStringLiteral("无记录");
const QString FailedTitle = QStringLiteral("下载失败");

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString withoutBlanks(QString text)
{
    // Both ordinary spaces and full-width ideographic spaces (U+3000) are removed before the
    // length check.
    return text.remove(u' ').remove(QChar(0x3000));
}

} // namespace

MobileEntriesWindow::MobileEntriesWindow(LedgerApp &app, BookDatabase &book, PhoneServiceHost *host, QWidget *parent)
    : QDialog(parent, Qt::Window), m_app(app), m_book(book), m_host(host)
{
    setObjectName(QStringLiteral("mobileEntriesWindow"));
    setWindowTitle(QStringLiteral("手机记账"));
    setWindowIcon(Pictures::appIcon());
    setFixedSize(DesignWidth, DesignHeight);
    // Every close deletes the window, which runs the destructor and stops any request still out.
    setAttribute(Qt::WA_DeleteOnClose);
    // A change of book closes the window, because its phone list and any import belong to the book
    // it was opened on.
    connect(&book, &BookDatabase::bookChanged, this, &QWidget::close);
    createPicture();
    createToolBar();
    createInstructionsPanel();
    createDownloadPanel();
    // This runs last because it shows a panel and fills the phone box, and both are built just
    // above.
    onCreated();
}

MobileEntriesWindow::~MobileEntriesWindow()
{
    // A request still out is given up: its answer has no window to go to.
    if (m_task)
        m_task->stop();
}

// --- layout -------------------------------------------------------------------------------

void MobileEntriesWindow::createPicture()
{
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("mobilePicture"));
    picture->setPixmap(Pictures::pixmap(QStringLiteral("side-mobile.png")));
    // The picture spans the window height with 10-pixel margins above and below.
    picture->setGeometry(8, 10, PictureWidth, DesignHeight - 20);
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
}

void MobileEntriesWindow::createToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("mobileToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->setGeometry(RightLeft, 4, RightWidth, ToolBarHeight);
    m_toolBar->addSeparator();
    QAction *instructions = m_toolBar->addAction(QStringLiteral("如何使用手机记账"));
    instructions->setObjectName(QStringLiteral("instructionsAction"));
    connect(instructions, &QAction::triggered, this, &MobileEntriesWindow::showInstructions);
    m_toolBar->addSeparator();
    QAction *downloadPanel = m_toolBar->addAction(QStringLiteral("下载网络数据"));
    downloadPanel->setObjectName(QStringLiteral("downloadPanelAction"));
    connect(downloadPanel, &QAction::triggered, this, &MobileEntriesWindow::showDownloadPanel);
    m_toolBar->addSeparator();
    // The QR code action exists only when there is a host.
    if (m_host) {
        QAction *phoneService = m_toolBar->addAction(QStringLiteral("手机扫码记账"));
        phoneService->setObjectName(QStringLiteral("phoneServiceAction"));
        connect(phoneService, &QAction::triggered, this, &MobileEntriesWindow::startPhoneService);
        m_toolBar->addSeparator();
    }
    QAction *exit = m_toolBar->addAction(QStringLiteral("退出"));
    exit->setObjectName(QStringLiteral("exitAction"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    m_toolBar->addSeparator();

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // The rule sits at y = 35, between the toolbar and the panels.
    rule->setGeometry(RightLeft, ToolBarHeight + 5, RightWidth, 2);
}

void MobileEntriesWindow::createInstructionsPanel()
{
    m_instructions = new QWidget(this);
    m_instructions->setObjectName(QStringLiteral("instructionsPanel"));
    m_instructions->setGeometry(RightLeft, PanelTop, RightWidth, PanelHeight);

    QLabel *headline = plainLabel(QStringLiteral(" 手机登陆网页记账 → 打开软件下载数据 → 导入进软件"), m_instructions);
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    headline->setGeometry(0, 12, RightWidth, 24);

    m_steps = plainLabel(QString(), m_instructions);
    // The steps are filled now and again on each state change of the host, because the address a
    // phone opens comes from the host.
    showSteps();
    if (m_host)
        connect(m_host, &PhoneServiceHost::stateChanged, this, &MobileEntriesWindow::showSteps);
    m_steps->setObjectName(QStringLiteral("instructionSteps"));
    m_steps->setWordWrap(true);
    m_steps->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_steps->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The steps leave room below them for the manual link.
    m_steps->setGeometry(8, 50, RightWidth - 16, PanelHeight - 60 - ManualLinkHeight);

    // The chapter of the manual that explains all of it, reachable by keyboard as by mouse.
    auto *manualLink = new QLabel(
        QStringLiteral("<a href=\"%1\">详细的说明请看使用手册中的《手机记账》一章</a>").arg(ManualChapter),
        m_instructions);
    manualLink->setObjectName(QStringLiteral("manualLink"));
    manualLink->setTextFormat(Qt::RichText);
    manualLink->setTextInteractionFlags(Qt::TextBrowserInteraction);
    manualLink->setGeometry(8, PanelHeight - 10 - ManualLinkHeight, RightWidth - 16, ManualLinkHeight);
    // The window does not open the chapter itself. It passes the link's target, ManualChapter, on
    // through manualRequested.
    connect(manualLink, &QLabel::linkActivated, this, &MobileEntriesWindow::manualRequested);
}

void MobileEntriesWindow::createDownloadPanel()
{
    m_downloadPanel = new QWidget(this);
    m_downloadPanel->setObjectName(QStringLiteral("downloadPanel"));
    m_downloadPanel->setGeometry(RightLeft, PanelTop, RightWidth, PanelHeight);

    QLabel *prompt = plainLabel(QStringLiteral("输入记账时填写的手机号"), m_downloadPanel);
    prompt->setGeometry(0, 4, 172, 26);

    m_phoneBox = new QComboBox(m_downloadPanel);
    m_phoneBox->setObjectName(QStringLiteral("phoneBox"));
    m_phoneBox->setEditable(true);
    // Typed numbers are not added to the list. A number is stored in the book at download, and the
    // box is filled from the book.
    m_phoneBox->setInsertPolicy(QComboBox::NoInsert);
    m_phoneBox->setAccessibleName(QStringLiteral("手机号"));
    m_phoneBox->setGeometry(174, 4, 150, 26);
    prompt->setBuddy(m_phoneBox);
    // Pressing Enter in the phone box starts a download, just as the button does.
    connect(m_phoneBox->lineEdit(), &QLineEdit::returnPressed, this, &MobileEntriesWindow::download);

    m_downloadButton = new QPushButton(QStringLiteral("立即下载"), m_downloadPanel);
    m_downloadButton->setObjectName(QStringLiteral("downloadButton"));
    // No panel button becomes the dialog's default, so Enter is not taken by a button.
    m_downloadButton->setAutoDefault(false);
    m_downloadButton->setGeometry(334, 3, 96, 28);
    connect(m_downloadButton, &QPushButton::clicked, this, &MobileEntriesWindow::download);

    m_model = new MobileEntryModel(this);
    m_list = new QTableView(m_downloadPanel);
    m_list->setObjectName(QStringLiteral("mobileEntryList"));
    m_list->setAccessibleName(QStringLiteral("手机记账数据"));
    m_list->setModel(m_model);
    m_list->setGeometry(0, 38, RightWidth, PanelHeight - 38 - 40);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(22);
    m_list->horizontalHeader()->setSectionsClickable(true);
    m_list->horizontalHeader()->setHighlightSections(false);
    const int widths[] = {40, 80, 50, 60, 158};
    // These widths set the first five columns. The service id and phone columns are hidden just
    // after.
    for (int column = 0; column < int(std::size(widths)); ++column)
        m_list->setColumnWidth(column, widths[column]);
    m_list->setColumnHidden(MobileEntryModel::ServiceId, true);
    m_list->setColumnHidden(MobileEntryModel::Phone, true);
    // A click on any header section checks or unchecks every row at once through the model.
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, &MobileEntriesWindow::toggleAllChecks);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MobileEntriesWindow::onSelectionChanged);

    // The bottom row of controls starts 34 pixels above the end of the panel.
    const int bottom = PanelHeight - 34;
    QLabel *hint = plainLabel(QStringLiteral("请选中需要导入的记录"), m_downloadPanel);
    hint->setGeometry(0, bottom + 2, 170, 26);

    m_importButton = new QPushButton(QStringLiteral("将数据导入到软件里"), m_downloadPanel);
    m_importButton->setObjectName(QStringLiteral("importButton"));
    m_importButton->setAutoDefault(false);
    // The import button sits 8 pixels to the left of the 100-pixel delete button, at x =
    // RightWidth - 264.
    m_importButton->setGeometry(RightWidth - 100 - 8 - 156, bottom, 156, 30);
    connect(m_importButton, &QPushButton::clicked, this, &MobileEntriesWindow::importChecked);

    m_deleteButton = new QPushButton(QStringLiteral("删除选中"), m_downloadPanel);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setAutoDefault(false);
    m_deleteButton->setGeometry(RightWidth - 100, bottom, 100, 30);
    connect(m_deleteButton, &QPushButton::clicked, this, &MobileEntriesWindow::deleteSelected);

    updateButtons();
}

void MobileEntriesWindow::showSteps()
{
    // The address a phone opens; the household key stays out of it (the QR code window has it).
    const QString address = (m_host ? m_host->addressForPhones() : service().serviceAddress()).toDisplayString();
    // The address goes into the first step. The second and third steps describe downloading and
    // importing in this window.
    m_steps->setText(QStringLiteral("（1）手机登陆 ") + address + QStringLiteral(" ，即可随时随地记帐")
                     + QStringLiteral("\n\n（2）手机记完帐后，在电脑上打开本软件，点“下载网络数据”")
                     + QStringLiteral("\n\n（3）输入记帐时填写的手机号，即可将手机提交的数据同步到软件里"));
}

// --- panels and phones ---------------------------------------------------------------------

void MobileEntriesWindow::onCreated()
{
    // The stored flag shows the instructions when true and the download panel when false.
    setInstructionsShown(m_app.settings().readFlag(Keys::MobileWindowPanel));
    fillPhoneBox();
}

void MobileEntriesWindow::fillPhoneBox()
{
    m_phoneBox->clear();
    // The phones stored in the book are kept in m_knownPhones as well, for finding the person at
    // import.
    m_knownPhones = PhoneStore(m_book).all();
    for (const KnownPhone &known : std::as_const(m_knownPhones)) {
        // Only numbers 11 GBK bytes long are offered, such as "13812345678". Other stored phones
        // stay in m_knownPhones but not in the box.
        if (GbkCodec::byteLength(known.phone) == PhoneLength)
            m_phoneBox->addItem(known.phone);
    }
    if (m_phoneBox->count() > 0)
        m_phoneBox->setCurrentIndex(0);
}

void MobileEntriesWindow::setInstructionsShown(bool shown)
{
    m_instructions->setVisible(shown);
    // The two panels share one area, and exactly one of them is visible.
    m_downloadPanel->setVisible(!shown);
}

void MobileEntriesWindow::showInstructions()
{
    setInstructionsShown(true);
    // The choice is stored, so the window opens on the same panel next time.
    m_app.settings().writeFlag(Keys::MobileWindowPanel, true);
}

void MobileEntriesWindow::showDownloadPanel()
{
    setInstructionsShown(false);
    m_app.settings().writeFlag(Keys::MobileWindowPanel, false);
}

// --- download and delete -------------------------------------------------------------------

void MobileEntriesWindow::download()
{
    if (isBusy())
        return;
    // This check runs before blanks are removed. A text of only spaces passes it, then fails the
    // length check at 0 bytes.
    if (m_phoneBox->currentText().isEmpty()) {
        Dialogs::notice(this, QStringLiteral("请输入完整"));
        m_phoneBox->setFocus();
        return;
    }
    const QString phone = withoutBlanks(m_phoneBox->currentText());
    // The cleaned number is shown back in the box before it is checked.
    m_phoneBox->setEditText(phone);
    // The length is counted in GBK bytes, so a full-width digit counts as two and a number typed
    // in full-width digits is refused.
    if (GbkCodec::byteLength(phone) != PhoneLength) {
        Dialogs::notice(this, QStringLiteral("手机号码长度必须为11位,请检查后重新输入!"));
        m_phoneBox->setFocus();
        return;
    }
    // Remembered here, on the window's thread, before the request goes out: the book is only
    // ever used from this thread.
    PhoneStore(m_book).remember(phone);
    // Import stays off until a fetch brings rows. Any earlier list stays shown but cannot be
    // imported.
    m_importReady = false;
    MobileEntryService fetching = service();
    const auto [expenseNotes, incomeNotes] = PhoneServiceHost::notesOf(m_book);
    // The book's expense and income notes go with the request, together with the phone.
    fetching.setBookNotes(expenseNotes, incomeNotes);
    // The answer arrives in onFetched.
    startTask(MobileServiceTask::fetch(fetching, phone));
}

void MobileEntriesWindow::deleteSelected()
{
    const int row = selectedRow();
    if (isBusy() || row < 0)
        return;
    // The values are read before the confirmation, which shows the table's number for the row.
    const QString number = m_model->text(row, MobileEntryModel::Number);
    const QString serviceId = m_model->text(row, MobileEntryModel::ServiceId);
    const QString phone = m_model->text(row, MobileEntryModel::Phone);
    // A service id that parseNumber does not read as a positive number ends the delete without a
    // message.
    if (parseNumber(serviceId) <= 0)
        return;
    if (!Dialogs::confirm(this, QStringLiteral("是否删除这条记录? 表格上的编号为") + number, QStringLiteral("询问"),
                          Dialogs::Icon::Information)) {
        return;
    }
    // When the service confirms, onRemoved clears the list and downloads again.
    startTask(MobileServiceTask::remove(service(), serviceId, phone));
}

MobileEntryService MobileEntriesWindow::service() const
{
    // Each call builds a new service. It uses the host's endpoint when there is a host, and
    // otherwise the endpoint chosen from the settings.
    return MobileEntryService(
        m_host ? m_host->endpoint()
               : MobileServiceEndpoint::choose(std::nullopt, PhoneServiceHost::configuredEndpoint(m_app.settings())));
}

void MobileEntriesWindow::startPhoneService()
{
    if (!m_host)
        return;
    QString error;
    // When turnOn fails, its error text is shown. Only on success does the QR code window open.
    if (!m_host->turnOn(&error)) {
        Dialogs::notice(this, QStringLiteral("手机扫码记账无法开启：") + error);
        return;
    }
    PhoneServiceWindow::open(*m_host, this);
}

void MobileEntriesWindow::startTask(MobileServiceTask *task)
{
    // The task is kept so that the destructor can stop it. The answer handlers set m_task back to
    // null.
    m_task = task;
    // Queued connections deliver each answer through this window's event loop, so the handlers run
    // on the window's thread whichever thread the task emits from.
    connect(task, &MobileServiceTask::fetched, this, &MobileEntriesWindow::onFetched, Qt::QueuedConnection);
    connect(task, &MobileServiceTask::removed, this, &MobileEntriesWindow::onRemoved, Qt::QueuedConnection);
    // Started only once its answer has somewhere to go: a quick failure must not be lost.
    task->start();
    // The buttons are updated after the task is stored, so they reflect the request now out.
    updateButtons();
}

void MobileEntriesWindow::onFetched(const QString &phone, const MobileFetchResult &result)
{
    m_task = nullptr;
    // A page with rows replaces the list and allows import. An empty answer keeps the earlier list
    // shown with import still off.
    if (result.page.count > 0) {
        m_model->setEntries(result.page.entries);
        // The phone of the shown list is kept for import, so the person follows the listed phone
        // even if the box is edited afterwards.
        m_listedPhone = phone;
        m_importReady = true;
    }
    updateButtons();
    // A service that could not be asked is not a phone without entries: the entries typed on
    // the phone are still waiting there, and the user needs to know where and why it failed.
    if (result.failed()) {
        Dialogs::instance().message(this, FailedTitle, failureMessage(result), Dialogs::Icon::Warning,
                                    Dialogs::Buttons::Ok);
    } else if (result.page.count <= 0) {
        Dialogs::instance().message(this, NoRecordTitle,
                                    QStringLiteral("未下载到与手机号 ") + phone + QStringLiteral(" 相关的数据"),
                                    Dialogs::Icon::Information, Dialogs::Buttons::Ok);
    }
}

QString MobileEntriesWindow::failureMessage(const MobileFetchResult &result) const
{
    // Never the household key, even where an address was copied with it.
    const QString address =
        result.serviceAddress.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toDisplayString();
    // An oversized answer did reach the service, so its message leaves out the advice to check the
    // service and the network.
    if (result.error == WebError::TooLarge)
        return QStringLiteral("手机记账服务 %1 的回答无法使用：%2。").arg(address, result.reason);
    return QStringLiteral("无法连接手机记账服务 %1：%2。\n\n手机上记的账仍在服务里。请确认服务已经开启、"
                          "电脑连着网络，再点“立即下载”。")
        .arg(address, result.reason);
}

void MobileEntriesWindow::onRemoved()
{
    // The list shows what the service holds now.
    m_task = nullptr;
    // The old list is dropped before the refetch, so a deleted row cannot be imported or deleted
    // again.
    m_model->clearEntries();
    m_importReady = false;
    updateButtons();
    // download reads the phone box again. The list is refetched for whatever number it now holds,
    // or a notice appears if that number is empty or the wrong length.
    download();
}

// --- list ----------------------------------------------------------------------------------

void MobileEntriesWindow::toggleAllChecks()
{
    // The model flips the check marks of all rows.
    m_model->toggleAllChecks();
}

int MobileEntriesWindow::selectedRow() const
{
    const QModelIndexList cells = m_list->selectionModel()->selectedIndexes();
    // With whole-row selection, every selected cell is in the same row, so the first cell's row is
    // the selected row, or -1 when there is none.
    return cells.isEmpty() ? -1 : cells.first().row();
}

void MobileEntriesWindow::onSelectionChanged()
{
    // The delete button follows the selection.
    updateButtons();
}

void MobileEntriesWindow::updateButtons()
{
    const bool idle = !isBusy();
    m_downloadButton->setEnabled(idle);
    // Import needs a fetched list, delete needs a selected row, and nothing is enabled while a
    // request is out.
    m_importButton->setEnabled(idle && m_importReady);
    m_deleteButton->setEnabled(idle && selectedRow() >= 0);
}

// --- import --------------------------------------------------------------------------------

void MobileEntriesWindow::importChecked()
{
    if (isBusy())
        return;
    // Only checked rows are imported. The selected row plays no part.
    const QList<MobileImportRow> rows = m_model->checkedRows();
    if (rows.isEmpty()) {
        Dialogs::notice(this, QStringLiteral("未勾选任何数据"));
        return;
    }
    // The person comes from the stored phone that matches the listed phone, not from the text now
    // in the box.
    const QString person = PhoneStore::personOf(m_knownPhones, m_listedPhone);
    // Nothing is stored when an amount lies outside the program's range (said here) or the
    // engine refuses a row (it has said why); the window stays, so that the rows can be
    // imported again.
    QString refusal;
    // The current time from Clock goes to MobileImport along with the rows and the person.
    if (!MobileImport(m_book).run(rows, person, Clock::current(), &refusal)) {
        if (!refusal.isEmpty())
            Dialogs::notice(this, refusal);
        return;
    }
    emit entriesImported();
    // Pending events, such as repaints queued by receivers of entriesImported, are handled before
    // the window closes.
    QCoreApplication::processEvents();
    // Through WA_DeleteOnClose, this close also deletes the window.
    close();
}
