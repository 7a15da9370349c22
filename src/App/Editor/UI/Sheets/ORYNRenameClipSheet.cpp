#include "App/Editor/UI/Sheets/ORYNRenameClipSheet.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelFootButtons.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

using namespace PanelKit;

ORYNRenameClipSheet::ORYNRenameClipSheet(Binding<QString> draft, std::function<void()> onSubmit,
                                         std::function<void()> onCancel, QWidget* parent)
    : ORYNSheetSurface(ZODColor::bgPanel(), parent)
    , m_draft(std::move(draft))
{
    setObjectName(QStringLiteral("ORYNRenameClipSheet"));
    setFixedWidth(300);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    column->addLayout(sheetHeader(QStringLiteral("pencil"), 16, QStringLiteral("Rename Clip"), 15, this));

    m_field = entryField(QStringLiteral("Clip name"), ORYNType::systemFont(14, ORYNFontWeight::medium),
                         ZODColor::bgDeep(), true, 12, 8, this);
    m_field->setText(m_draft.get());
    // The host focuses the sheet when it shows it: that focus goes to the field.
    setFocusProxy(m_field);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_draft.set(t);
        syncButton();
    });
    // Return submits whatever the field holds; the editor ignores a blank name.
    connect(m_field, &QLineEdit::returnPressed, this, [onSubmit] {
        if (onSubmit)
            onSubmit();
    });
    column->addWidget(m_field);

    const PanelFootButtons foot = footButtons(QStringLiteral("Rename"), onCancel, onSubmit, this);
    m_cancel = foot.cancel;
    m_apply = foot.apply;
    column->addLayout(foot.row);
    syncButton();
}

void ORYNRenameClipSheet::syncButton()
{
    m_apply->setEnabled(!m_field->text().trimmed().isEmpty());
}

void ORYNRenameClipSheet::showEvent(QShowEvent* event)
{
    ORYNSheetSurface::showEvent(event);
    m_field->setFocus(Qt::OtherFocusReason);
}

} // namespace oryn
