/*
 * Lays out the common frame of the statistics charts: a BarChart fills the panel inside a 6-pixel
 * margin, with a caption and a selector near the top right. Subclasses add controls below the
 * selector with placeUnderSelector and fill m_chart and m_selector themselves.
 */
#include "ChartPanel.h"

#include "ui/common/AnchorLayout.h"
#include "ui/stats/BarChart.h"

#include <QComboBox>
#include <QLabel>

namespace {
constexpr int Margin = 6;
constexpr int SelectorWidth = 110;
constexpr int CaptionWidth = 96;
constexpr int RowHeight = 26;
} // namespace

ChartPanel::ChartPanel(const QString &caption, const QSize &designSize, QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    resize(designSize);

    m_chart = new BarChart(this);
    m_chart->setObjectName(QStringLiteral("barChart"));
    m_chart->setGeometry(Margin, Margin, designSize.width() - 2 * Margin, designSize.height() - 2 * Margin);

    // With a design width of 600 the selector starts at 600 - 6 - 10 - 110 = 474, and the
    // right-aligned caption spans 378..474; both sit 14 pixels from the top.
    const int selectorLeft = designSize.width() - Margin - 10 - SelectorWidth;
    m_caption = new QLabel(caption, this);
    m_caption->setGeometry(selectorLeft - CaptionWidth, Margin + 8, CaptionWidth, RowHeight - 2);
    m_caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_selector = new QComboBox(this);
    m_selector->setObjectName(QStringLiteral("chartSelector"));
    m_selector->setGeometry(selectorLeft, Margin + 8, SelectorWidth, RowHeight - 2);
    m_selector->setAccessibleName(caption);
    // The caption's mnemonic moves the focus to the selector.
    m_caption->setBuddy(m_selector);

    AnchorLayout::attach(m_chart, AnchorLayout::AllSides);
    AnchorLayout::attach(m_caption, false, true, true, false);
    AnchorLayout::attach(m_selector, false, true, true, false);
}

void ChartPanel::placeUnderSelector(QWidget *control, int row)
{
    const QRect selector = m_selector->geometry();
    // Rows are 26 pixels apart below the selector: row 0 sits at the selector's top plus 26 and
    // row 1 at plus 52, each as wide as the selector and 24 high.
    control->setGeometry(selector.x(), selector.y() + (row + 1) * RowHeight, selector.width(), RowHeight - 2);
    AnchorLayout::attach(control, false, true, true, false);
}
