/*
 * Builds the small dialog that edits a duration as text. Typing goes straight into the bound
 * draft, and the Return key and the Apply button call the same submit callback, which takes no
 * text and so relies on the draft being current.
 */
#include "App/Editor/UI/Sheets/ORYNChangeDurationSheet.h"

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

ORYNChangeDurationSheet::ORYNChangeDurationSheet(Binding<QString> draft, std::function<void()> onSubmit,
                                                 std::function<void()> onCancel, QWidget* parent)
    : ORYNSheetSurface(ZODColor::bgPanel(), parent)
    , m_draft(std::move(draft))
{
    setObjectName(QStringLiteral("ORYNChangeDurationSheet"));
    setFixedWidth(320);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    column->addLayout(sheetHeader(QStringLiteral("clock.badge"), 16, QStringLiteral("Change Duration"), 15, this));

    auto* entry = new QVBoxLayout;
    entry->setSpacing(8);
    entry->addWidget(label(QStringLiteral("Enter new duration (MM:SS:FF or SS:FF):"), ORYNType::systemFont(11),
                           ZODColor::textSecondary(), this));
    m_field = entryField(QStringLiteral("0:00:00"), ORYNType::monoFont(15, ORYNFontWeight::medium), ZODColor::bgDeep(),
                         true, 12, 8, this);
    // The field is filled before the connections are made, and textEdited reports only the user's
    // edits, so showing the draft never writes it back.
    m_field->setText(m_draft.get());
    // The host focuses the sheet when it shows it: that focus goes to the field.
    setFocusProxy(m_field);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& t) { m_draft.set(t); });
    // The callback is copied, since the Apply button further down needs it as well. An empty one
    // makes Return do nothing.
    connect(m_field, &QLineEdit::returnPressed, this, [onSubmit] {
        if (onSubmit)
            onSubmit();
    });
    entry->addWidget(m_field);
    column->addLayout(entry);

    const PanelFootButtons foot = footButtons(QStringLiteral("Apply"), onCancel, onSubmit, this);
    m_cancel = foot.cancel;
    m_apply = foot.apply;
    column->addLayout(foot.row);
}

void ORYNChangeDurationSheet::showEvent(QShowEvent* event)
{
    ORYNSheetSurface::showEvent(event);
    // Runs on each show, after the base class has handled the event, so a sheet shown again is
    // ready for typing.
    m_field->setFocus(Qt::OtherFocusReason);
}

} // namespace oryn
