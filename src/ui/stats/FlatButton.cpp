/*
 * Draws a flat tool button whose selected look comes from a style sheet keyed on the dynamic
 * property selected. setSelectedLook flips the property and re-polishes the button so the sheet is
 * applied again.
 */
#include "FlatButton.h"

#include <QStyle>

namespace {

const QString Looks = QStringLiteral(
    "FlatButton { border: 1px solid transparent; border-radius: 3px; padding: 2px 6px; background: transparent; }"
    "FlatButton:hover { border-color: #8fb8c8;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dcedf4); }"
    "FlatButton[selected=\"true\"], FlatButton[selected=\"true\"]:hover { border-color: #155f9e; color: #ffffff;"
    " font-weight: bold; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3a8fd8, stop:1 #155f9e); }");

} // namespace

FlatButton::FlatButton(const QString &text, QWidget *parent) : QToolButton(parent)
{
    setText(text);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    // The property starts false, so only the plain and hover rules of the sheet match.
    setProperty("selected", false);
    setStyleSheet(Looks);
}

void FlatButton::setSelectedLook(bool selected)
{
    // An unchanged state skips the costly re-polish.
    if (m_selected == selected)
        return;
    m_selected = selected;
    setProperty("selected", selected);
    // The style sheet reads the property only when the button is polished again.
    style()->unpolish(this);
    style()->polish(this);
    update();
}
