/*
 * Lays out a small form of a title, a name field with a hint, and two buttons, and ties the field
 * to a draft string owned elsewhere. The draft fills the field once at construction, and each edit
 * by the user is written back at once. The save handler takes no arguments, so the name reaches it
 * through the draft alone. The sheet does not check the name or close itself; both are left to the
 * handlers.
 */
#include "App/Editor/UI/ORYNSaveVersionSheet.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKitLooks.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace oryn {

ORYNSaveVersionSheet::ORYNSaveVersionSheet(Binding<QString> draft, std::function<void()> onSave,
                                           std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent)
    , m_draft(std::move(draft))
{
    // With 20 px margins on both sides this leaves 320 px for the field and the button row.
    setFixedWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addWidget(EditorChrome::label(QStringLiteral("Save a Version"),
                                          ORYNType::systemFont(14, ORYNFontWeight::semibold), ZODColor::textPrimary(),
                                          this));
    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(6);
    fieldColumn->addWidget(EditorChrome::label(QStringLiteral("Version Name"),
                                               ORYNType::systemFont(10, ORYNFontWeight::medium),
                                               ZODColor::textSecondary(), this));
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(QStringLiteral("e.g. Before Color Grade"));
    m_field->setFont(ORYNType::systemFont(12));
    using PanelKit::SheetColour;
    PanelKit::styleLook(m_field,
                        {.normal = {.text = SheetColour::hex(ZODColor::textPrimary()),
                                    .fill = SheetColour::hex(ZODColor::bgDeep()),
                                    .edge = PanelKit::SheetEdge(1, SheetColour::hex(ZODColor::borderSubtle())),
                                    .radius = 6,
                                    .padding = 8}});
    m_field->setText(m_draft.get());
    // textEdited fires for the user's edits but not for setText, so filling the field from the
    // draft does not write back to it.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) { m_draft.set(text); });
    // This handler holds its own copy of onSave, because the original is moved into the Save
    // button further down. Moving it before this point would leave Return with nothing to call.
    connect(m_field, &QLineEdit::returnPressed, this, [onSave] {
        if (onSave)
            onSave();
    });
    fieldColumn->addWidget(m_field);
    fieldColumn->addWidget(EditorChrome::label(QStringLiteral("Leave blank to use the current timestamp."),
                                               ORYNType::systemFont(9), ZODColor::textDisabled(), this));
    column->addLayout(fieldColumn);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    m_cancel = EditorChrome::flatButton(QStringLiteral("Cancel"), ORYNType::systemFont(11), ZODColor::textSecondary(),
                                        Qt::transparent, 4, 4, 4, std::move(onCancel), Qt::transparent, this);
    m_save = EditorChrome::flatButton(QStringLiteral("Save"), ORYNType::systemFont(11), ZODColor::textPrimary(),
                                      ZODColor::accent(), 5, 16, 4, std::move(onSave), Qt::transparent, this);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
}

void ORYNSaveVersionSheet::showEvent(QShowEvent* event)
{
    // The focus request waits for the next event-loop turn, when showing has finished. Using the
    // field as the timer's context drops the request if the field is deleted first.
    QWidget::showEvent(event);
    // Typing starts in the name field at once.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

void ORYNSaveVersionSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::borderSubtle(), 1));
    p.setBrush(ZODColor::bgPanel());
    // Inset by half the pen's width so the edge is not clipped at the widget's border.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace oryn
