/*
 * A dialog that creates a new book or edits an existing one, laid out by fixed pixel positions in
 * a 499 × 291 window. The constructor builds the banner, three input rows and the buttons. It then
 * either fills the boxes with a shelf-proposed file name or loads the existing book's header. onOk
 * hands the boxes to BookShelf::create or BookShelf::edit and closes only on success. On failure,
 * showProblem reports the BookChange and moves focus to the box the user has to change.
 */
#include "NewBookWindow.h"

#include "app/FileNames.h"
#include "store/BookShelf.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Pictures.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int BannerHeight = 60;
constexpr int CaptionLeft = 30;
constexpr int BoxLeft = 110;
constexpr int BoxWidth = 180;
constexpr int RowHeight = 24;

// What the password box shows in place of a stored password, which is only kept as a hash.
const QString StoredPasswordStandIn(8, u'*');

QFrame *separator(QWidget *parent, int top)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, top, NewBookWindow::DesignWidth, 2);
    return line;
}
} // namespace

NewBookWindow::NewBookWindow(BookShelf &shelf, Mode mode, const QString &path, QWidget *parent)
    : QDialog(parent), m_shelf(shelf), m_mode(mode), m_path(path)
{
    setObjectName(QStringLiteral("newBookWindow"));
    setFixedSize(DesignWidth, DesignHeight);
    createBanner();
    createRows();
    createButtons();

    setWindowTitle(modeText() + QStringLiteral("账本"));
    // The banner repeats the title that was just built from the mode.
    m_bannerLabel->setText(windowTitle());
    if (m_mode == Mode::Create)
        proposeNewBook();
    else
        loadBook();
}

QString NewBookWindow::modeText() const
{
    return m_mode == Mode::Create ? QStringLiteral("新建") : QStringLiteral("编辑");
}

void NewBookWindow::createBanner()
{
    auto *strip = new QLabel(this);
    strip->setPixmap(Pictures::pixmap(QStringLiteral("banner-right.png")));
    strip->setScaledContents(true);
    strip->setGeometry(0, 0, DesignWidth, BannerHeight);

    m_bannerLabel = new QLabel(this);
    m_bannerLabel->setObjectName(QStringLiteral("bannerLabel"));
    QFont font = m_bannerLabel->font();
    font.setPointSize(font.pointSize() + 5);
    font.setBold(true);
    m_bannerLabel->setFont(font);
    m_bannerLabel->setGeometry(24, 0, 300, BannerHeight);
    separator(this, BannerHeight);
}

QLineEdit *NewBookWindow::addRow(int top, const QString &caption, const QString &hint, bool required)
{
    auto *label = new QLabel(caption, this);
    label->setGeometry(CaptionLeft, top, BoxLeft - CaptionLeft - 8, RowHeight);
    auto *box = new QLineEdit(this);
    box->setGeometry(BoxLeft, top, BoxWidth, RowHeight);
    // The hint starts 8 past the box at 298. A required row puts the red mark there and pushes the
    // hint to 326, which leaves it 499 - 326 - 8 = 165 wide.
    int hintLeft = BoxLeft + BoxWidth + 8;
    if (required) {
        auto *mark = new QLabel(QStringLiteral("(*)"), this);
        mark->setStyleSheet(QStringLiteral("color: #c00000;"));
        mark->setGeometry(hintLeft, top, 24, RowHeight);
        hintLeft += 28;
    }
    auto *hintLabel = new QLabel(hint, this);
    hintLabel->setStyleSheet(QStringLiteral("color: #707070;"));
    hintLabel->setGeometry(hintLeft, top, DesignWidth - hintLeft - 8, RowHeight);
    return box;
}

