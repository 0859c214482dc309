#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <typeindex>

// The windows of which the program shows one of a kind at a time. A window is made when it is
// first asked for and found again while it lives; the main window owns the shelf, and closes
// every window on it before the book closes at exit.
class SingleWindows
{
public:
    SingleWindows() = default;
    // Windows still living when the shelf goes are deleted with it.
    ~SingleWindows();
    SingleWindows(const SingleWindows &) = delete;
    SingleWindows &operator=(const SingleWindows &) = delete;

    // The living window of the kind, or the one make() returns now.
    template <typename Window, typename Make>
    Window &get(Make &&make)
    {
        QPointer<QWidget> &slot = m_windows[std::type_index(typeid(Window))];
        if (!slot)
            slot = make();
        return static_cast<Window &>(*slot);
    }

    // The living window of the kind, if there is one.
    template <typename Window>
    Window *find() const
    {
        return static_cast<Window *>(m_windows.value(std::type_index(typeid(Window))).data());
    }

    // Shows the window of the kind in front, made by make() when there is none.
    template <typename Window, typename Make>
    Window &show(Make &&make)
    {
        Window &window = get<Window>(std::forward<Make>(make));
        bringToFront(window);
        return window;
    }

    static void bringToFront(QWidget &window);

    // Closes every window that is open. A window that holds what it could not save may refuse;
    // false when one did.
    bool closeAll();

private:
    QHash<std::type_index, QPointer<QWidget>> m_windows;
};
