#pragma once

#include "AI/Controls/AIControlsSettings.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One command button of the AI controls panel: what it shows and the fixed
/// lower-case string it sends. Several labels may share one command.
struct AIActionItem {
    QString label;
    QString icon;
    QString command;
    bool operator==(const AIActionItem&) const = default;
};

/// One slider of a tuning section. The shown text is `format` applied to the
/// stored value times `scale`; the stored value is never scaled.
struct AITuningSlider {
    QString label;
    AITuningValue value;
    double lower = 0;
    double upper = 1;
    const char* format = "%.1f";
    double scale = 1;
};

/// What a section of the Advanced mode holds.
enum class AIAdvancedSectionKind { tuning, analysisGroup, learningAnalytics };

/// One collapsible section of the Advanced mode, in display order.
struct AIAdvancedSection {
    QString id;
    QString title;
    QString symbol;
    AIAdvancedSectionKind kind = AIAdvancedSectionKind::tuning;
};

/// The content of a tuning section: sliders, the optional info line, its button.
struct AITuningSection {
    QString id;
    QList<AITuningSlider> sliders;
    QString info;
    AIActionItem button;
};

/// One of the four groups of analysis commands: an info text and its rows.
struct AIAnalysisGroup {
    QString sectionId;
    QString info;
    QList<AIActionItem> rows;
};

/// The panel's command tables, as data.
namespace AIControlsCommands {

/// The 46 quick actions of the Auto mode, in grid order.
const QList<AIActionItem>& quickActions();
/// The twelve sections of the Advanced mode, top to bottom.
const QList<AIAdvancedSection>& advancedSections();
/// The seven tuning sections in display order.
const QList<AITuningSection>& tuningSections();
/// The QC, engagement, structure and social groups.
const QList<AIAnalysisGroup>& analysisGroups();

/// What "Fix Audio" of the AUDIO section sends, read at the tap.
QString fixAudioCommand(bool speechDuckEnabled);

/// The COLOR section's second button for the override label in force: none when
/// the label is empty; otherwise its title and hover help.
struct CreatorColourButton {
    QString title;
    QString help;
    static inline const QString command = QStringLiteral("apply creator color style");
};
std::optional<CreatorColourButton> creatorColourButton(const QString& overrideLabel);

/// `value` formatted as the slider shows it.
QString sliderText(const AITuningSlider& slider, double value);

/// The pending-draft and creator-style rows' commands.
inline const QString kApplyDraft = QStringLiteral("apply ai draft");
inline const QString kRejectDraft = QStringLiteral("reject ai draft");
inline const QString kShowCreatorLibrary = QStringLiteral("show creator library");

} // namespace AIControlsCommands

} // namespace oryn
