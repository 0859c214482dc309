#pragma once

#include "store/EntryRow.h"

#include <QObject>

#include <memory>

class BookDatabase;
class QAction;
class QMenu;
class QPoint;
class QWidget;

// The pop-up menu beside the note box: "更多标签..." and the book's most used notes of the kind.
class TagMenu : public QObject
{
    Q_OBJECT
public:
    static inline const QString MoreTags = QStringLiteral("更多标签...");
    static constexpr int NoteLimit = 17;

    TagMenu(BookDatabase &book, QWidget *owner);

    // Builds the menu, runs it at the position and acts on the choice.
    void show(EntryKind kind, const QPoint &at);

signals:
    void noteChosen(const QString &note);
    void moreTagsChosen();

private:
    // A new menu for the kind, owned by the caller.
    std::unique_ptr<QMenu> build(EntryKind kind) const;
    // Acts on an action of a menu that build() made; nullptr (nothing chosen) does nothing.
    void onChosen(const QAction *action);

    BookDatabase &m_book;
    QWidget *m_owner;
};
