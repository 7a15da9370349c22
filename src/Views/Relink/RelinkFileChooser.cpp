#include "Views/Relink/RelinkFileChooser.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace oryn {

namespace {

constexpr auto kMessageLabelName = "relinkMessage";

} // namespace

void configureRelinkDialog(QFileDialog& dialog, const RelinkChooserRequest& request)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.chooseFolder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!request.nameFilters.isEmpty())
            dialog.setNameFilters(request.nameFilters);
    }
    if (!request.confirmLabel.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.confirmLabel);

    // The message sits above the dialog's own rows, spanning all columns.
    auto* message = dialog.findChild<QLabel*>(QString::fromLatin1(kMessageLabelName));
    if (!message) {
        message = new QLabel(&dialog);
        message->setObjectName(QString::fromLatin1(kMessageLabelName));
        message->setWordWrap(true);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            // Shift the dialog's rows down by rebuilding them one row lower.
            QList<std::tuple<QLayoutItem*, int, int, int, int>> items;
            for (int i = grid->count() - 1; i >= 0; --i) {
                int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
                grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
                items.append({grid->takeAt(i), row, column, rowSpan, columnSpan});
            }
            const int columns = std::max(1, grid->columnCount());
            grid->addWidget(message, 0, 0, 1, columns);
            for (const auto& [item, row, column, rowSpan, columnSpan] : items)
                grid->addItem(item, row + 1, column, rowSpan, columnSpan);
        } else if (dialog.layout()) {
            dialog.layout()->addWidget(message);
        }
    }
    message->setText(request.message);
    message->setVisible(!request.message.isEmpty());
}

RelinkChooser makeRelinkFileChooser(QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    return [owner](const RelinkChooserRequest& request) -> std::optional<QString> {
        QFileDialog dialog(owner.data());
        configureRelinkDialog(dialog, request);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen.first();
    };
}

} // namespace oryn
