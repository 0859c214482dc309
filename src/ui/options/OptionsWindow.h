#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QTabWidget;
struct LedgerApp;
struct SettingKey;

// "软件选项": six on/off settings on two pages. Every click is written to the settings file at
// once; there is nothing to confirm or cancel.
class OptionsWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 462;
    static constexpr int DesignHeight = 284;

    explicit OptionsWindow(LedgerApp &app, QWidget *parent = nullptr);

private:
    struct Binding
    {
        QCheckBox *box;
        const SettingKey *key;
    };

    void createTabs();
    QWidget *createBasicPage();
    QWidget *createBackupPage();
    void createCloseButton();
    QCheckBox *addCheckBox(QWidget *page, const QString &text, const QString &objectName, const SettingKey &key,
                           int left, int top);
    void addNote(QWidget *page, const QString &text, const QCheckBox *beside);
    void loadCheckBoxes();
    void onCheckBoxClicked(const Binding &binding, bool checked);
    void updateOncePerDayEnabled();

    LedgerApp &m_app;
    std::vector<Binding> m_bindings;
    QTabWidget *m_tabs = nullptr;
    QCheckBox *m_backupAtExit = nullptr;
    QCheckBox *m_oncePerDay = nullptr;
};
