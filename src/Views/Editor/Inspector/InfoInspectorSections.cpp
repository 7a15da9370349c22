// The info inspector's tagging and edit-context sections: colour label, rating,
// keywords, audition, AI metadata, clip markers and transcription. Each is rebuilt
// from the inputs on every sync; the sections keep no state of their own.

#include "Core/Models/TextCase.h"
#include "Core/Store/Inspector/AudioInspectorRules.h"
#include "Core/Store/Inspector/InfoInspectorRules.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/ORYNInfoRow.h"
#include "Views/Components/ORYNInspectorRow.h"
#include "Views/Editor/Inspector/FlowChipRow.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/ORYNInfoInspector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace oryn {

using R = InfoInspectorRules;

namespace {

QWidget* hrow(QWidget* parent, QHBoxLayout*& row, int spacing, QMargins margins = {})
{
    auto* w = new QWidget(parent);
    row = new QHBoxLayout(w);
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    return w;
}

} // namespace

void ORYNInfoInspector::buildColorLabel()
{
    clearLayout(m_labelBody);
    if (!m_inputs.clip)
        return;
    auto* owner = section(QStringLiteral("COLOR LABEL"));
    const Clip& clip = *m_inputs.clip;
    QHBoxLayout* row = nullptr;
    auto* line = hrow(owner, row, 8);
    for (const InspectorColorLabel& entry : R::colorLabels()) {
        const bool selected = clip.details().colorLabel == entry.id;
        auto* swatch = new ColorSwatchButton(entry.color, 18, selected, line);
        swatch->setObjectName(QStringLiteral("swatch_") + entry.id);
        const QString tip = entry.display + QStringLiteral(" label");
        swatch->setToolTip(selected ? QStringLiteral("Clear ") + tip : tip);
        connect(swatch, &QAbstractButton::clicked, this, [this, id = entry.id] {
            if (m_callbacks.onColorLabelChange)
                m_callbacks.onColorLabelChange(R::swatchChoice(m_inputs.clip, id));
        });
        row->addWidget(swatch);
    }
    row->addStretch(1);
    if (clip.details().colorLabel) {
        auto* clear = new InspectorSymbolButton(QStringLiteral("xmark.circle"), 12, ZODColor::textSecondary(), line);
        clear->setObjectName(QStringLiteral("clearLabel"));
        clear->setToolTip(QStringLiteral("Clear label"));
        connect(clear, &QAbstractButton::clicked, this, [this] {
            if (m_callbacks.onColorLabelChange)
                m_callbacks.onColorLabelChange(std::nullopt);
        });
        row->addWidget(clear);
    }
    m_labelBody->addWidget(line);
    if (clip.details().colorLabel)
        m_labelBody->addWidget(inspectorText(TextCase::capitalizedWords(*clip.details().colorLabel), 10,
                                             ZODColor::textSecondary(), owner));
}

void ORYNInfoInspector::buildRating()
{
    clearLayout(m_ratingBody);
    if (!m_inputs.clip)
        return;
    auto* owner = section(QStringLiteral("RATING"));
    const auto rating = m_inputs.clip->details().rating;
    QHBoxLayout* row = nullptr;
    auto* line = hrow(owner, row, 8);
    for (int star = 1; star <= 5; ++star) {
        const bool filled = rating.value_or(0) >= star;
        auto* button = new InspectorSymbolButton(filled ? QStringLiteral("star.fill") : QStringLiteral("star"), 16,
                                                 filled ? ZODColor::aiGold() : ZODColor::textDisabled(), line);
        button->setObjectName(QStringLiteral("star%1").arg(star));
        button->setToolTip(R::starTooltip(star, rating));
        connect(button, &QAbstractButton::clicked, this, [this, star] {
            if (m_callbacks.onRatingChange && m_inputs.clip)
                m_callbacks.onRatingChange(R::starChoice(star, m_inputs.clip->details().rating));
        });
        row->addWidget(button);
    }
    row->addStretch(1);
    if (rating) {
        const QColor color = *rating >= 4 ? ZODColor::aiGold()
            : *rating == 3                ? ZODColor::textSecondary()
                                          : ZODColor::literal(0.82, 0.22, 0.22);
        row->addWidget(inspectorText(R::ratingName(*rating), 10, color, line, ORYNFontWeight::medium));
    }
    m_ratingBody->addWidget(line);
}

