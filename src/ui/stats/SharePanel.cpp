/*
 * Draws one side's shares as a framed panel of up to Legends bar lines, above a three-column grid
 * that holds every item. fill sets the caption and total, rebuilds the grid, and then shows only
 * as many legend lines as ShareRanking::legend returns. Bar widths, percent texts and grid
 * percents all come from ShareRanking, and the total it computes is used for both the total text
 * and the grid. The constructor fills the panel with no title and no items, so it starts with the
 * grid empty and every legend line hidden.
 */
#include "SharePanel.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace {

constexpr int LineTop = 40;
constexpr int LineHeight = 21;
constexpr int BarHeight = 15;
constexpr int BarLeft = 5;
constexpr int BoxLeft = 122;
// The grid starts 10 pixels below the panel.
constexpr int GridTop = SharePanel::PanelHeight + 10;
constexpr int RowHeight = 20;

const QColor FirstRowColour(253, 255, 232);
const QColor SecondRowColour(244, 252, 255);

} // namespace

SharePanel::SharePanel(QWidget *parent) : QWidget(parent)
{
    createPanel();
    createGrid();
    // The extra 2 pixels of width hold the shadow, which is offset 2 pixels to the right.
    resize(PanelWidth + 2, GridTop + 187);
    fill(QString(), {});
}

void SharePanel::createPanel()
{
    // The shadow: a second frame, 2 pixels lower right, under the panel.
    auto *shadow = new QFrame(this);
    shadow->setGeometry(2, 2, PanelWidth, PanelHeight);
    shadow->setStyleSheet(QStringLiteral("background: #9aa7b4; border: none;"));
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("sharePanel"));
    panel->setGeometry(0, 0, PanelWidth, PanelHeight);
    panel->setStyleSheet(QStringLiteral("QFrame#sharePanel { background: #ffffff; border: 1px solid #6f8192; }"));

    m_caption = new QLabel(QStringLiteral("各项目百分比"), panel);
    m_caption->setObjectName(QStringLiteral("shareCaption"));
    m_caption->setGeometry(10, 8, 220, 22);
    m_caption->setStyleSheet(QStringLiteral("font-weight: bold; color: #1d4468;"));
    m_total = new QLabel(QStringLiteral("总金额:"), panel);
    m_total->setObjectName(QStringLiteral("shareTotal"));
    m_total->setGeometry(PanelWidth - 170, 8, 160, 22);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The box of the bars, with a light ruled background of its own.
    auto *box = new QFrame(panel);
    box->setObjectName(QStringLiteral("barBox"));
    // The box starts 4 pixels above the first line (36 against 40), and its height is Legends
    // lines of 21 pixels plus 8.
    box->setGeometry(BoxLeft, LineTop - 4, PanelWidth - BoxLeft - 8, Legends * LineHeight + 8);
    box->setStyleSheet(
        QStringLiteral("QFrame#barBox { border: 1px solid #c9d6e2;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #f4f9fd, stop:1 #e3eef7); }"));
    for (int i = 0; i < Legends; ++i) {
        const int top = LineTop + i * LineHeight;
        m_names[i] = new QLabel(QStringLiteral("项目%1").arg(i + 1), panel);
        m_names[i]->setObjectName(QStringLiteral("shareName%1").arg(i));
        m_names[i]->setTextFormat(Qt::PlainText); // names and notes come from the book
        m_names[i]->setGeometry(10, top, BoxLeft - 14, 18);
        m_bars[i] = new QFrame(box);
        m_bars[i]->setObjectName(QStringLiteral("shareBar%1").arg(i));
        m_bars[i]->setGeometry(BarLeft, top - box->y() + 1, 0, BarHeight);
        m_bars[i]->setStyleSheet(QStringLiteral("background: rgb(26, 140, 255); border: none;"));
        m_percents[i] = new QLabel(QStringLiteral("0%"), box);
        m_percents[i]->setObjectName(QStringLiteral("sharePercent%1").arg(i));
        // The percent label starts at the bar's left edge; fill moves it past the bar's end.
        m_percents[i]->setGeometry(BarLeft, top - box->y(), 60, 18);
    }
}

void SharePanel::createGrid()
{
    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("shareGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("项目名称"), QStringLiteral("金额"), QStringLiteral("百分比")});
    m_grid->setColumnWidth(0, 220);
    m_grid->setColumnWidth(1, 80);
    m_grid->setColumnWidth(2, 80);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_grid->horizontalHeader()->setFixedHeight(RowHeight);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    // The starting height of 30 holds about the header alone; fillGrid sets the real height.
    m_grid->setGeometry(0, GridTop, 220 + 80 + 80 + 2, 30);
}

void SharePanel::fill(const QString &title, const QList<ShareItem> &items)
{
    const qint64 total = ShareRanking::total(items);
    m_caption->setText(title + QStringLiteral("百分比"));
    m_total->setText(ShareRanking::totalText(total));
    fillGrid(items, total);

    for (int i = 0; i < Legends; ++i) {
        // Every line is hidden first, so lines left over from a longer previous list do not stay
        // visible.
        m_names[i]->hide();
        m_bars[i]->hide();
        m_percents[i]->hide();
    }
    const QList<LegendEntry> legend = ShareRanking::legend(items);
    for (int i = 0; i < legend.size() && i < Legends; ++i) {
        m_names[i]->setText(legend[i].name);
        m_bars[i]->resize(legend[i].barWidth, BarHeight);
        m_percents[i]->setText(legend[i].percent);
        // The percent label is placed 5 pixels past the bar's end; for a bar 100 pixels wide, that
        // is x 110 in the box.
        m_percents[i]->move(m_bars[i]->x() + legend[i].barWidth + 5, m_percents[i]->y());
        m_names[i]->show();
        m_bars[i]->show();
        m_percents[i]->show();
    }
}

void SharePanel::fillGrid(const QList<ShareItem> &items, qint64 total)
{
    // clearContents removes the old items before the row count is set for the new list.
    m_grid->clearContents();
    m_grid->setRowCount(int(items.size()));
    for (int row = 0; row < items.size(); ++row) {
        const QStringList cells = {items[row].name, QString::number(items[row].amount),
                                   ShareRanking::gridPercent(items[row].amount, total)};
        // Rows alternate colours, with even rows, starting from the first, in the yellowish tone.
        const QColor colour = row % 2 == 0 ? FirstRowColour : SecondRowColour;
        for (int column = 0; column < cells.size(); ++column) {
            auto *cell = new QTableWidgetItem(cells[column]);
            cell->setBackground(colour);
            m_grid->setItem(row, column, cell);
        }
    }
    // The head row counts as a row of the grid.
    m_grid->resize(m_grid->width(), ShareRanking::gridHeight(int(items.size()) + 1));
}
