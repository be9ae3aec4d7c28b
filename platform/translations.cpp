/*
 * Finds and installs Qt's Russian catalogues. QtTranslationFolders lists the candidate folders in
 * search order. InstallQtTranslations sets the Russian default locale, then loads each catalogue
 * from the first folder that holds qtbase_ru.qm, with every translator parented to the
 * application.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zelmor {

namespace {
// The modules whose texts reach the operator: widgets and dialogs, sound,
// serial ports.
const char *const Catalogues[] = {"qtbase_ru", "qtmultimedia_ru", "qtserialport_ru"};
} // namespace

QStringList QtTranslationFolders() {
    QStringList folders;
    // The folder beside the executable is taken from the application's directory, so it is offered
    // only once a QCoreApplication exists.
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zelmor-translations");
#ifdef ZELMOR_INSTALL_TRANSLATIONS_DIR
    folders << QStringLiteral(ZELMOR_INSTALL_TRANSLATIONS_DIR);
#endif
    folders << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Paths are cleaned before removeDuplicates, so a path through "/../" that equals Qt's own
    // folder counts once.
    for (QString &f : folders) f = QDir::cleanPath(f);
    folders.removeDuplicates();
    return folders;
}

QStringList InstallQtTranslations() {
    QStringList loaded;
    auto *app = QCoreApplication::instance();
    if (!app) return loaded;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    for (const QString &folder : QtTranslationFolders()) {
        // Every catalogue from one folder: the set of one Qt version.
        if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_ru.qm"))) continue;
        for (const char *name : Catalogues) {
            auto *t = new QTranslator(app);
            if (t->load(QLatin1String(name), folder) && QCoreApplication::installTranslator(t)) {
                loaded << t->filePath();
            } else {
                // A catalogue that fails to load or install is deleted at once instead of staying
                // parented to the application.
                delete t;
            }
        }
        // Only the first folder holding qtbase_ru.qm is tried, even when some of its other
        // catalogues failed.
        break;
    }
    return loaded;
}

} // namespace zelmor
