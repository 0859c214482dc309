/*
 * Three radio buttons at fixed places, one per standing view, kept in m_buttons by their View
 * value. A button being checked by any means except check() emits viewChosen. check() sets a
 * button while its signals are blocked, so code can show a view without reporting a choice.
 */
#include "ViewChoicePanel.h"

#include <QRadioButton>
#include <QSignalBlocker>

ViewChoicePanel::ViewChoicePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("viewPanel"));
    addButton(QStringLiteral("显示最近100条记录"), QStringLiteral("last100Button"), Last100, 0, 150);
    addButton(QStringLiteral("显示本月记录"), QStringLiteral("thisMonthButton"), ThisMonth, 155, 115);
    addButton(QStringLiteral("所有记录"), QStringLiteral("allButton"), All, 275, 95);
    // This runs after the toggled connections but before anyone can connect to viewChosen, so
    // nobody hears the initial choice.
    m_buttons[Last100]->setChecked(true);
}

QRadioButton *ViewChoicePanel::addButton(const QString &caption, const QString &objectName, View view, int left,
                                         int width)
{
    auto *button = new QRadioButton(caption, this);
    button->setObjectName(objectName);
    button->setGeometry(left, 4, width, 20);
    m_buttons[view] = button;
    // A button checked by the keyboard or a screen reader chooses its view as a click does.
    connect(button, &QRadioButton::toggled, this, [this, view](bool checked) {
        // The auto-exclusive button that gets unchecked also emits toggled(false). Only the newly
        // checked button reports, so each change emits viewChosen once.
        if (checked)
            emit viewChosen(view);
    });
    return button;
}

ViewChoicePanel::View ViewChoicePanel::checkedView() const
{
    for (int view : {Last100, ThisMonth, All}) {
        if (m_buttons[view]->isChecked())
            return View(view);
    }
    // If no button is checked, the last-100 view is reported.
    return Last100;
}

void ViewChoicePanel::check(View view)
{
    // Showing a view is not choosing one.
    const QSignalBlocker blocker(m_buttons[view]);
    // Only this button is blocked. The button it unchecks still emits toggled(false), which its
    // handler ignores.
    m_buttons[view]->setChecked(true);
}
