#pragma once
// Qt's own texts in Russian: the standard buttons, the file, font and colour
// dialogs with their questions, and the reasons Qt gives for an error, so
// they read like the program's own texts whatever the system's locale.
#include <QString>
#include <QStringList>

namespace zelmor {

// The folders searched for Qt's Russian catalogues, first first: the copy
// installed beside the program, then Qt's own translations folder.
QStringList QtTranslationFolders();

// Loads Qt's Russian catalogues from the first folder of
// QtTranslationFolders() that holds them into the running application, and
// makes Russian the default locale, for the names Qt takes from it (file
// types in the file dialogs, months and days); the program's own texts and
// numbers never go through the locale. Returns the catalogue files loaded;
// empty when none was found (Qt's English texts stay).
QStringList InstallQtTranslations();

} // namespace zelmor
