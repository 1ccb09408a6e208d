/*
 * Picks the message locale from the environment and loads the matching catalogues into the
 * application. InstallTranslations hands the translators to Qt but keeps owning them through the
 * list behind Installed(), which RemoveTranslations later unhooks and empties.
 */
#include "i18n/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace i18n {

namespace {
std::vector<std::unique_ptr<QTranslator>>& Installed() {
    static std::vector<std::unique_ptr<QTranslator>> installed;
    return installed;
}
} // namespace

QLocale MessagesLocale() {
    // The first non-empty variable decides alone, so LC_ALL=C wins over LANG=de_DE; a variable set
    // to nothing counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        QString value = qEnvironmentVariable(name);
        if (value.isEmpty())
            continue;
        // "de_DE.UTF-8@euro" -> "de_DE"
        value = value.section('.', 0, 0).section('@', 0, 0);
        // Tested after the cut, so "C.UTF-8" counts as C too.
        if (value.isEmpty() || value == "C" || value == "POSIX")
            return QLocale::c();
        return QLocale(value);
    }
    return QLocale::c();
}

bool InstallTranslations(QCoreApplication& app, const QLocale& locale) {
    if (locale.language() == QLocale::C || locale.language() == QLocale::English ||
        locale.language() == QLocale::AnyLanguage)
        return false;
    auto own = std::make_unique<QTranslator>();
    if (!own->load(locale, "vantrel", "_", ":/i18n"))
        return false;
    // Qt's own texts (Yes, No, Cancel in the standard boxes) when the system has them.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(qt.get());
        Installed().push_back(std::move(qt));
    }
    // Qt asks the translator installed last first, so the program's own texts take precedence over
    // Qt's.
    app.installTranslator(own.get());
    Installed().push_back(std::move(own));
    return true;
}

void RemoveTranslations(QCoreApplication& app) {
    for (auto& translator : Installed())
        app.removeTranslator(translator.get());
    Installed().clear();
}

} // namespace i18n