void NewBookWindow::createRows()
{
    // The rows sit 45 apart below the banner, at 90, 135 and 180.
    m_nameBox = addRow(BannerHeight + 30, QStringLiteral("账本名称"), QStringLiteral("允许自由设置名称"), true);
    m_nameBox->setObjectName(QStringLiteral("nameBox"));
    m_nameBox->setText(QStringLiteral("我的账目"));
    m_fileNameBox = addRow(BannerHeight + 75, QStringLiteral("数据库名称"), QStringLiteral("建议使用默认名称"), true);
    m_fileNameBox->setObjectName(QStringLiteral("fileNameBox"));
    m_fileNameBox->setText(QStringLiteral("我的账目.mdb"));
    m_passwordBox = addRow(BannerHeight + 120, QStringLiteral("访问密码"), QStringLiteral("密码留空表示不设密码"),
                           false);
    m_passwordBox->setObjectName(QStringLiteral("passwordBox"));
    m_passwordBox->setEchoMode(QLineEdit::Password);
}

void NewBookWindow::createButtons()
{
    // The separator is at 291 - 56 = 235 and the buttons at 249. Cancel sits at 499 - 106 = 393,
    // with OK 10 pixels to its left at 293.
    const int lineTop = DesignHeight - 56;
    separator(this, lineTop);
    auto *cancelButton = new QPushButton(QStringLiteral("取消(&E)"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(DesignWidth - 16 - 90, lineTop + 14, 90, 28);
    auto *okButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(DesignWidth - 16 - 90 - 10 - 90, lineTop + 14, 90, 28);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &NewBookWindow::onOk);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void NewBookWindow::proposeNewBook()
{
    m_fileNameBox->setText(m_shelf.proposedFileName());
    m_nameBox->setText(baseNameOf(m_fileNameBox->text()));
}

void NewBookWindow::loadBook()
{
    const BookHeader header = m_shelf.header(m_path);
    m_nameBox->setText(header.name);
    m_passwordBox->setText(header.password.isEmpty() ? QString() : StoredPasswordStandIn);
    // The modified flag must be false after filling the box. Otherwise passwordToStore would treat
    // the asterisks as a new password.
    m_passwordBox->setModified(false);
    m_fileNameBox->setText(fileNameOfPath(m_path));
    // The file of an existing book cannot be renamed here; only its name and password can change.
    m_fileNameBox->setEnabled(false);
}

std::optional<QString> NewBookWindow::passwordToStore() const
{
    // In edit mode, an untouched box returns nullopt so the stored password stays. Once the user
    // types, the text goes to the shelf even when it is empty.
    if (m_mode == Mode::Edit && !m_passwordBox->isModified())
        return std::nullopt;
    return m_passwordBox->text();
}

void NewBookWindow::onOk()
{
    // Creation always passes the password box's text, since a new book has no stored password to
    // keep.
    const BookChange change = m_mode == Mode::Create
        ? m_shelf.create(m_fileNameBox->text(), m_nameBox->text(), m_passwordBox->text())
        : m_shelf.edit(m_path, m_nameBox->text(), passwordToStore());
    if (!change.ok()) {
        showProblem(change);
        return;
    }
    accept();
}

void NewBookWindow::showProblem(const BookChange &change)
{
    using Problem = BookChange::Problem;
    switch (change.problem) {
    // Told means the shelf already showed the problem itself, so nothing is shown and the focus
    // stays where it was.
    case Problem::Told:
        return;
    case Problem::FileExists:
        Dialogs::instance().message(this, QStringLiteral("请改个数据库名称"), change.message,
                                    Dialogs::Icon::Information, Dialogs::Buttons::Ok);
        break;
    default:
        Dialogs::notice(this, change.message);
        break;
    }
    // Focus goes to the box the problem points at: the name for a name that is too long, the file
    // name for a refused or existing file name. Other problems leave the focus alone.
    if (change.problem == Problem::NameTooLong)
        m_nameBox->setFocus();
    else if (change.problem == Problem::FileExists || change.problem == Problem::FileNameRefused)
        m_fileNameBox->setFocus();
}
