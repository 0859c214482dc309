#pragma once

#include "ui/stats/ShareRanking.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QTableWidget;

// One side of a share breakdown: a framed panel with the ten largest shares as bars and
// percentages and the total, and below it a grid with every item.
class SharePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Legends = 10;
    static constexpr int PanelWidth = 411;
    static constexpr int PanelHeight = 274;

    explicit SharePanel(QWidget *parent = nullptr);

    // Shows the ranked items under the title ("人员支出").
    void fill(const QString &title, const QList<ShareItem> &items);

private:
    void createPanel();
    void createGrid();
    void fillGrid(const QList<ShareItem> &items, qint64 total);

    QLabel *m_caption = nullptr;
    QLabel *m_total = nullptr;
    std::array<QLabel *, Legends> m_names{};
    std::array<QFrame *, Legends> m_bars{};
    std::array<QLabel *, Legends> m_percents{};
    QTableWidget *m_grid = nullptr;
};
