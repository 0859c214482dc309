/*
 * Keeps controls at the distances from their parent's edges that they had when attached. Each
 * parent gets at most one AnchorLayout, a child QObject found by its object name. It watches the
 * parent's resize events and places every recorded control again. attach must be called after the
 * control and its parent have their starting geometry, because the margins are measured at that
 * moment.
 */
#include "AnchorLayout.h"

#include <QEvent>
#include <QWidget>

AnchorLayout::AnchorLayout(QWidget *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("AnchorLayout"));
    // The event filter on the parent is what drives placement, and the layout is owned by that
    // parent.
    parent->installEventFilter(this);
}

AnchorLayout *AnchorLayout::layoutOf(QWidget *parent)
{
    // Only a direct child with this object name is reused. Every control attached under the same
    // parent therefore lands in one list.
    if (auto *existing = parent->findChild<AnchorLayout *>(QStringLiteral("AnchorLayout"), Qt::FindDirectChildrenOnly))
        return existing;
    return new AnchorLayout(parent);
}

void AnchorLayout::attach(QWidget *control, bool left, bool top, bool right, bool bottom)
{
    QWidget *parent = control ? control->parentWidget() : nullptr;
    // A null control or one without a parent widget is ignored without error.
    if (!parent)
        return;
    const QRect geometry = control->geometry();
    const QSize client = parent->size();
    Anchor anchor;
    anchor.control = control;
    anchor.leftMargin = geometry.x();
    anchor.topMargin = geometry.y();
    // For example, a control at x 10 and width 100 in a parent 300 wide gets a right margin of 300
    // - 10 - 100 = 190.
    anchor.rightMargin = client.width() - geometry.x() - geometry.width();
    anchor.bottomMargin = client.height() - geometry.y() - geometry.height();
    anchor.width = geometry.width();
    anchor.height = geometry.height();
    anchor.left = left;
    anchor.top = top;
    anchor.right = right;
    anchor.bottom = bottom;
    layoutOf(parent)->m_anchors.append(anchor);
}

void AnchorLayout::attach(QWidget *control, Preset preset)
{
    switch (preset) {
    case AllSides:
        attach(control, true, true, true, true);
        break;
    case LeftBottom:
        attach(control, true, false, false, true);
        break;
    case RightBottom:
        attach(control, false, false, true, true);
        break;
    case LeftTopBottom:
        attach(control, true, true, false, true);
        break;
    case LeftRightBottom:
        attach(control, true, false, true, true);
        break;
    case TopRightBottom:
        attach(control, false, true, true, true);
        break;
    }
}

bool AnchorLayout::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes of other watched objects pass through untouched. The event is always handed on, so
    // the parent still handles its own resize.
    if (event->type() == QEvent::Resize && watched == parent()) {
        const QSize client = static_cast<QWidget *>(watched)->size();
        for (const Anchor &anchor : std::as_const(m_anchors))
            place(anchor, client);
    }
    return QObject::eventFilter(watched, event);
}

void AnchorLayout::place(const Anchor &anchor, const QSize &client) const
{
    QWidget *control = anchor.control;
    // QPointer becomes null once a control is deleted, so its anchor is skipped instead of
    // touching freed memory.
    if (!control)
        return;
    QRect geometry = control->geometry();

    // Continuing the example, when the parent grows to 400, left and right give a width of 400 -
    // 10 - 190 = 200, while right alone moves x to 400 - 100 - 190 = 110. Without right, x and
    // width stay as they are.
    if (anchor.left && anchor.right)
        geometry.setWidth(client.width() - anchor.leftMargin - anchor.rightMargin);
    else if (anchor.right)
        geometry.moveLeft(client.width() - anchor.width - anchor.rightMargin);

    // Vertically, top and bottom stretch the height. A control without top follows the bottom edge
    // whether or not bottom is set, and top alone keeps its place.
    if (anchor.top && anchor.bottom)
        geometry.setHeight(client.height() - anchor.topMargin - anchor.bottomMargin);
    else if (!anchor.top)
        geometry.moveTop(client.height() - anchor.height - anchor.bottomMargin);

    control->setGeometry(geometry);
}
