#pragma once

#include "NamedChild.h"
#include "ui/mobile/MobileEntryModel.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

// The controls of a mobile entries window, found by their object names as a user finds them by
// sight; the list is read and checked through its view's model, as the view itself does.
struct MobileControls
{
    explicit MobileControls(const QWidget *window)
        : toolBar(namedChild<QToolBar>(window, QStringLiteral("mobileToolBar"))),
          instructionsPanel(namedChild<QWidget>(window, QStringLiteral("instructionsPanel"))),
          steps(namedChild<QLabel>(window, QStringLiteral("instructionSteps"))),
          downloadPanel(namedChild<QWidget>(window, QStringLiteral("downloadPanel"))),
          phoneBox(namedChild<QComboBox>(window, QStringLiteral("phoneBox"))),
          downloadButton(namedChild<QPushButton>(window, QStringLiteral("downloadButton"))),
          list(namedChild<QTableView>(window, QStringLiteral("mobileEntryList"))),
          importButton(namedChild<QPushButton>(window, QStringLiteral("importButton"))),
          deleteButton(namedChild<QPushButton>(window, QStringLiteral("deleteButton"))), m_window(window)
    { }

    QAction *action(const QString &name) const { return namedChild<QAction>(m_window, name); }

    // The download and the delete disable "立即下载" until the service has answered.
    bool isAsking() const { return !downloadButton->isEnabled(); }

    QAbstractItemModel *model() const { return list->model(); }
    int rowCount() const { return model()->rowCount(); }
    QString text(int row, MobileEntryModel::Column column) const
    {
        return model()->index(row, column).data().toString();
    }
    QStringList rowTexts(int row) const
    {
        QStringList texts;
        for (int column = 0; column < MobileEntryModel::ColumnCount; ++column)
            texts.append(text(row, MobileEntryModel::Column(column)));
        return texts;
    }
    bool isChecked(int row) const
    {
        return model()->index(row, MobileEntryModel::Number).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    void setChecked(int row, bool checked) const
    {
        QVERIFY(model()->setData(model()->index(row, MobileEntryModel::Number), checked ? Qt::Checked : Qt::Unchecked,
                                 Qt::CheckStateRole));
    }
    // A click on the title of the date column.
    void clickHeader() const
    {
        QHeaderView *header = list->horizontalHeader();
        const QPoint onDateTitle(header->sectionViewportPosition(MobileEntryModel::Date) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onDateTitle);
    }

    QToolBar *toolBar;
    QWidget *instructionsPanel;
    QLabel *steps;
    QWidget *downloadPanel;
    QComboBox *phoneBox;
    QPushButton *downloadButton;
    QTableView *list;
    QPushButton *importButton;
    QPushButton *deleteButton;

private:
    const QWidget *m_window;
};
