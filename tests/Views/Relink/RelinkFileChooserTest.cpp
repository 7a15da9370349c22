#include "Views/Relink/RelinkFileChooser.h"

#include "Core/Store/MediaRelinkStore.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

RelinkChooserRequest fileRequest()
{
    RelinkChooserRequest request;
    request.title = QStringLiteral("Locate interview.mov");
    request.message = QStringLiteral("Locate the original file for: interview.mov");
    request.confirmLabel = QStringLiteral("Select");
    request.nameFilters = MediaRelinkStore::mediaNameFilters();
    return request;
}

QPushButton* acceptButton(QFileDialog& dialog)
{
    auto* box = dialog.findChild<QDialogButtonBox*>();
    return box ? box->button(QDialogButtonBox::Open) : nullptr;
}

TEST(RelinkFileChooser, FileDialogCarriesTheRequestsTextsAndRules)
{
    QFileDialog dialog;
    configureRelinkDialog(dialog, fileRequest());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Locate interview.mov"));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QStringLiteral("Select"));
    EXPECT_EQ(dialog.nameFilters(), MediaRelinkStore::mediaNameFilters());
    auto* message = dialog.findChild<QLabel*>(QStringLiteral("relinkMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Locate the original file for: interview.mov"));
    ASSERT_NE(acceptButton(dialog), nullptr);
    EXPECT_EQ(acceptButton(dialog)->text(), QStringLiteral("Select"));

    // Set up twice (the dialog reused for a folder): one message, the new text.
    RelinkChooserRequest folder;
    folder.title = QStringLiteral("Locate Media Folder");
    folder.message = QStringLiteral("Select the folder containing the original media files");
    folder.confirmLabel = QStringLiteral("Use Folder");
    folder.chooseFolder = true;
    configureRelinkDialog(dialog, folder);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(dialog.findChildren<QLabel*>(QStringLiteral("relinkMessage")).size(), 1);
    EXPECT_EQ(message->text(), folder.message);
}

/// Answers the next modal file dialog: picks `path` and accepts, or cancels.
void answerNextDialog(const QString& path, bool accept)
{
    QTimer::singleShot(0, [path, accept] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (!accept) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // Pressing the confirm button runs the dialog's own acceptance checks.
        QPushButton* confirm = acceptButton(*dialog);
        ASSERT_NE(confirm, nullptr);
        confirm->click();
    });
}

TEST(RelinkFileChooser, ReturnsTheChosenFileOrNoneWhenCancelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("interview.mov"));
    QFile media(file);
    ASSERT_TRUE(media.open(QIODevice::WriteOnly));
    media.write("not really a movie");
    media.close();

    QWidget window;
    const RelinkChooser chooser = makeRelinkFileChooser(&window);
    RelinkChooserRequest request = fileRequest();
    request.nameFilters = {QStringLiteral("Media files (*.mov)")};

    answerNextDialog(file, true);
    const auto chosen = chooser(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QDir(*chosen).canonicalPath(), QDir(file).canonicalPath());

    answerNextDialog(file, false);
    EXPECT_FALSE(chooser(request).has_value());
}

TEST(RelinkFileChooser, OutlivingItsParentStillWorks)
{
    RelinkChooser chooser;
    {
        QWidget window;
        chooser = makeRelinkFileChooser(&window);
    }
    answerNextDialog(QString(), false);
    EXPECT_FALSE(chooser(fileRequest()).has_value());
}

} // namespace
} // namespace oryn
