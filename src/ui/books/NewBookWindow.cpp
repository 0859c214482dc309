#include "NewBookWindow.h"

#include "app/FileNames.h"
#include "app/LedgerApp.h"
#include "platform/GbkCodec.h"
#include "store/BookPeek.h"
#include "store/BookTemplate.h"
#include "store/PasswordHash.h"
#include "ui/books/BookFiles.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Pictures.h"

#include <QFile>
#include <QFileInfo>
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

// What the book's header column and the file system take.
constexpr int MaxBookNameLength = 255;
constexpr int MaxFileNameBytes = 255;

QFrame *separator(QWidget *parent, int top)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, top, NewBookWindow::DesignWidth, 2);
    return line;
}
} // namespace

NewBookWindow::NewBookWindow(LedgerApp &app, BookPeek &peek, Mode mode, const QString &path, QWidget *parent)
    : QDialog(parent), m_app(app), m_peek(peek), m_mode(mode), m_path(path)
{
    setObjectName(QStringLiteral("newBookWindow"));
    setFixedSize(DesignWidth, DesignHeight);
    createBanner();
    createRows();
    createButtons();

    setWindowTitle(modeText() + QStringLiteral("账本"));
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
    for (int i = 1; i <= 100; ++i) {
        const QString fileName = QStringLiteral("我的账目%1.mdb").arg(i);
        if (!QFileInfo::exists(m_app.pathInBookDir(fileName))) {
            m_fileNameBox->setText(fileName);
            break;
        }
    }
    m_nameBox->setText(baseNameOf(m_fileNameBox->text()));
}

void NewBookWindow::loadBook()
{
    const BookHeader header = m_peek.peekBookHeader(m_path);
    m_nameBox->setText(header.name);
    m_passwordBox->setText(header.password.isEmpty() ? QString() : StoredPasswordStandIn);
    m_passwordBox->setModified(false);
    m_fileNameBox->setText(fileNameOfPath(m_path));
    m_fileNameBox->setEnabled(false);
}

std::optional<QString> NewBookWindow::passwordToStore() const
{
    if (m_mode == Mode::Edit && !m_passwordBox->isModified())
        return std::nullopt;
    const QString typed = m_passwordBox->text();
    return typed.isEmpty() ? QString() : PasswordHash::hash(typed);
}

void NewBookWindow::onOk()
{
    // Blanks around a name would not survive the settings file, which trims what it reads.
    m_nameBox->setText(m_nameBox->text().trimmed());
    m_fileNameBox->setText(m_fileNameBox->text().trimmed());
    if (m_nameBox->text().isEmpty() || m_fileNameBox->text().isEmpty()) {
        Dialogs::notice(this, QStringLiteral("内容不可为空"));
        return;
    }
    if (m_nameBox->text().size() > MaxBookNameLength) {
        Dialogs::notice(this, QStringLiteral("账本名称太长,最多%1个字").arg(MaxBookNameLength));
        m_nameBox->setFocus();
        return;
    }
    QString path = m_path;
    if (m_mode == Mode::Create && !createBookFile(&path))
        return;
    if (!m_peek.writeBookHeader(path, m_nameBox->text(), passwordToStore())) {
        // The engine has said why. A book just made without its name and password is taken
        // back, so that the list never shows it with the template's name.
        if (m_mode == Mode::Create)
            QFile::remove(path);
        return;
    }
    accept();
}

bool NewBookWindow::createBookFile(QString *path)
{
    QString fileName = m_fileNameBox->text();
    if (!BookFiles::isPlainFileName(fileName)) {
        Dialogs::notice(this, QStringLiteral("数据库名称只能是一个文件名,不能含有 / 、\\ 或 .."));
        m_fileNameBox->setFocus();
        return false;
    }
    // The settings file, which remembers the current book, is GBK text.
    if (!GbkCodec::canEncode(fileName)) {
        Dialogs::notice(this, BookFiles::UnsavableNameMessage);
        m_fileNameBox->setFocus();
        return false;
    }
    if (!fileName.contains(u'.'))
        fileName += QStringLiteral(".mdb");
    if (QFile::encodeName(fileName).size() > MaxFileNameBytes) {
        Dialogs::notice(this, QStringLiteral("数据库名称太长,请改短一些"));
        m_fileNameBox->setFocus();
        return false;
    }
    *path = m_app.pathInBookDir(fileName);
    const QFileInfo target(*path);
    if (target.exists() || target.isSymLink()) {
        Dialogs::instance().message(this, QStringLiteral("请改个数据库名称"), *path + QStringLiteral("已经存在,"),
                                    Dialogs::Icon::Information, Dialogs::Buttons::Ok);
        m_fileNameBox->setFocus();
        return false;
    }
    QString failure;
    if (!BookTemplate::writeTo(*path, &failure)) {
        Dialogs::notice(this, QStringLiteral("生成失败\n\n") + failure);
        return false;
    }
    return true;
}
