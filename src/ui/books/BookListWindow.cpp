#include "BookListWindow.h"

#include "app/FileNames.h"
#include "app/LedgerApp.h"
#include "platform/GbkCodec.h"
#include "store/AccessBookConverter.h"
#include "store/BookDatabase.h"
#include "ui/books/BookFiles.h"
#include "ui/books/BookPassword.h"
#include "ui/books/NewBookWindow.h"
#include "ui/common/BookRecovery.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Pictures.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {
constexpr int Margin = 8;
constexpr int PictureWidth = 124;
constexpr int ListLeft = Margin + PictureWidth + Margin;
constexpr int ListHeight = 204;
constexpr int ButtonTop = Margin + ListHeight + 10;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 28;

QPushButton *flatButton(const QString &text, const QString &objectName, QWidget *parent, int left)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setGeometry(left, ButtonTop, ButtonWidth, ButtonHeight);
    return button;
}
} // namespace

BookListWindow::BookListWindow(LedgerApp &app, BookDatabase &book, QWidget *parent)
    : QDialog(parent), m_app(app), m_book(book)
{
    setObjectName(QStringLiteral("bookListWindow"));
    setWindowTitle(QStringLiteral("请选择账本"));
    setFixedSize(DesignWidth, DesignHeight);
    createPicture();
    createList();
    createButtons();
    fill();
}

void BookListWindow::createPicture()
{
    auto *picture = new QLabel(this);
    picture->setFrameShape(QFrame::StyledPanel);
    picture->setFrameShadow(QFrame::Sunken);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(Pictures::pixmap(QStringLiteral("side-books.png")));
    picture->setGeometry(Margin, Margin, PictureWidth, ListHeight);
}

void BookListWindow::createList()
{
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("bookList"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels(
        {QStringLiteral("账本名称"), QStringLiteral("数据库名称"), QStringLiteral("状态"), QStringLiteral("FilePath")});
    m_list->setColumnWidth(NameColumn, 200);
    m_list->setColumnWidth(FileNameColumn, 120);
    m_list->setColumnWidth(StatusColumn, 80);
    m_list->setColumnHidden(PathColumn, true);
    m_list->header()->setStretchLastSection(true);
    m_list->setGeometry(ListLeft, Margin, DesignWidth - ListLeft - Margin, ListHeight);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &BookListWindow::onSelectionChanged);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &BookListWindow::onEdit);
}

void BookListWindow::createButtons()
{
    m_newButton = flatButton(QStringLiteral("新建(&N)"), QStringLiteral("newButton"), this, ListLeft);
    m_editButton = flatButton(QStringLiteral("编辑(&M)"), QStringLiteral("editButton"), this, ListLeft + ButtonWidth);
    m_deleteButton = flatButton(QStringLiteral("删除(&D)"), QStringLiteral("deleteButton"), this,
                                ListLeft + 2 * ButtonWidth);
    m_cancelButton = flatButton(QStringLiteral("取消(&E)"), QStringLiteral("cancelButton"), this,
                                DesignWidth - Margin - ButtonWidth);
    m_openButton = flatButton(QStringLiteral("确定(&Y)"), QStringLiteral("openButton"), this,
                              DesignWidth - Margin - 2 * ButtonWidth - 4);
    m_newButton->setIcon(Pictures::icon(QStringLiteral("book.png")));
    connect(m_newButton, &QAbstractButton::clicked, this, &BookListWindow::onNew);
    connect(m_editButton, &QAbstractButton::clicked, this, &BookListWindow::onEdit);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &BookListWindow::onDelete);
    connect(m_openButton, &QAbstractButton::clicked, this, &BookListWindow::onOpen);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
}

