/*
 * Shows the books of the shelf in a fixed-size dialog and lets the user open, create, edit or
 * delete one. fill() rebuilds the list from BookShelf::list() and selects the current book. Each
 * action reads the hidden path of the selected row and, except for new, asks for the book's
 * password through passwordAllows. The shelf and BookDatabase do the actual work, and the list is
 * filled again after a successful edit, creation or deletion. onOpen accepts the dialog only when
 * BookDatabase::switchTo succeeds.
 */
#include "BookListWindow.h"

#include "app/FileNames.h"
#include "store/BookDatabase.h"
#include "ui/books/BookPassword.h"
#include "ui/books/NewBookWindow.h"
#include "ui/common/BookRecovery.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Pictures.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {
constexpr int Margin = 8;
constexpr int PictureWidth = 124;
// The list starts right of the picture: 8 + 124 + 8 = 140. The buttons sit 10 below it: 8 + 204 +
// 10 = 222.
constexpr int ListLeft = Margin + PictureWidth + Margin;
constexpr int ListHeight = 204;
constexpr int ButtonTop = Margin + ListHeight + 10;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 28;

// Every button shares the same top, width and height, so only the left edge varies from button to
// button.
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

BookListWindow::BookListWindow(BookDatabase &book, QWidget *parent) : QDialog(parent), m_book(book)
{
    setObjectName(QStringLiteral("bookListWindow"));
    setWindowTitle(QStringLiteral("请选择账本"));
    setFixedSize(DesignWidth, DesignHeight);
    createPicture();
    createList();
    createButtons();
    // fill() must come after createButtons, because onSelectionChanged enables and disables those
    // buttons.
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
    // The path column only carries each row's full path for selectedPath and is never shown to the
    // user.
    m_list->setColumnHidden(PathColumn, true);
    m_list->header()->setStretchLastSection(true);
    // With the window 561 wide, the list is 561 - 140 - 8 = 413 wide.
    m_list->setGeometry(ListLeft, Margin, DesignWidth - ListLeft - Margin, ListHeight);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &BookListWindow::onSelectionChanged);
    // A double click edits the book; it does not open it.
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
    m_list->clear();
    const QIcon bookIcon = Pictures::icon(QStringLiteral("book.png"));
    BookShelf &shelf = m_book.shelf();
    for (const ListedBook &book : shelf.list()) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setIcon(NameColumn, bookIcon);
        item->setText(NameColumn, book.header.name);
        item->setText(FileNameColumn, fileNameOfPath(book.path));
        item->setText(StatusColumn, book.header.hasPassword() ? QStringLiteral("已加密") : QStringLiteral("未加密"));
        item->setText(PathColumn, book.path);
        // Only the current book's row gets selected and scrolled into view. If no listed path is
        // current, nothing is selected and the action buttons stay disabled.
        if (shelf.isCurrent(book.path)) {
            m_list->setCurrentItem(item);
            m_list->scrollToItem(item);
        }
    }
    // This call is needed because clear() and setCurrentItem may leave the buttons in a state that
    // does not match the new selection.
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
    // The selection mode is single, so the first selected item is the only one. An empty path
    // means nothing is selected, and every action returns at once on it.
    return selected.isEmpty() ? QString() : selected.first()->text(PathColumn);
}

bool BookListWindow::passwordAllows(const QString &path, const BookHeader &header, QString *typed)
{
    // The check runs against the path and header read here, so a typed password is tested against
    // the same file that is later switched to.
    const auto opens = [&](const QString &attempt) { return m_book.shelf().passwordOpens(path, header, attempt); };
    return askBookPassword(this, header.name, header.hasPassword(), opens, typed);
}

void BookListWindow::onOpen()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    // A name the settings file cannot hold would not be found again at the next start.
    if (!BookShelf::canBeRemembered(path)) {
        Dialogs::notice(this, BookShelf::UnsavableNameMessage);
        return;
    }
    // A header that cannot be read is told by the switch, which may offer a backup of the book.
    const BookHeader header = m_book.shelf().header(path, BookPeek::Failures::Quiet);
    // typed receives whatever the user entered, but it is used below only when the header says the
    // book has a password.
    QString typed;
    if (!passwordAllows(path, header, &typed))
        return;
    // The name the list read: a damaged book is matched with the backup copies of that name.
    const QString password = header.hasPassword() ? typed : QString();
    // When switchTo fails, the dialog stays open so the user can pick again. The callback lets a
    // damaged book be settled through BookRecovery with this window as parent.
    if (!m_book.switchTo(path, header.name, password, [this] { return BookRecovery::settle(this, m_book); }))
        return;
    accept();
}

void BookListWindow::onEdit()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    // This header read has no Quiet flag, unlike onOpen, so read failures surface through the
    // shelf's normal reporting.
    const BookHeader header = m_book.shelf().header(path);
    if (!passwordAllows(path, header))
        return;
    // The header is written in the program's own format only.
    if (header.isAccessBook && !m_book.shelf().convertOldBook(path))
        return;
    NewBookWindow editor(m_book.shelf(), NewBookWindow::Mode::Edit, path, this);
    if (editor.exec() == QDialog::Accepted)
        fill();
}

void BookListWindow::onNew()
{
    NewBookWindow creator(m_book.shelf(), NewBookWindow::Mode::Create, QString(), this);
    if (creator.exec() == QDialog::Accepted)
        fill();
}

void BookListWindow::onDelete()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    BookShelf &shelf = m_book.shelf();
    // The open book cannot be deleted, and this is checked before any question is asked.
    if (shelf.isCurrent(path)) {
        Dialogs::instance().message(this, QStringLiteral("操作错误"), BookShelf::InUseMessage,
                                    Dialogs::Icon::Information, Dialogs::Buttons::Ok);
        return;
    }
    const QString fileLine = QStringLiteral("\r\n\r\n数据库文件名 ") + path;
    if (!Dialogs::confirm(this, QStringLiteral("注意,删除此数据库后无法恢复,是否删除？") + fileLine))
        return;
    // The password is asked for between the two confirmations. Declining either confirmation or
    // failing the password leaves the file untouched.
    if (!passwordAllows(path, shelf.header(path)))
        return;
    if (!Dialogs::confirm(this, QStringLiteral("请再次确认是否删除？ ") + fileLine, QStringLiteral("询问"),
                          Dialogs::Icon::Information))
        return;
    const BookChange removed = shelf.remove(path);
    if (!removed.ok()) {
        Dialogs::notice(this, removed.message);
        return;
    }
    // The list is refilled only after a successful removal, so a failed delete keeps the old rows
    // and selection.
    fill();
}
