// Qt's own texts after the start-up's translation step: standard buttons,
// the file dialog's words and Qt's error reasons read in Russian.
#include "platform/translations.h"
#include "tests/testsupport.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace zelmor {
namespace {

QString Plain(QString text) { return text.remove(u'&'); }

TEST(QtTranslationsTest, StandardButtonsDialogsAndErrorsReadInRussian) {
    bool present = false;
    for (const QString &folder : QtTranslationFolders()) present |= QFileInfo::exists(folder + "/qtbase_ru.qm");
    if (!present) GTEST_SKIP() << "Qt's Russian catalogues (qt6-translations-l10n) are not installed";

    const QStringList loaded = InstallQtTranslations();
    ASSERT_FALSE(loaded.isEmpty());
    EXPECT_TRUE(loaded[0].endsWith("qtbase_ru.qm")) << loaded[0].toStdString();

    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel |
                         QDialogButtonBox::Save | QDialogButtonBox::Open);
    EXPECT_EQ(Plain(box.button(QDialogButtonBox::Yes)->text()), "Да");
    EXPECT_EQ(Plain(box.button(QDialogButtonBox::No)->text()), "Нет");
    EXPECT_EQ(Plain(box.button(QDialogButtonBox::Cancel)->text()), "Отмена");
    EXPECT_EQ(Plain(box.button(QDialogButtonBox::Save)->text()), "Сохранить");
    EXPECT_EQ(Plain(box.button(QDialogButtonBox::Open)->text()), "Открыть");
    // The start-up's purge question says "нажмите ДА" over these.
    QMessageBox question(QMessageBox::Question, "Удаление пустых строк", "Если вы хотите удалить пустые строки нажмите ДА",
                         QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(Plain(question.button(QMessageBox::Yes)->text()), "Да");
    EXPECT_EQ(Plain(question.button(QMessageBox::No)->text()), "Нет");

    // The file dialog's own words and Qt's reasons for a failed open or write.
    EXPECT_EQ(Plain(QCoreApplication::translate("QFileDialog", "File &name:")), "Имя файла:");
    EXPECT_TRUE(QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable").startsWith("Существующий файл"));
    QTemporaryDir dir;
    QFile missing(dir.filePath("no folder/test.log"));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(missing.errorString(), "Файл или каталог не существует");
    // The names Qt takes from the locale.
    EXPECT_EQ(QLocale().monthName(12), "декабря");
}

} // namespace
} // namespace zelmor
