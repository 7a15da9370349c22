/*
 * Builds the dialog that edits a playback speed as a percentage. Typed text and preset chips both
 * write the bound draft and then call refresh(), which derives the badge, the Apply button's state
 * and the chip highlights from the field's text. Submitting passes no value, so the draft must
 * already hold what the field shows.
 */
#include "App/Editor/UI/Sheets/ORYNCustomSpeedSheet.h"

#include "App/Editor/ClipPropertyDrafts.h"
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

// The values are plain numbers without a percent sign because a chip puts its value into the field
// and draft as it stands; the sign is added only to the chip's title. The order here is the order
// of the chips, and refresh() depends on it.
QStringList ORYNCustomSpeedSheet::presets()
{
    return {QStringLiteral("12.5"), QStringLiteral("25"),  QStringLiteral("50"), QStringLiteral("100"),
            QStringLiteral("150"),  QStringLiteral("200"), QStringLiteral("400")};
}

ORYNCustomSpeedSheet::ORYNCustomSpeedSheet(Binding<QString> draft, double currentSpeed, std::function<void()> onSubmit,
                                           std::function<void()> onCancel, QWidget* parent)
    : ORYNSheetSurface(ZODColor::bgPanel(), parent)
    , m_draft(std::move(draft))
{
    setObjectName(QStringLiteral("ORYNCustomSpeedSheet"));
    setFixedWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    column->addLayout(sheetHeader(QStringLiteral("gauge.open.with.lines.needle.33percent"), 16,
                                  QStringLiteral("Custom Speed"), 15, this));

    auto* body = new QVBoxLayout;
    body->setSpacing(8);
    QLabel* instruction = label(QStringLiteral("Enter speed as a percentage (e.g. 50 for slow-mo, 200 for fast):"),
                                ORYNType::systemFont(11), ZODColor::textSecondary(), this);
    instruction->setWordWrap(true);
    body->addWidget(instruction);

    auto* entry = new QHBoxLayout;
    entry->setSpacing(8);
    m_field = entryField(QStringLiteral("100"), ORYNType::monoFont(15, ORYNFontWeight::medium), ZODColor::bgDeep(),
                         true, 12, 8, this);
    m_field->setFixedWidth(120);
    m_field->setText(m_draft.get());
    setFocusProxy(m_field);
    // The draft is set on every edit, even when the text is not a valid percentage, so it may hold
    // unfinished input such as a lone minus sign.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_draft.set(t);
        refresh();
    });
    connect(m_field, &QLineEdit::returnPressed, this, [onSubmit] {
        if (onSubmit)
            onSubmit();
    });
    entry->addWidget(m_field);
    entry->addWidget(
        label(QStringLiteral("%"), ORYNType::systemFont(14, ORYNFontWeight::medium), ZODColor::textSecondary(), this));
    m_badge = new QLabel(this);
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setFont(ORYNType::monoFont(11));
    // Fixed in both directions, so the badge stays as large as its text and the stretch after it
    // takes the spare width.
    m_badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    entry->addWidget(m_badge, 0, Qt::AlignVCenter);
    entry->addStretch(1);
    body->addLayout(entry);

    auto* presetRow = new QHBoxLayout;
    presetRow->setSpacing(4);
    presetRow->setContentsMargins(0, 4, 0, 0);
    presetRow->addWidget(label(QStringLiteral("Presets:"), ORYNType::systemFont(10), ZODColor::textDisabled(), this));
    for (const QString& preset : presets()) {
        QPushButton* chip = chipButton(preset + u'%', ORYNType::systemFont(10), 4, 2, this);
        // Chips can be reached with Tab but do not take focus on a click, so after choosing a
        // preset with the mouse Return in the field still submits.
        chip->setFocusPolicy(Qt::TabFocus);
        // Setting text from code does not emit textEdited, so the draft and the display have to be
        // updated by hand here. The preset is captured by value because the loop variable is gone
        // by the time of the click.
        connect(chip, &QPushButton::clicked, this, [this, preset] {
            m_field->setText(preset);
            m_draft.set(preset);
            refresh();
        });
        m_presets.append(chip);
        presetRow->addWidget(chip);
    }
    presetRow->addStretch(1);
    body->addLayout(presetRow);
    // `currentSpeed` is a factor, not a percentage: 0.5 is shown as 50 and -1.0 as -100. The line
    // is written once and does not follow the draft.
    m_current = label(QStringLiteral("Current: ") + ClipPropertyDrafts::wholeSigned(currentSpeed * 100.0)
                          + QStringLiteral("%  \u2022  Negative values reverse the clip"),
                      ORYNType::systemFont(10), ZODColor::textDisabled(), this);
    body->addWidget(m_current);
    column->addLayout(body);

    const PanelFootButtons foot = footButtons(QStringLiteral("Apply"), onCancel, onSubmit, this);
    m_cancel = foot.cancel;
    m_apply = foot.apply;
    column->addLayout(foot.row);
    // Must come last, since refresh() uses the badge, the chips and the Apply button, which do not
    // all exist earlier. It also puts the first colours on the chips.
    refresh();
}

void ORYNCustomSpeedSheet::refresh()
{
    const QString draft = m_field->text();
    const std::optional<double> percent = ClipPropertyDrafts::parsePercent(draft);
    // Text that does not parse disables Apply and hides the badge; the badge then keeps its old
    // reading unseen until the next valid entry.
    m_apply->setEnabled(percent.has_value());
    m_badge->setVisible(percent.has_value());
    if (percent) {
        m_badge->setText(ClipPropertyDrafts::speedReading(*percent));
        // Only exactly 100 percent counts as normal and gets the quiet look. An entry of 50 gives
        // 0.5 and one of -100 gives -1.0, so both are drawn in gold.
        const bool normal = *percent / 100.0 == 1.0;
        const QColor ink = normal ? ZODColor::textSecondary() : ZODColor::aiGold();
        const QColor fill = normal ? QColor(Qt::transparent) : ZODColor::withOpacity(ZODColor::aiGold(), 0.12);
        PanelKit::styleLabelBadge(m_badge, fill, 4, 2, 8, ink);
    }
    // Pairs each chip with its value by index, which holds because the constructor made one chip
    // per entry in this same order.
    const QStringList values = presets();
    for (int i = 0; i < m_presets.size(); ++i) {
        // Presets match the text as typed, not its number: "50.0" highlights none.
        if (draft == values[i])
            setChipLook(m_presets[i], ZODColor::accent(), ZODColor::withOpacity(ZODColor::accent(), 0.12));
        else
            setChipLook(m_presets[i], ZODColor::textSecondary(), ZODColor::bgHover());
    }
}

void ORYNCustomSpeedSheet::showEvent(QShowEvent* event)
{
    // The base class handles the event first; then the field takes the keyboard each time the
    // sheet appears.
    ORYNSheetSurface::showEvent(event);
    m_field->setFocus(Qt::OtherFocusReason);
}

} // namespace oryn
