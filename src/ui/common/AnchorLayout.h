#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVector>

class QWidget;

// Keeps child controls at fixed distances from chosen edges of their parent when the parent is
// resized. A control anchored left and right stretches with the width, one anchored only right
// follows the right edge; the same holds vertically.
class AnchorLayout : public QObject
{
    Q_OBJECT
public:
    // Numbered anchor sets used across the windows.
    enum Preset {
        AllSides = 1, // left, top, right, bottom
        LeftBottom = 2, // left, bottom
        RightBottom = 3, // right, bottom
        LeftTopBottom = 4, // left, top, bottom
        LeftRightBottom = 5, // left, right, bottom
        TopRightBottom = 6, // top, right, bottom
    };

    // Records the control's present distances from its parent's edges.
    static void attach(QWidget *control, bool left, bool top, bool right, bool bottom);
    static void attach(QWidget *control, Preset preset);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Anchor
    {
        QPointer<QWidget> control;
        int leftMargin = 0;
        int topMargin = 0;
        int rightMargin = 0;
        int bottomMargin = 0;
        int width = 0;
        int height = 0;
        bool left = false;
        bool top = false;
        bool right = false;
        bool bottom = false;
    };

    explicit AnchorLayout(QWidget *parent);
    static AnchorLayout *layoutOf(QWidget *parent);
    void place(const Anchor &anchor, const QSize &client) const;

    QVector<Anchor> m_anchors;
};
