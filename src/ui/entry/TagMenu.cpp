#include "TagMenu.h"

#include "store/UsageCounters.h"

#include <QMenu>

namespace {
// Marks the one action that is not a note, so that a stored note that reads "更多标签..." is
// still a note.
const char *const MoreTagsProperty = "moreTags";
} // namespace

TagMenu::TagMenu(BookDatabase &book, QWidget *owner) : QObject(owner), m_book(book), m_owner(owner)
{ }

std::unique_ptr<QMenu> TagMenu::build(EntryKind kind) const
{
    auto menu = std::make_unique<QMenu>(m_owner);
    menu->setObjectName(QStringLiteral("tagMenu"));
    menu->addAction(MoreTags)->setProperty(MoreTagsProperty, true);
    const QStringList notes = UsageCounters(m_book).eventsByUse(kind, NoteLimit);
    if (!notes.isEmpty())
        menu->addSeparator();
    for (const QString &note : notes) {
        // "&" would otherwise mark a shortcut letter and vanish from the item.
        QString caption = note;
        caption.replace(u'&', QStringLiteral("&&"));
        menu->addAction(caption)->setData(note);
    }
    return menu;
}

void TagMenu::show(EntryKind kind, const QPoint &at)
{
    const std::unique_ptr<QMenu> menu = build(kind);
    onChosen(menu->exec(at));
}

void TagMenu::onChosen(const QAction *action)
{
    if (!action)
        return;
    if (action->property(MoreTagsProperty).toBool())
        emit moreTagsChosen();
    else
        emit noteChosen(action->data().toString());
}