void BookListWindow::fill()
{
    setWindowTitle(QStringLiteral("请选择帐本"));
    const QStringList paths = listFilesByExtension(m_app.bookDir(), QStringLiteral("*.mdb"))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    m_list->clear();
    const QIcon bookIcon = Pictures::icon(QStringLiteral("book.png"));
    for (const QString &path : paths) {
        const BookHeader header = m_peek.peekBookHeader(path);
        if (header.name.isEmpty())
            continue;
        auto *item = new QTreeWidgetItem(m_list);
        item->setIcon(NameColumn, bookIcon);
        item->setText(NameColumn, header.name);
        item->setText(FileNameColumn, fileNameOfPath(path));
        item->setText(StatusColumn, header.hasPassword() ? QStringLiteral("已加密") : QStringLiteral("未加密"));
        item->setText(PathColumn, path);
        if (BookFiles::isSameFile(path, m_book.path())) {
            m_list->setCurrentItem(item);
            m_list->scrollToItem(item);
        }
    }
    onSelectionChanged();
}

void BookListWindow::onSelectionChanged()
{
    const bool selected = !m_list->selectedItems().isEmpty();
    m_openButton->setEnabled(selected);
    m_editButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected);
}

QString BookListWindow::selectedPath() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(PathColumn);
}

bool BookListWindow::passwordAllows(const QString &path, const BookHeader &header, QString *typed)
{
    QString answer;
    const auto matches = [&](const QString &attempt) { return m_peek.passwordMatches(path, header, attempt); };
    if (!askBookPassword(this, header.name, header.hasPassword(), matches, &answer))
        return false;
    m_peek.upgradeClearPassword(path, header, answer);
    if (typed)
        *typed = answer;
    return true;
}

void BookListWindow::onOpen()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    // A name the settings file cannot hold would not be found again at the next start.
    if (!GbkCodec::canEncode(fileNameOfPath(path))) {
        Dialogs::notice(this, BookFiles::UnsavableNameMessage);
        return;
    }
    // A header that cannot be read is told by the switch, which may offer a backup of the book.
    const BookHeader header = m_peek.peekBookHeader(path, BookPeek::Failures::Quiet);
    QString typed;
    if (!passwordAllows(path, header, &typed))
        return;
    // The name the list read: a damaged book is matched with the backup copies of that name.
    const QString password = header.hasPassword() ? typed : QString();
    if (!m_book.switchTo(path, header.name, password, [this] { return BookRecovery::settle(this, m_book); }))
        return;
    accept();
}

void BookListWindow::onEdit()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    const BookHeader header = m_peek.peekBookHeader(path);
    if (!passwordAllows(path, header))
        return;
    // The header is written in the program's own format only.
    if (header.isAccessBook && !convertAccessBook(path))
        return;
    NewBookWindow editor(m_app, m_peek, NewBookWindow::Mode::Edit, path, this);
    if (editor.exec() == QDialog::Accepted)
        fill();
}

bool BookListWindow::convertAccessBook(const QString &path)
{
    const AccessConversion conversion = AccessBookConverter().convert(path);
    if (!conversion.ok)
        Dialogs::engineError(conversion.text());
    return conversion.ok;
}

void BookListWindow::onNew()
{
    NewBookWindow creator(m_app, m_peek, NewBookWindow::Mode::Create, QString(), this);
    if (creator.exec() == QDialog::Accepted)
        fill();
}

void BookListWindow::onDelete()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    if (BookFiles::isSameFile(path, m_book.path())) {
        Dialogs::instance().message(this, QStringLiteral("操作错误"),
                                    QStringLiteral("使用中的帐本无法使用!请切换到其他帐本后再删除此帐本"),
                                    Dialogs::Icon::Information, Dialogs::Buttons::Ok);
        return;
    }
    const QString fileLine = QStringLiteral("\r\n\r\n数据库文件名 ") + path;
    if (!Dialogs::confirm(this, QStringLiteral("注意,删除此数据库后无法恢复,是否删除？") + fileLine))
        return;
    const BookHeader header = m_peek.peekBookHeader(path);
    const auto matches = [&](const QString &attempt) { return m_peek.passwordMatches(path, header, attempt); };
    if (!askBookPassword(this, header.name, header.hasPassword(), matches))
        return;
    if (!Dialogs::confirm(this, QStringLiteral("请再次确认是否删除？ ") + fileLine, QStringLiteral("询问"),
                          Dialogs::Icon::Information))
        return;
    QFile file(path);
    if (!file.remove()) {
        Dialogs::notice(this,
                        QStringLiteral("账本文件无法删除: ") + path + QStringLiteral("\n\n") + file.errorString());
        return;
    }
    fill();
}
