#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtTranslations {

namespace {

// The catalogues of the Qt modules whose windows the program shows.
const char *const Catalogues[] = {"qtbase", "qtwebengine"};

const QLocale SimplifiedChinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);

bool load(QTranslator &translator, const QLocale &locale, const QString &catalogue)
{
    return translator.load(locale, catalogue, QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace

QLocale chosenFor(const QLocale &userLocale)
{
    return userLocale.language() == QLocale::Chinese ? userLocale : SimplifiedChinese;
}

bool install(const QLocale &userLocale)
{
    const QLocale locale = chosenFor(userLocale);
    bool installed = false;
    for (const char *catalogue : Catalogues) {
        // Owned by the application, which keeps its translators until it ends.
        auto *translator = new QTranslator(QCoreApplication::instance());
        const QString name = QLatin1String(catalogue);
        // Not every catalogue exists for every Chinese locale; simplified Chinese always does.
        if (load(*translator, locale, name) || load(*translator, SimplifiedChinese, name)) {
            installed = QCoreApplication::installTranslator(translator) || installed;
        } else {
            delete translator;
        }
    }
    return installed;
}

} // namespace QtTranslations
