#pragma once

#include "store/EntryRow.h"

#include <QDialog>

class QFrame;
class QTreeWidget;
class QTreeWidgetItem;

// The window "选择标签": the built-in tag catalogue of the entry's kind as a tree. A double click
// on a heading or a tag hands its text over and closes the window.
class TagPickerWindow : public QDialog
{
    Q_OBJECT
public:
    TagPickerWindow(EntryKind kind, QWidget *editor);

    // Headings of the catalogue at the top level with their tags beneath.
    static void fillTree(QTreeWidget *tree, const QString &catalogue);

signals:
    void tagChosen(const QString &text);

private:
    QFrame *createPanel(const QString &objectName, const QString &caption, QTreeWidget *&tree);
    void placeBeside(QWidget *editor);
    void onItemDoubleClicked(QTreeWidgetItem *item);

    QFrame *m_expensePanel = nullptr;
    QFrame *m_incomePanel = nullptr;
    QTreeWidget *m_expenseTree = nullptr;
    QTreeWidget *m_incomeTree = nullptr;
};
