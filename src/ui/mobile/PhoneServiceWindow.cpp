/*
 * Builds the phone-service window and keeps it in step with the host's running service. The
 * constructor lays out the widgets. fillAddresses then reads the service's listening addresses
 * once, keeps the non-loopback ones as choices for phones and calls showAddress, which shows the
 * chosen phone address as text and as a QR image drawn by qrImage. A timer calls refreshPhones
 * every RefreshMs to rebuild the table of known phones from the service's queue. Each method that
 * reads m_host.service() returns early when it is null, and the window closes itself once the host
 * reports it is no longer on.
 */
#include "PhoneServiceWindow.h"

#include "service/HouseholdService.h"
#include "service/QrCode.h"
#include "ui/common/Pictures.h"
#include "ui/mobile/PhoneServiceHost.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Pixels per module, and the light margin in modules that scanners need around the code.
constexpr int ModulePixels = 6;
constexpr int QuietModules = 4;

// Draws each dark module as a ModulePixels square shifted by the quiet margin, in a one-bit image
// whose index 0 is white and index 1 black, so fill(0) makes the margin and every light module
// white. For a 21-module code the side is (21 + 2 · 4) · 6 = 174 pixels, and module (0, 0), if
// dark, covers pixels 24 to 29 in both directions.
QImage qrImage(const QrCode &code)
{
    const int side = (code.size() + 2 * QuietModules) * ModulePixels;
    QImage image(side, side, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (int y = 0; y < code.size(); ++y) {
        for (int x = 0; x < code.size(); ++x) {
            if (!code.isDark(x, y))
                continue;
            for (int dy = 0; dy < ModulePixels; ++dy) {
                for (int dx = 0; dx < ModulePixels; ++dx)
                    image.setPixel((x + QuietModules) * ModulePixels + dx, (y + QuietModules) * ModulePixels + dy, 1);
            }
        }
    }
    return image;
}

// Puts IPv6 addresses in square brackets so that ':' and a port can follow, as in fillAddresses,
// without the port reading as part of the address; IPv4 text is returned unchanged.
QString hostText(const QHostAddress &address)
{
    return address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + address.toString() + u']' : address.toString();
}

QLabel *textLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Keeps at most one window. The static QPointer becomes null when the window is deleted on close,
// so the next call builds a new one. While a window exists, the host and parent of later calls are
// not used; the existing window is only shown, raised and activated.
PhoneServiceWindow *PhoneServiceWindow::open(PhoneServiceHost &host, QWidget *parent)
{
    static QPointer<PhoneServiceWindow> window;
    if (!window) {
        window = new PhoneServiceWindow(host, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

PhoneServiceWindow::PhoneServiceWindow(PhoneServiceHost &host, QWidget *parent)
    : QDialog(parent, Qt::Window), m_host(host)
{
    setObjectName(QStringLiteral("phoneServiceWindow"));
    setWindowTitle(QStringLiteral("手机扫码记账"));
    setWindowIcon(Pictures::appIcon());
    createLayout();
    fillAddresses();
    refreshPhones();

    // The timer is a child of the window, so it is deleted with it; the first list was already
    // filled just above, before the first timeout.
    m_refresh = new QTimer(this);
    m_refresh->setInterval(RefreshMs);
    connect(m_refresh, &QTimer::timeout, this, &PhoneServiceWindow::refreshPhones);
    m_refresh->start();
    // Turned off elsewhere (or failed), the window has nothing left to show.
    connect(&m_host, &PhoneServiceHost::stateChanged, this, [this] {
        if (!m_host.isOn())
            close();
    });
}

void PhoneServiceWindow::createLayout()
{
    // Wide enough for the whole address on one line.
    setMinimumWidth(480);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        textLabel(QStringLiteral("用手机相机扫描二维码，打开记账网页。手机要连着和这台电脑同一个家里的无线网络；"
                                 "记下的账在“手机记账”里点“立即下载”导入。"),
                  this));

    m_qrCode = new QLabel(this);
    m_qrCode->setObjectName(QStringLiteral("qrCode"));
    m_qrCode->setAlignment(Qt::AlignCenter);
    m_qrCode->setAccessibleName(QStringLiteral("记账网页的二维码"));
    layout->addWidget(m_qrCode);

    auto *choiceRow = new QHBoxLayout;
    auto *choiceLabel = textLabel(QStringLiteral("电脑的地址："), this);
    choiceLabel->setWordWrap(false);
    m_addressChoice = new QComboBox(this);
    m_addressChoice->setObjectName(QStringLiteral("phoneAddressChoice"));
    choiceLabel->setBuddy(m_addressChoice);
    choiceRow->addWidget(choiceLabel);
    choiceRow->addWidget(m_addressChoice, 1);
    layout->addLayout(choiceRow);
    connect(m_addressChoice, &QComboBox::currentIndexChanged, this, &PhoneServiceWindow::showAddress);

    m_address = textLabel(QString(), this);
    m_address->setObjectName(QStringLiteral("phoneAddress"));
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_address->setAccessibleName(QStringLiteral("手机访问地址"));
    layout->addWidget(m_address);

    m_listening = textLabel(QString(), this);
    m_listening->setObjectName(QStringLiteral("listeningAddresses"));
    layout->addWidget(m_listening);

    layout->addWidget(textLabel(QStringLiteral("用过的手机："), this));
    m_phoneModel = new QStandardItemModel(0, 3, this);
    m_phoneModel->setHorizontalHeaderLabels(
        {QStringLiteral("手机号"), QStringLiteral("等待导入"), QStringLiteral("最近提交")});
    m_phones = new QTreeView(this);
    m_phones->setObjectName(QStringLiteral("knownPhones"));
    m_phones->setAccessibleName(QStringLiteral("用过的手机"));
    m_phones->setModel(m_phoneModel);
    m_phones->setRootIsDecorated(false);
    m_phones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_phones->setMinimumHeight(90);
    m_phones->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_phones);

    auto *buttons = new QHBoxLayout;
    m_turnOff = new QPushButton(QStringLiteral("关闭手机扫码记账"), this);
    m_turnOff->setObjectName(QStringLiteral("turnOffButton"));
    // Dialog pushbuttons are auto-default, so Enter could press this one; with that off, Enter
    // never turns the service off.
    m_turnOff->setAutoDefault(false);
    connect(m_turnOff, &QPushButton::clicked, this, &PhoneServiceWindow::turnOff);
    auto *close = new QPushButton(QStringLiteral("关闭窗口"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(m_turnOff);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void PhoneServiceWindow::fillAddresses()
{
    const HouseholdService *service = m_host.service();
    if (!service)
        return;
    QStringList listening;
    // Rebuilt from scratch. The listening text shows every address with its port, loopback
    // included, while only non-loopback addresses become choices for a phone.
    m_phoneHosts.clear();
    for (const QHostAddress &address : service->addresses()) {
        listening.append(hostText(address) + u':' + QString::number(service->port()));
        if (!address.isLoopback())
            m_phoneHosts.append(address);
    }
    QString where = QStringLiteral("正在监听：") + listening.join(QStringLiteral("、"));
    if (m_phoneHosts.isEmpty()) {
        // Only this computer can reach the service; the code still shows what the address is.
        m_phoneHosts.append(QHostAddress(QHostAddress::LocalHost));
        where += QStringLiteral(
            "\n没有找到局域网地址，手机连不上：请把电脑连到家里的路由器（有线或无线），再打开这个窗口。");
    } else {
        where += QStringLiteral("（只在家里的局域网内，不对互联网开放）");
    }
    m_listening->setText(where);

    // Signals are blocked so that clearing and refilling the box does not call showAddress once
    // per item; showAddress(0) below shows the first choice once.
    m_addressChoice->blockSignals(true);
    m_addressChoice->clear();
    for (const QHostAddress &host : std::as_const(m_phoneHosts))
        m_addressChoice->addItem(hostText(host));
    m_addressChoice->blockSignals(false);
    // With a single address there is nothing to choose, so the box stays disabled but still shows
    // it.
    m_addressChoice->setEnabled(m_phoneHosts.size() > 1);
    showAddress(0);
}

void PhoneServiceWindow::showAddress(int index)
{
    const HouseholdService *service = m_host.service();
    // Returns when there is no service or the index lies outside the choices, such as -1 for an
    // empty box.
    if (!service || index < 0 || index >= m_phoneHosts.size())
        return;
    const QString address = service->phoneAddress(m_phoneHosts.at(index)).toString();
    m_address->setText(address);
    // The QR code carries the same text as the label, encoded as UTF-8.
    const QrCode code = QrCode::encode(address.toUtf8());
    m_qrCode->setPixmap(QPixmap::fromImage(qrImage(code)));
}

void PhoneServiceWindow::refreshPhones()
{
    HouseholdService *service = m_host.service();
    if (!service)
        return;
    // Each refresh empties the table and appends one row per known phone: number, count of entries
    // waiting and last-seen text. Any selection in the view is lost.
    m_phoneModel->removeRows(0, m_phoneModel->rowCount());
    for (const KnownServicePhone &phone : service->queue().phones()) {
        m_phoneModel->appendRow({new QStandardItem(phone.phone), new QStandardItem(QString::number(phone.waiting)),
                                 new QStandardItem(phone.lastSeen)});
    }
}

void PhoneServiceWindow::turnOff()
{
    // The host is turned off first; the window is closed afterwards, even if stateChanged has
    // already closed it.
    m_host.turnOff();
    close();
}
