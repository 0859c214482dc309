#pragma once

#include <QFrame>

class BarChart;
class QComboBox;
class QLabel;

// A framed panel with a bar chart and, at its top right, a selector with its caption. It
// covers a list page of the statistics window when the user switches to the chart.
class ChartPanel : public QFrame
{
    Q_OBJECT
protected:
    // The panel is built at its design size; its parts follow its edges when it is resized.
    ChartPanel(const QString &caption, const QSize &designSize, QWidget *parent);

    // Places a control under the selector, at the given row (from 0), anchored like it.
    void placeUnderSelector(QWidget *control, int row);

    BarChart *m_chart = nullptr;
    QLabel *m_caption = nullptr;
    QComboBox *m_selector = nullptr;
};
