/*
 * Lists the book's people in the by-use order that UsageCounters returns, numbering the rows from
 * 1, and adds or removes names through the same counters. After each change the whole list is
 * built again. fill() also decides whether the delete button is enabled and moves the focus to the
 * add button. Delete works on the selected row's name, and the button is enabled only while a row
 * with a positive number is selected. The window deletes itself when closed and opens centred on
 * the editor if the editor is visible.
 */
#include "PeopleWindow.h"

#include "store/UsageCounters.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Pictures.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// Column indexes shared by fill, updateDeleteButton and selectedName.
constexpr int NumberColumn = 0;
constexpr int NameColumn = 1;
} // namespace

PeopleWindow::PeopleWindow(BookDatabase &book, QWidget *editor) : QDialog(editor), m_book(book)
{
    setObjectName(QStringLiteral("peopleWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("编辑常用名字"));
    setFixedSize(446, 232);

    createPicture();
    createList();
    createButtons();
    fill();
    // Moves the window so its centre falls on the editor's centre; a hidden editor leaves the
    // window where the system puts it.
    if (editor && editor->isVisible())
        move(editor->geometry().center() - rect().center());
}

void PeopleWindow::createPicture()
{
    m_picture = new QLabel(this);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setFrameShadow(QFrame::Sunken);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setPixmap(Pictures::pixmap(QStringLiteral("side-people.png")));
    m_picture->setGeometry(10, 10, 130, 212);
}

void PeopleWindow::createList()
{
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("peopleList"));
    m_list->setAccessibleName(QStringLiteral("常用名字"));
    m_list->setFrameShape(QFrame::StyledPanel);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    // A single selection means selectedName and updateDeleteButton only need to look at the first
    // selected item.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("名字")});
    // With no stretching, the two columns keep their 50 and 150 px widths, 200 px in all, inside
    // the 286 px list.
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(NumberColumn, 50);
    m_list->setColumnWidth(NameColumn, 150);
    m_list->setGeometry(150, 10, 286, 170);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &PeopleWindow::updateDeleteButton);
}

void PeopleWindow::createButtons()
{
    m_addButton = new QPushButton(QStringLiteral("添加(A)"), this);
    m_addButton->setObjectName(QStringLiteral("addPersonButton"));
    m_addButton->setAutoDefault(false);
    m_addButton->setGeometry(150, 190, 90, 30);
    connect(m_addButton, &QPushButton::clicked, this, &PeopleWindow::onAdd);

    m_deleteButton = new QPushButton(QStringLiteral("删除(&D)"), this);
    m_deleteButton->setObjectName(QStringLiteral("deletePersonButton"));
    m_deleteButton->setAutoDefault(false);
    m_deleteButton->setGeometry(248, 190, 90, 30);
    connect(m_deleteButton, &QPushButton::clicked, this, &PeopleWindow::onDelete);

    m_exitButton = new QPushButton(QStringLiteral("退出(&E)"), this);
    m_exitButton->setObjectName(QStringLiteral("exitPeopleButton"));
    m_exitButton->setAutoDefault(false);
    m_exitButton->setGeometry(346, 190, 90, 30);
    // Closing also deletes the window, because of WA_DeleteOnClose.
    connect(m_exitButton, &QPushButton::clicked, this, &QWidget::close);
}

void PeopleWindow::fill()
{
    // The list is cleared first so that a refill after an add or a delete does not show names
    // twice.
    m_list->clear();
    const QIcon personIcon = Pictures::icon(QStringLiteral("person.png"));
    int position = 0;
    for (const QString &name : UsageCounters(m_book).peopleByUse()) {
        // Empty names are skipped and take no number, so the numbers stay consecutive: "甲", "",
        // "乙" come out as 1 and 2.
        if (name.isEmpty())
            continue;
        auto *row = new QTreeWidgetItem(m_list, {QString::number(++position), name});
        row->setIcon(NumberColumn, personIcon);
    }
    // Clearing the list has emptied the selection, so this turns the delete button off until a row
    // is picked.
    updateDeleteButton();
    // Keeps the list from taking the focus, so no row looks chosen before the user picks one.
    m_addButton->setFocus();
}

void PeopleWindow::updateDeleteButton()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    // Rows from fill are numbered from 1; a number text that does not parse gives toInt() 0, which
    // keeps delete disabled.
    m_deleteButton->setEnabled(!selected.isEmpty() && selected.first()->text(NumberColumn).toInt() > 0);
}

QString PeopleWindow::selectedName() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    // With nothing selected an empty name comes back, and onDelete then does nothing.
    return selected.isEmpty() ? QString() : selected.first()->text(NameColumn);
}

void PeopleWindow::onAdd()
{
    // An empty answer adds nothing.
    const QString name = Dialogs::askLine(this, QStringLiteral("请输入名字"));
    if (name.isEmpty())
        return;
    // The name is added by counting it; the refill then shows it in its by-use place.
    UsageCounters(m_book).countPerson(name);
    fill();
}

void PeopleWindow::onDelete()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // The removal and the refill run one after the other, so the list shows the counters' new
    // state at once.
    UsageCounters(m_book).removePerson(name);
    fill();
}
