/*
 * Builds the fixed-size contact dialog from three stacked parts. At the top is a header with the
 * icon and a bold credit line naming the program. Below it is a read-only details box beside a
 * side picture, with a home-page link underneath. Last comes a row with the close button, set
 * apart from the rest by a sunken rule. The window has no parent and deletes itself when closed.
 */
#include "ContactWindow.h"

#include "app/LedgerApp.h"
#include "net/ServiceAddresses.h"
#include "ui/common/Pictures.h"
#include "ui/online/OpenInBrowser.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// %1 is filled with LedgerApp::Title in createHeader.
const QString CreditLine = QStringLiteral("%1 由 Kelvorsoft 软件工作室设计制作");

const QString ContactDetails = QStringLiteral("客户服务\n"
                                              "  电子邮件: service@kelvorsoft.example\n"
                                              "  工作时间: 周一至周五 9:00-17:30\n"
                                              "\n"
                                              "技术支持\n"
                                              "  电子邮件: support@kelvorsoft.example\n"
                                              "  来信请写明软件版本号和出现的问题, 我们会尽快答复.\n"
                                              "\n"
                                              "使用中的意见和建议, 也欢迎在软件主页留言.");

} // namespace

ContactWindow::ContactWindow() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("contactWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(Pictures::appIcon());
    setWindowTitle(QStringLiteral("联系我们"));
    setFixedSize(DesignWidth, DesignHeight);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(createHeader());
    // Stretch factor 1 gives the details row all spare height, while header, rule and buttons keep
    // their natural height.
    layout->addLayout(createDetails(), 1);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    layout->addLayout(createButtons());
}

QLayout *ContactWindow::createHeader()
{
    auto *logo = new QLabel(this);
    logo->setPixmap(Pictures::pixmap(QStringLiteral("app-icon.png")));
    auto *credit = new QLabel(CreditLine.arg(LedgerApp::Title), this);
    credit->setObjectName(QStringLiteral("creditLine"));
    QFont bold = credit->font();
    bold.setBold(true);
    credit->setFont(bold);

    auto *header = new QHBoxLayout;
    header->addWidget(logo);
    header->addSpacing(8);
    header->addWidget(credit, 1);
    return header;
}

QLayout *ContactWindow::createDetails()
{
    auto *details = new QPlainTextEdit(ContactDetails, this);
    details->setObjectName(QStringLiteral("contactDetails"));
    details->setReadOnly(true);

    const QString address = ServiceAddresses::homePage().toString();
    auto *caption = new QLabel(QStringLiteral("软件主页 "), this);
    // The address is HTML-escaped because the label renders rich text. The link target "home" is
    // not used, since the handler below always opens the home page itself.
    m_homePageLink = new QLabel(QStringLiteral("<a href=\"home\">%1</a>").arg(address.toHtmlEscaped()), this);
    m_homePageLink->setObjectName(QStringLiteral("homePageLink"));
    m_homePageLink->setTextFormat(Qt::RichText);
    m_homePageLink->setCursor(Qt::PointingHandCursor);
    // The tooltip repeats the address as plain text.
    m_homePageLink->setToolTip(address);
    caption->setBuddy(m_homePageLink);
    connect(m_homePageLink, &QLabel::linkActivated, this, [] { openInBrowser(ServiceAddresses::homePage()); });
    auto *homePage = new QHBoxLayout;
    homePage->addWidget(caption);
    homePage->addWidget(m_homePageLink, 1);

    auto *text = new QVBoxLayout;
    // The text box takes the spare height of the column, leaving the link row at its natural
    // height.
    text->addWidget(details, 1);
    text->addLayout(homePage);

    auto *picture = new QLabel(this);
    picture->setPixmap(Pictures::pixmap(QStringLiteral("side-people.png")));
    picture->setAlignment(Qt::AlignTop | Qt::AlignRight);

    auto *row = new QHBoxLayout;
    row->addLayout(text, 1);
    row->addWidget(picture);
    return row;
}

QLayout *ContactWindow::createButtons()
{
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    // The stretch pushes the close button to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    return buttons;
}
