// The desktop's dialogs, driven offscreen through a timer that answers the
// modal dialog the call opens.
#include "platform/dialogs.h"
#include "tests/testsupport.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace zelmor {
namespace {

// Choosing a file that exists returns it at once: the dialog itself asks
// nothing, so the caller's question about appending or replacing is the
// only one.
TEST(QtDialogsTest, TheSaveDialogAsksNothingAboutAFileThatExists) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("old.log"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    int dialogs = 0;
    bool leftToCaller = false, dialogAsked = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            dialogAsked = true;
            box->done(QMessageBox::No);
        } else if (auto *d = qobject_cast<QFileDialog *>(modal)) {
            // Its second showing means the file was refused: give up.
            if (++dialogs > 1) {
                d->reject();
                return;
            }
            leftToCaller = d->testOption(QFileDialog::DontConfirmOverwrite);
            d->selectFile(existing);
            // Queued: a question it asks must find this timer free to answer it.
            QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        }
    });
    answer.start();
    QtDialogs desktop;
    const QString chosen = desktop.saveFileName(QStringLiteral("Сохранить"), QStringLiteral("Журнал|*.log"), dir.path());
    answer.stop();
    EXPECT_TRUE(leftToCaller);
    EXPECT_FALSE(dialogAsked);
    EXPECT_EQ(chosen, existing);
}

} // namespace
} // namespace zelmor
