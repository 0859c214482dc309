/*
 * Builds the fixed-size options dialog: two tabs of check boxes, each bound to a settings flag,
 * and a close button. addCheckBox records each box with its key in m_bindings. loadCheckBoxes then
 * sets every box from the stored flags with its signals blocked. From then on each toggle writes
 * its flag at once, so the dialog has no OK or Cancel. The once-per-day box is enabled only while
 * the backup-at-exit box is checked. That rule is applied again after loading and on each toggle
 * of that box.
 */
#include "OptionsWindow.h"

#include "app/LedgerApp.h"
#include "app/SettingsKeys.h"
#include "ui/common/Pictures.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {
constexpr int TabWidth = 453;
constexpr int TabHeight = 205;
// Content starts at x 124, to the right of the side picture, which is 100 pixels wide at x 10 and
// so ends at 110.
constexpr int ContentLeft = 124;
// The step between rows. The basic page puts its boxes two steps apart (at 20, 64 and 108) to
// leave room for a note under each box.
constexpr int LineHeight = 22;

// The book directory and the backup directory keep these exact names, and names are
// case-sensitive here.
const QString RestoreInstructions = QStringLiteral(
    "1.打开软件目录下Bak子目录,找到以日期结尾的备份文件,复制\r\n\r\n"
    "2.打开Data子目录,粘贴进刚才复制的备份文件,再打开软件的多账本管理功能");

void addPicture(QWidget *page)
{
    auto *picture = new QLabel(page);
    picture->setPixmap(Pictures::pixmap(QStringLiteral("side-options.png")));
    picture->setGeometry(10, 12, 100, 160);
}
} // namespace

OptionsWindow::OptionsWindow(LedgerApp &app, QWidget *parent) : QDialog(parent), m_app(app)
{
    setObjectName(QStringLiteral("optionsWindow"));
    setWindowTitle(QStringLiteral("软件选项"));
    setWindowIcon(Pictures::appIcon());
    // The size is fixed because every child is placed at absolute coordinates, with no layout to
    // follow a resize.
    setFixedSize(DesignWidth, DesignHeight);
    createTabs();
    createCloseButton();
    // This comes last: it needs every binding and both backup boxes to exist.
    loadCheckBoxes();
}

void OptionsWindow::createTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("optionsTabs"));
    m_tabs->setGeometry((DesignWidth - TabWidth) / 2, 6, TabWidth, TabHeight);
    m_tabs->addTab(createBasicPage(), QStringLiteral("基本选项"));
    m_tabs->addTab(createBackupPage(), QStringLiteral("备份选项"));
}

QWidget *OptionsWindow::createBasicPage()
{
    auto *page = new QWidget;
    addPicture(page);
    addCheckBox(page, QStringLiteral("最小化时隐藏到托盘图标"), QStringLiteral("hideToTrayBox"), Keys::HideToTray,
                ContentLeft, 20);
    const QCheckBox *keepOpen = addCheckBox(page, QStringLiteral("添加记录后点确定不关闭窗口"),
                                            QStringLiteral("keepEditorOpenBox"), Keys::KeepEditorOpen, ContentLeft,
                                            20 + 2 * LineHeight);
    addNote(page, QStringLiteral("方便连续录入数据"), keepOpen);
    const QCheckBox *noQuestion = addCheckBox(page, QStringLiteral("删除记录时不询问"),
                                              QStringLiteral("deleteWithoutAskingBox"), Keys::DeleteWithoutAsking,
                                              ContentLeft, 20 + 4 * LineHeight);
    addNote(page, QStringLiteral("不建议选择,以免误删除数据"), noQuestion);
    return page;
}

