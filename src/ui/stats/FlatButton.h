#pragma once

#include <QToolButton>

// A flat button of the period row with two looks: normal, and selected for the period shown
// now (in its normal and its hover state alike).
class FlatButton : public QToolButton
{
    Q_OBJECT
public:
    explicit FlatButton(const QString &text, QWidget *parent = nullptr);

    void setSelectedLook(bool selected);
    bool hasSelectedLook() const { return m_selected; }

private:
    bool m_selected = false;
};
