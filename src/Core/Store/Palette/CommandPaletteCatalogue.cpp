/*
 * Builds the command palette's rows from constant tables, enum case lists and the learning modules
 * passed in. actions() and phase4Keys() turn two of the tables into Qt lists once and keep them;
 * allItems() starts from the action list and appends the other groups on each call. A row carries
 * an id and a payload saying what to run. CommandPaletteModel looks up stored recent ids among
 * these ids, so changing an id drops that row from the recent lists already saved.
 */
#include "Core/Store/Palette/CommandPaletteCatalogue.h"

#include "Core/Learning/LearningModule.h"

namespace oryn {

namespace {

using C = CommandPaletteCategory;
using K = RoadmapFeatureKey;

// One fixed action as plain pointers to literals, which lets the table be constexpr. The ids are
// written with their "act." prefix, whereas allItems() adds the prefix for the other two tables.
struct ActionRow {
    const char16_t* id;
    const char16_t* title;
    const char16_t* subtitle;
    C category;
    // Null when the row has no shortcut label; actions() turns that into an empty optional.
    const char16_t* shortcut;
    // Handed on as an AI command line. The export row's must stay equal to kExportCommand, which
    // the header spells out separately as a char string.
    const char16_t* command;
};

// clang-format off
constexpr ActionRow kActions[] = {
    {u"act.check", u"Run AI Check", u"Inspect the timeline for issues", C::action, nullptr, u"check timeline readiness"},
    {u"act.fix", u"Run AI Quick Fix", u"Apply safe per-clip fixes", C::action, nullptr, u"fix audio"},
    {u"act.draft", u"Generate Draft", u"Compose a non-destructive AI edit", C::action, nullptr, u"generate draft"},
    {u"act.next", u"Next Step", u"Add a review marker", C::action, nullptr, u"next step"},
    {u"act.style", u"Apply Cinematic Style", u"Adaptive Cinematic grade", C::action, nullptr, u"apply style cinematic"},
    {u"act.variants", u"Generate Variants", u"3 rough-cut variants", C::action, nullptr, u"generate variants"},
    {u"act.relayer", u"Auto Re-Layer", u"Route B-roll / title / audio to lanes", C::action, nullptr, u"relayer"},
    {u"act.silences", u"Remove Silent Pauses", u"Cut sub-threshold silences", C::action, nullptr, u"remove silent pauses"},
    {u"act.dialogue", u"Clean Dialogue", u"Denoise + normalize dialog", C::action, nullptr, u"clean dialogue"},
    {u"act.export", u"Export…", u"Open the export sheet", C::action, u"⌘E", u"__export__"},
    {u"act.creatorLib", u"Open Creator Style Library", u"Browse 14+ curated editing style archetypes", C::learning, nullptr, u"show creator library"},
    {u"act.editCleanTech", u"Edit Like Clean Tech Review", u"Apply deliberate pacing + clean cuts + neutral grade", C::learning, nullptr, u"edit like clean tech review"},
    {u"act.editKineticVlog", u"Edit Like Kinetic Urban Vlog", u"Fast b-roll montage, kinetic energy, warm grade", C::learning, nullptr, u"edit like kinetic urban vlog"},
    {u"act.editHighEnergy", u"Edit Like High-Energy Challenge", u"High-energy edits, quick hooks, big reveals", C::learning, nullptr, u"edit like high-energy challenge"},
    {u"act.clearStyle", u"Clear Creator Style", u"Remove the active creator style override", C::learning, nullptr, u"clear style"},
};

// Feature key and row title, in display order. "silence_filler_detection" gives the id
// "p4.silence_filler_detection" and the command line "phase4 silence_filler_detection". Adding a
// pair also means raising the counts written out in allItems(): the 71 and the text "All 20 in one
// pass".
constexpr std::pair<const char16_t*, const char16_t*> kPhase4[] = {
    {u"smart_shot_scene_segmentation", u"Detect shots + scenes"},
    {u"speech_to_edit_transcript_linking", u"Link transcript to clips"},
    {u"silence_filler_detection", u"Find silences + filler words"},
    {u"beat_synced_cut_suggestions", u"Beat-synced cut suggestions"},
    {u"subject_aware_reframing_suggestions", u"Subject-aware reframe"},
    {u"auto_broll_insertion_suggestions", u"Auto B-roll suggestions"},
    {u"caption_styling_placement_optimization", u"Caption styling + placement"},
    {u"auto_title_card_suggestions", u"Title card suggestions"},
    {u"audio_cleanup_chain_recommendations", u"Audio cleanup chain"},
    {u"loudness_normalization_recommendations", u"Loudness normalization"},
    {u"cross_shot_color_match_suggestions", u"Cross-shot color match"},
    {u"auto_white_balance_suggestions", u"Auto white balance"},
    {u"duplicate_clip_detection", u"Find duplicate clips"},
    {u"low_quality_clip_warnings", u"Low-quality clip warnings"},
    {u"continuity_issue_detection", u"Continuity issues"},
    {u"export_readiness_deep_checks", u"Export readiness deep-check"},
    {u"social_cutdown_planner", u"Plan social cutdowns"},
    {u"voiceover_timing_alignment", u"Voiceover timing alignment"},
    {u"learning_events_real_corrections_exports", u"Learning snapshot"},
    {u"ai_quality_score_rationale_dashboard", u"Quality score rationale"},
};

// Holds the enum key instead of an id string: allItems() derives the id from the key's raw value
// and puts the key itself into the payload.
struct RoadmapRow {
    K key;
    const char16_t* title;
    const char16_t* subtitle;
    C category;
};

// The category is set per row: the first fourteen are roadmap rows and the last six cloud rows,
// yet all twenty get an "rm." id and a roadmapFeature payload.
constexpr RoadmapRow kRoadmap[] = {
    {K::m35_sceneMood, u"M3.5 Scene mood inference", u"Per-scene mood (calm / tense / energetic / …)", C::roadmap},
    {K::m36_tensionCurve, u"M3.6 Pacing-vs-tension curve", u"Per-scene tension score overlaid on the timeline", C::roadmap},
    {K::m47_brollStyleMatch, u"M4.7 Generative B-roll v2", u"B-roll style-matched to a reference clip's grade", C::roadmap},
    {K::m48_voiceover, u"M4.8 AI voiceover library", u"10 voices · sentence-level intonation control", C::roadmap},
    {K::m59_musicCompose, u"M5.9 Auto-compose music", u"Genre + tempo + duration → playable score", C::roadmap},
    {K::m510_lowerThird, u"M5.10 Lower-third generator", u"Animated, brand-styled lower-thirds from diarized speakers", C::roadmap},
    {K::m611_variantExport, u"M6.11 Variant export", u"One master → 16:9 · 9:16 · 1:1 · 2.35:1 cuts", C::roadmap},
    {K::m612_storyMode, u"M6.12 Story-mode montage", u"Brief → AI selects clips + arranges + scores", C::roadmap},
    {K::m713_marketplace, u"M7.13 Marketplace", u"Community learning modules — Kinetic Vlog, Noir, Hype, …", C::roadmap},
    {K::m714_styleClone, u"M7.14 Style clone", u"Derive a personal learning module from your last 5 exports", C::roadmap},
    {K::m815_predictive, u"M8.15 Predictive suggestions", u"Anticipate your next op from session history", C::roadmap},
    {K::m816_pacingModel, u"M8.16 Per-user pacing model", u"Learned pacing thresholds replacing the module default", C::roadmap},
    {K::m917_voiceAssistant, u"M9.17 Voice assistant", u"\"Trim silences in the interview clip\" → AI runs it", C::roadmap},
    {K::m918_habitFAB, u"M9.18 Habit-aware actions", u"FAB radial menu adapts to your most-used commands", C::roadmap},
    {K::m1019_cloudQueue, u"M10.19 Cloud render queue", u"Heavy exports + generative jobs offloaded — see queue", C::cloud},
    {K::m1020_collabCursor, u"M10.20 Collab cursor", u"Teammates' playhead + selection in real time", C::cloud},
    {K::m1121_branching, u"M11.21 Branching + merge", u"Git-style timeline branches with conflict-aware merge", C::cloud},
    {K::m1122_teamLearning, u"M11.22 Team learning", u"Shared learning module synced across your org", C::cloud},
    {K::m1223_mobileHandoff, u"M12.23 Mobile capture handoff", u"iPhone records → drops onto the timeline on Mac", C::cloud},
    {K::m1224_publish, u"M12.24 Publish + analytics", u"Export to ORYN hosted player · watch-time + retention", C::cloud},
};
// clang-format on

QString text(const char16_t* s)
{
    // Given no length, fromUtf16 reads up to the terminating zero, so the pointer has to be a
    // terminated string; the result holds its own copy.
    return QString::fromUtf16(s);
}

/// The name a workspace row shows for its preset.
QString presetTitle(WorkspacePreset preset)
{
    // There is no default case, so a compiler that checks enum switches can point out a preset
    // added without a title.
    switch (preset) {
    case WorkspacePreset::editing: return QStringLiteral("Editing");
    case WorkspacePreset::coloring: return QStringLiteral("Coloring");
    case WorkspacePreset::audio: return QStringLiteral("Audio");
    case WorkspacePreset::review: return QStringLiteral("Review");
    }
    return {};
}

} // namespace

const QList<CommandPaletteItem>& CommandPaletteCatalogue::actions()
{
    // Built on the first call and kept until the program ends, which is why a reference can be
    // returned. C++ initialises a local static once, even when several threads call.
    static const QList<CommandPaletteItem> rows = [] {
        QList<CommandPaletteItem> list;
        for (const ActionRow& row : kActions)
            list.append({text(row.id), text(row.title), text(row.subtitle), row.category,
                         row.shortcut ? std::optional(text(row.shortcut)) : std::nullopt,
                         CommandPalettePayload::aiCommand(text(row.command))});
        return list;
    }();
    return rows;
}

const QList<std::pair<QString, QString>>& CommandPaletteCatalogue::phase4Keys()
{
    static const QList<std::pair<QString, QString>> keys = [] {
        QList<std::pair<QString, QString>> list;
        for (const auto& [key, title] : kPhase4)
            list.append({text(key), text(title)});
        return list;
    }();
    return keys;
}

// Rebuilt on every call because the modules can differ between calls; a caller's list does not
// follow later module changes.
QList<CommandPaletteItem> CommandPaletteCatalogue::allItems(const QList<LearningModule>& modules)
{
    // A copy: QList shares its data until the first write, so appending here leaves the cached
    // actions as they were.
    QList<CommandPaletteItem> items = actions();
    // 71 counts the rows other than modules: 15 actions, 20 features, 1 run-all, 9 settings, 4
    // workspaces, sign-out, 20 milestones and the cloud queue. It only saves reallocations; a
    // wrong number would not change the rows.
    items.reserve(71 + modules.size());
    for (const auto& [key, title] : phase4Keys())
        items.append({QStringLiteral("p4.") + key, title, QStringLiteral("Run AI feature"), C::phase4, std::nullopt,
                      CommandPalettePayload::aiCommand(QStringLiteral("phase4 ") + key)});
    // Shares the "p4." prefix with the feature rows, so no feature key may be "all".
    items.append({QStringLiteral("p4.all"), QStringLiteral("Run All AI Features"), QStringLiteral("All 20 in one pass"),
                  C::phase4, std::nullopt, CommandPalettePayload::aiCommand(QStringLiteral("phase4 all features"))});
    // The raw value is both id suffix and visible title, so renaming a section changes its id too.
    for (SettingsCategory section : allCases<SettingsCategory>()) {
        const QString raw = rawValue(section);
        items.append({QStringLiteral("set.") + raw, QStringLiteral("Open Settings — ") + raw,
                      QStringLiteral("Settings hub"), C::settings,
                      section == SettingsCategory::account ? std::optional(QStringLiteral("⌘,")) : std::nullopt,
                      CommandPalettePayload::openSettings(section)});
    }
    // Id and title are separate here: rewording presetTitle() leaves the ids intact.
    for (WorkspacePreset preset : allCases<WorkspacePreset>())
        items.append({QStringLiteral("ws.") + rawValue(preset), QStringLiteral("Workspace — ") + presetTitle(preset),
                      QStringLiteral("Apply preset"), C::workspace, std::nullopt,
                      CommandPalettePayload::applyWorkspacePreset(preset)});
    // The key is both id suffix and payload text, which CommandPaletteModel::activateSelected()
    // passes to the module store. Two modules with one key would share an id and enter the recent
    // block together.
    for (const LearningModule& module : modules)
        items.append({QStringLiteral("lm.") + module.key,
                      QStringLiteral("Switch Learning Module — ") + module.displayName, module.description, C::learning,
                      std::nullopt, CommandPalettePayload::selectLearningModule(module.key)});
    // From here on a row's index depends on the number of modules: sign-out is at 49 with none and
    // at 52 with three.
    items.append({QStringLiteral("sys.signOut"), QStringLiteral("Sign Out"), QStringLiteral("End the current session"),
                  C::settings, QStringLiteral("⌘⇧Q"), CommandPalettePayload::signOut()});
    for (const RoadmapRow& row : kRoadmap)
        items.append({QStringLiteral("rm.") + rawValue(row.key), text(row.title), text(row.subtitle), row.category,
                      std::nullopt, CommandPalettePayload::roadmapFeature(row.key)});
    items.append({QStringLiteral("cloud.queue"), QStringLiteral("Open Cloud Queue"),
                  QStringLiteral("View in-flight render / generation jobs"), C::cloud, std::nullopt,
                  CommandPalettePayload::openCloudQueue()});
    return items;
}

} // namespace oryn