void ORYNInfoInspector::buildKeywords()
{
    clearLayout(m_chipBody);
    if (!m_inputs.clip || !m_inputs.clip->details().keywords || m_inputs.clip->details().keywords->isEmpty())
        return;
    auto* chips = new FlowChipRow(
        QStringList(*m_inputs.clip->details().keywords), ZODColor::literal(0.2, 0.65, 0.4),
        [this](const QString& keyword) {
            if (m_callbacks.onKeywordsChange)
                m_callbacks.onKeywordsChange(R::keywordsAfterRemoving(m_inputs.clip, keyword));
        },
        section(QStringLiteral("KEYWORDS")));
    m_chipBody->addWidget(chips);
}

void ORYNInfoInspector::buildAudition()
{
    clearLayout(m_auditionBody);
    if (!m_inputs.clip || !m_inputs.clip->details().auditionGroupID)
        return;
    auto* owner = section(QStringLiteral("AUDITION"));
    QHBoxLayout* top = nullptr;
    auto* head = hrow(owner, top, 8);
    top->addWidget(
        new SymbolView(QStringLiteral("film.stack"), 14, ZODColor::withOpacity(ZODColor::orange(), 0.9), head));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(inspectorText(R::takeLine(*m_inputs.clip, m_inputs.auditionTakeCount), 11, ZODColor::textPrimary(),
                                   head, ORYNFontWeight::semibold));
    texts->addWidget(
        inspectorText(QStringLiteral("Cycle takes to audition alternatives"), 9, ZODColor::textSecondary(), head));
    top->addLayout(texts);
    top->addStretch(1);
    m_auditionBody->addWidget(head);

    QHBoxLayout* buttons = nullptr;
    auto* line = hrow(owner, buttons, 8);
    const auto make = [&](const QString& text, const QString& symbol, bool symbolFirst, const QColor& fg,
                          const QColor& bg, ORYNFontWeight weight, const std::function<void()>& action) {
        auto* b = new InspectorFillButton(bg, 8, line);
        b->setObjectName(text);
        auto* icon = new SymbolView(symbol, 9, fg, b);
        auto* label = inspectorText(text, 10, fg, b, weight);
        b->row()->addWidget(symbolFirst ? static_cast<QWidget*>(icon) : label);
        b->row()->addWidget(symbolFirst ? static_cast<QWidget*>(label) : icon);
        b->setEnabled(bool(action));
        connect(b, &QAbstractButton::clicked, this, [action] {
            if (action)
                action();
        });
        return b;
    };
    buttons->addWidget(make(QStringLiteral("Prev"), QStringLiteral("chevron.left"), true, ZODColor::textSecondary(),
                            ZODColor::ink3(), ORYNFontWeight::medium, m_callbacks.onPickPrevTake));
    buttons->addWidget(make(QStringLiteral("Next"), QStringLiteral("chevron.right"), false, ZODColor::primary(),
                            ZODColor::withOpacity(ZODColor::primary(), 0.12), ORYNFontWeight::medium,
                            m_callbacks.onPickNextTake));
    buttons->addStretch(1);
    buttons->addWidget(make(QStringLiteral("Finalize"), QStringLiteral("checkmark.circle.fill"), true,
                            ZODColor::textPrimary(), ZODColor::withOpacity(ZODColor::primary(), 0.8),
                            ORYNFontWeight::semibold, m_callbacks.onFinalizeAudition));
    m_auditionBody->addWidget(line);
}

void ORYNInfoInspector::buildMetadata()
{
    clearLayout(m_metadataBody);
    auto* owner = section(QStringLiteral("AI METADATA"));
    const auto& clip = m_inputs.clip;

    // The role menu: the current role and an up-and-down chevron; it opens a menu of roles.
    auto* menuButton = new InspectorFillButton(Qt::transparent, 4);
    menuButton->setObjectName(QStringLiteral("roleMenu"));
    menuButton->row()->setContentsMargins(4, 1, 2, 1);
    const QColor fg = clip && clip->details().semanticRole ? ZODColor::textPrimary() : ZODColor::textSecondary();
    menuButton->row()->addWidget(inspectorText(ShownText::escaped(R::roleText(clip)), 11, fg, menuButton));
    menuButton->row()->addWidget(
        new SymbolView(QStringLiteral("chevron.up.chevron.down"), 8, ZODColor::textSecondary(), menuButton));
    menuButton->setEnabled(bool(m_callbacks.onRoleChange));
    auto* menu = new QMenu(menuButton);
    menu->setObjectName(QStringLiteral("roleMenuItems"));
    const QString current = R::currentMenuRole(clip);
    for (const QString& role : R::roleMenuRoles()) {
        QAction* action = menu->addAction(AudioInspectorRules::roleName(TextCase::capitalizedWords(role)));
        action->setCheckable(true);
        action->setChecked(role == current);
        connect(action, &QAction::triggered, this, [this, role] {
            if (m_callbacks.onRoleChange)
                m_callbacks.onRoleChange(role == QLatin1String("unassigned") ? std::nullopt : std::optional(role));
        });
    }
    connect(menuButton, &QAbstractButton::clicked, menu,
            [menuButton, menu] { menu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height()))); });
    m_metadataBody->addWidget(new ORYNInspectorRow(QStringLiteral("Role"), menuButton, owner));

    const auto info = [&](const QString& label, const QString& value) {
        m_metadataBody->addWidget(new ORYNInfoRow(label, value, owner));
    };
    if (clip && clip->details().subrole && !clip->details().subrole->isEmpty())
        info(QStringLiteral("Subrole"), *clip->details().subrole);
    info(QStringLiteral("AI Generated"),
         clip && clip->details().aiGenerated == true ? QStringLiteral("Yes") : QStringLiteral("No"));
    info(QStringLiteral("Relationship"), R::relationshipText(clip));
    info(QStringLiteral("Protected"),
         clip && clip->details().constraints && clip->details().constraints->protectedRegion ? QStringLiteral("Yes")
                                                                                             : QStringLiteral("No"));
    info(QStringLiteral("Sync Group"),
         clip && clip->details().syncGroupID ? *clip->details().syncGroupID : QStringLiteral("\u2014"));
    if (clip && clip->details().keywords && !clip->details().keywords->isEmpty())
        info(QStringLiteral("Keywords"), QStringList(*clip->details().keywords).join(QStringLiteral(", ")));
    if (clip && clip->details().audioEditOffset)
        info(QStringLiteral("Split Edit"), R::splitEditText(*clip->details().audioEditOffset));
}