QWidget *OptionsWindow::createBackupPage()
{
    auto *page = new QWidget;
    addPicture(page);
    m_backupAtExit = addCheckBox(page, QStringLiteral("每次关闭软件时自动备份数据库"),
                                 QStringLiteral("backupAtExitBox"), Keys::BackupAtExit, ContentLeft, 12);
    m_oncePerDay = addCheckBox(page, QStringLiteral("每天只备份一次"), QStringLiteral("backupOncePerDayBox"),
                               Keys::BackupOncePerDay, ContentLeft, 12 + LineHeight + 4);
    // This box shares the once-per-day row, at 12 + 22 + 4 = 38, placed 140 pixels further right.
    addCheckBox(page, QStringLiteral("自动删除七天前备份"), QStringLiteral("pruneOldBackupsBox"), Keys::PruneOldBackups,
                ContentLeft + 140, 12 + LineHeight + 4);

    // The heading goes below the two backup rows: 12 + 2 × 26 + 6 = 70.
    const int headingTop = 12 + 2 * (LineHeight + 4) + 6;
    auto *heading = new QLabel(QStringLiteral("如何恢复备份数据库"), page);
    heading->adjustSize();
    heading->move(ContentLeft, headingTop);
    auto *rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    const int ruleLeft = ContentLeft + heading->width() + 6;
    // The rule starts 6 pixels after the heading, sits at its vertical middle and stops 14 pixels
    // short of the tab width.
    rule->setGeometry(ruleLeft, headingTop + heading->height() / 2, TabWidth - ruleLeft - 14, 2);

    // Dropping the carriage returns turns each \r\n pair into one line break in the label.
    auto *instructions = new QLabel(QString(RestoreInstructions).remove(u'\r'), page);
    instructions->setObjectName(QStringLiteral("restoreInstructions"));
    instructions->setWordWrap(true);
    instructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    instructions->setGeometry(ContentLeft, headingTop + heading->height() + 6, TabWidth - ContentLeft - 14, 96);
    return page;
}

void OptionsWindow::createCloseButton()
{
    auto *closeButton = new QPushButton(QStringLiteral("关闭(&E)"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(DesignWidth - 6 - 90, 6 + TabHeight + 14, 90, 30);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

QCheckBox *OptionsWindow::addCheckBox(QWidget *page, const QString &text, const QString &objectName,
                                      const SettingKey &key, int left, int top)
{
    auto *box = new QCheckBox(text, page);
    box->setObjectName(objectName);
    box->adjustSize();
    box->move(left, top);
    // The key is held by address, so every key passed in must outlive the dialog.
    m_bindings.push_back({box, &key});
    // The lambda captures a copy of the binding, because later push_back calls may move the
    // vector's elements.
    const Binding binding = m_bindings.back();
    // The box's state, however it changed (mouse, keyboard, a screen reader's toggle), is the choice.
    connect(box, &QCheckBox::toggled, this, [this, binding](bool checked) { onCheckBoxClicked(binding, checked); });
    return box;
}

void OptionsWindow::addNote(QWidget *page, const QString &text, const QCheckBox *beside)
{
    auto *note = new QLabel(text, page);
    note->setStyleSheet(QStringLiteral("color: #707070;"));
    note->adjustSize();
    // The note sits 20 pixels in, directly below the box it explains.
    note->move(beside->x() + 20, beside->y() + beside->height());
}

void OptionsWindow::loadCheckBoxes()
{
    const Settings settings = m_app.settings();
    for (const Binding &binding : m_bindings) {
        // Showing the stored choice is not a new choice.
        const QSignalBlocker blocker(binding.box);
        binding.box->setChecked(settings.readFlag(*binding.key));
    }
    // This is needed here because the blocked signals skipped onCheckBoxClicked while loading.
    updateOncePerDayEnabled();
}

void OptionsWindow::onCheckBoxClicked(const Binding &binding, bool checked)
{
    // Only the backup-at-exit box changes another control; the flag itself is written for every
    // box.
    if (binding.box == m_backupAtExit)
        updateOncePerDayEnabled();
    m_app.settings().writeFlag(*binding.key, checked);
}

void OptionsWindow::updateOncePerDayEnabled()
{
    m_oncePerDay->setEnabled(m_backupAtExit->isChecked());
}
