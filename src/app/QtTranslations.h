#pragma once

#include <QLocale>

// Qt's own texts (the buttons of message boxes, the print dialog, the file chooser, the web
// view's menus) in Chinese, to match the program's texts, which are Chinese in every locale.
namespace QtTranslations {

// The locale whose translations are loaded: the user's own when it is a Chinese one (so that
// a user of traditional characters keeps them), simplified Chinese for every other locale.
QLocale chosenFor(const QLocale &userLocale);

// Loads Qt's translations (Debian's qt6-translations-l10n) for the chosen locale and installs
// them in the running application. Returns false when none could be loaded; the program then
// still works, with Qt's texts in English.
bool install(const QLocale &userLocale = QLocale::system());

} // namespace QtTranslations