void ORYNInfoInspector::buildMarkers()
{
    clearLayout(m_markersBody);
    auto* owner = section(QStringLiteral("CLIP MARKERS"));
    for (const Marker& marker : R::sortedClipMarkers(m_inputs.clipMarkers)) {
        auto* row = new InspectorFillButton(ZODColor::withOpacity(ZODColor::bgHover(), 0.4), 4, owner);
        row->setObjectName(QStringLiteral("marker_") + marker.id);
        row->setCursor(Qt::ArrowCursor);
        row->row()->setContentsMargins(2, 2, 2, 2);
        row->row()->setSpacing(8);
        auto* glyph = new ShapeGlyph(R::markerKindSymbol(marker.kind), 9, R::markerKindColor(marker.kind), row);
        glyph->setFixedWidth(12);
        row->row()->addWidget(glyph);
        auto* name = inspectorText(marker.name.isEmpty() ? QStringLiteral("Marker") : marker.name, 10,
                                   ZODColor::textPrimary(), row);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->row()->addWidget(name, 1);
        const qint64 frame = R::markerTimelineFrame(m_inputs.clip, marker);
        row->row()->addWidget(inspectorText(R::markerTime(frame, m_inputs.timelineFrameRate), 9,
                                            ZODColor::textSecondary(), row, ORYNFontWeight::regular, true));
        if (m_callbacks.onJumpToMarker) {
            auto* jump =
                new InspectorSymbolButton(QStringLiteral("arrow.right.circle"), 11, ZODColor::textSecondary(), row);
            jump->setObjectName(QStringLiteral("jump"));
            jump->setToolTip(QStringLiteral("Jump to marker"));
            connect(jump, &QAbstractButton::clicked, this, [this, frame] {
                if (m_callbacks.onJumpToMarker)
                    m_callbacks.onJumpToMarker(frame);
            });
            row->row()->addWidget(jump);
        }
        m_markersBody->addWidget(row);
    }
}

void ORYNInfoInspector::buildTranscription()
{
    clearLayout(m_transcriptionBody);
    auto* owner = section(QStringLiteral("TRANSCRIPTION"));
    const bool none = m_inputs.transcriptWordCount < 1;
    QHBoxLayout* row = nullptr;
    auto* line = hrow(owner, row, 6);
    row->addWidget(inspectorText(R::transcriptStatus(m_inputs.transcriptWordCount), 11,
                                 none ? ZODColor::textSecondary() : ZODColor::textPrimary(), line));
    row->addStretch(1);
    auto* button = new InspectorFillButton(ZODColor::withOpacity(ZODColor::aiPurple(), none ? 0.85 : 0.6), 8, line);
    button->setObjectName(QStringLiteral("transcribe"));
    button->row()->addWidget(inspectorText(none ? QStringLiteral("Transcribe") : QStringLiteral("Re-Transcribe"), 11,
                                           ZODColor::textPrimary(), button, ORYNFontWeight::semibold));
    button->setEnabled(bool(m_callbacks.onTranscribe));
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onTranscribe)
            m_callbacks.onTranscribe();
    });
    row->addWidget(button);
    m_transcriptionBody->addWidget(line);
}

} // namespace oryn
