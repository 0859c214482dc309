/*
 * Builds two overlapping panels, one per entry kind. Each holds a caption and a tree with no
 * header, filled from the matching TagCatalogue text. Both trees are filled, but only the panel
 * for the kind the window was opened with is visible. A double click on any item emits tagChosen
 * with its text and closes the window, which deletes itself. fillTree is static and public, so it
 * can turn any catalogue string into a tree outside this window too.
 */
#include "TagPickerWindow.h"

#include "ui/entry/TagCatalogue.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

namespace {
constexpr int WindowWidth = 201;
constexpr int WindowHeight = 398;
constexpr int Margin = 4;
} // namespace

TagPickerWindow::TagPickerWindow(EntryKind kind, QWidget *editor) : QDialog(editor)
{
    setObjectName(QStringLiteral("tagPickerWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("选择标签"));
    setFixedSize(WindowWidth, WindowHeight);

    m_expensePanel = createPanel(QStringLiteral("expenseTagPanel"), QStringLiteral("日常支出标签(双击选择)"),
                                 m_expenseTree);
    m_incomePanel = createPanel(QStringLiteral("incomeTagPanel"), QStringLiteral("日常收入标签(双击选择)"),
                                m_incomeTree);
    // The panel for the given kind is shown and the other hidden; both share one geometry, so only
    // one can be seen.
    m_expensePanel->setVisible(kind == EntryKind::Expense);
    m_incomePanel->setVisible(kind == EntryKind::Income);
    fillTree(m_incomeTree, TagCatalogue::income());
    fillTree(m_expenseTree, TagCatalogue::expense());
    placeBeside(editor);
}

QFrame *TagPickerWindow::createPanel(const QString &objectName, const QString &caption, QTreeWidget *&tree)
{
    auto *panel = new QFrame(this);
    panel->setObjectName(objectName);
    panel->setFrameShape(QFrame::StyledPanel);
    // Each panel fills the window less a 4 px margin: 193 by 390 px at (4, 4).
    panel->setGeometry(Margin, Margin, WindowWidth - 2 * Margin, WindowHeight - 2 * Margin);

    auto *label = new QLabel(caption, panel);
    label->setGeometry(6, 6, panel->width() - 12, 18);

    tree = new QTreeWidget(panel);
    tree->setObjectName(objectName + QStringLiteral("Tree"));
    tree->setAccessibleName(caption);
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree sits under the 18 px caption, leaving 6 px on each side: 181 px wide and 356 px
    // high.
    tree->setGeometry(6, 28, panel->width() - 12, panel->height() - 34);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, &TagPickerWindow::onItemDoubleClicked);
    return panel;
}

void TagPickerWindow::fillTree(QTreeWidget *tree, const QString &catalogue)
{
    QTreeWidgetItem *heading = nullptr;
    for (const QString &line : catalogue.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        QString text = line;
        // Removes every "+", not only the first, so "+a+b" shows as "ab"; the heading test below
        // reads the unchanged line.
        text.remove(u'+');
        if (line.startsWith(u'+'))
            heading = new QTreeWidgetItem(tree, {text});
        else if (heading)
            new QTreeWidgetItem(heading, {text});
        else
            new QTreeWidgetItem(tree, {text});
    }
    // A catalogue without headings reads as a plain list, without the room for branch marks.
    tree->setRootIsDecorated(heading != nullptr);
}

void TagPickerWindow::placeBeside(QWidget *editor)
{
    // A missing or hidden editor leaves the window where the system puts it.
    if (!editor || !editor->isVisible())
        return;
    const QRect frame = editor->frameGeometry();
    // Places the window 10 px to the right of the editor's outer frame, at its top: a frame at x
    // 100 that is 500 px wide gives x 610.
    move(frame.left() + frame.width() + 10, frame.top());
}

void TagPickerWindow::onItemDoubleClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Headings and tags alike hand over their column-0 text.
    emit tagChosen(item->text(0));
    close();
}
