#include "App/Editor/EditorWindowState.h"

#include "App/Editor/EditorSheetFlags.h"
#include "App/Editor/WindowStateParts.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace oryn {
namespace {

using Field = bool EditorWindowState::*;

// The window's Boolean flags other than its sheets (EditorSheetFlags names those).
constexpr std::array<std::pair<const char*, Field>, 11> kFlagFields{{
    {"showInspector", &EditorWindowState::showInspector},
    {"showSidebar", &EditorWindowState::showSidebar},
    {"showComparisonViewer", &EditorWindowState::showComparisonViewer},
    {"showMonitor", &EditorWindowState::showMonitor},
    {"showVideoScopes", &EditorWindowState::showVideoScopes},
    {"showTimelineIndex", &EditorWindowState::showTimelineIndex},
    {"showAudioLanes", &EditorWindowState::showAudioLanes},
    {"showTimelineWaveforms", &EditorWindowState::showTimelineWaveforms},
    {"showTimelineThumbnails", &EditorWindowState::showTimelineThumbnails},
    {"showTimelineClipNames", &EditorWindowState::showTimelineClipNames},
    {"showPrecisionEditor", &EditorWindowState::showPrecisionEditor},
}};

Field fieldOf(const QString& name)
{
    if (const auto sheet = EditorSheetFlags::flagNamed(name))
        return *sheet;
    for (const auto& [flag, field] : kFlagFields) {
        if (name == QLatin1String(flag))
            return field;
    }
    return nullptr;
}

// Each part's fields, for comparing one part of two states. Every field of the
// struct is named in exactly one of these: the build counts them against the
// struct's fields (below), and WindowStateModels checks a field of each.
auto layoutFields(const EditorWindowState& w)
{
    return std::tie(w.sidebarWidth, w.browserWidth, w.inspectorWidth, w.timelineHeight, w.measuredTimelineWidth,
                    w.showInspector, w.showSidebar, w.inspectorTab, w.viewerZoom, w.viewerMode, w.isViewerFocused,
                    w.showComparisonViewer, w.showMonitor, w.showVideoScopes, w.viewerOSCMode, w.viewerScopeType,
                    w.emptyStateOverlayDismissed);
}

auto browsingFields(const EditorWindowState& w)
{
    return std::tie(w.sidebarSection, w.browserViewMode, w.browserSidebarFilter, w.selectedBrowserAssetID,
                    w.selectedMarkerID, w.favoriteIDs);
}

auto transportFields(const EditorWindowState& w)
{
    return std::tie(w.playheadTimecode, w.gotoTimecodeDraft);
}

auto timelineViewFields(const EditorWindowState& w)
{
    return std::tie(w.showTimelineIndex, w.snappingEnabled, w.snapOptions, w.destinationLanes, w.skimmingEnabled,
                    w.audioSkimmingEnabled, w.fixedPlayheadEnabled, w.revealedExtraLanes, w.showAudioLanes,
                    w.clipHeightMode, w.showTimelineWaveforms, w.showTimelineThumbnails, w.showTimelineClipNames,
                    w.timelineIndexTab, w.showPrecisionEditor, w.precisionEditorOutID, w.precisionEditorInID,
                    w.precisionEditorEditFrame);
}

auto sheetsFields(const EditorWindowState& w)
{
    return std::tie(w.showSaveVersionSheet, w.showProjectProperties, w.showVoiceoverSheet, w.saveVersionNameDraft,
                    w.showSettingsPanel, w.showCreatorStyleLibrary, w.showCommandPalette, w.showActivityCenter,
                    w.showCloudQueue, w.showProjectNotesPanel, w.showApprovalInbox, w.showUniversalSearch,
                    w.showWhatsNew, w.showRoadmapFeatureSheet, w.roadmapFeatureSheet, w.showKeyboardHelp,
                    w.showKeyboardRemapper, w.showChangeDurationSheet, w.showCustomSpeedSheet, w.showRenameClipSheet,
                    w.showRetimeEditor, w.showAccountSignInSheet, w.showAngleEditor, w.angleEditorGroupID,
                    w.showAIConsentSheet, w.showAIRemovalConfirmation, w.changeDurationClipID, w.changeDurationDraft,
                    w.customSpeedClipID, w.customSpeedDraft, w.customSpeedCurrent, w.renameClipID, w.renameClipDraft,
                    w.retimeTargetClipID, w.aiToastVisible, w.aiToastResult);
}

auto panelsFields(const EditorWindowState& w)
{
    return std::tie(w.openToolPanels);
}

// The fields an aggregate has: the most initialisers it accepts, each of which
// converts to whatever member it initialises.
struct AnyField {
    template <class T>
    operator T() const; // never defined: only asked whether it would convert
};

template <class T, std::size_t... I>
constexpr bool initialisesWith(std::index_sequence<I...>)
{
    return requires
    {
        T{(void(I), AnyField{})...};
    };
}

template <class T, std::size_t N = 0>
constexpr std::size_t fieldCount()
{
    if constexpr (initialisesWith<T>(std::make_index_sequence<N + 1>()))
        return fieldCount<T, N + 1>();
    else
        return N;
}

template <class Tie>
constexpr std::size_t tied = std::tuple_size_v<std::remove_cvref_t<Tie>>;

// A field that no part names would change without telling anyone: the build stops.
static_assert(
    fieldCount<EditorWindowState>()
        == tied<
               decltype(layoutFields(
                   std::
                       declval<const EditorWindowState&>()))> + tied<decltype(browsingFields(std::declval<const EditorWindowState&>()))> + tied<decltype(transportFields(std::declval<const EditorWindowState&>()))> + tied<decltype(timelineViewFields(std::declval<const EditorWindowState&>()))> + tied<decltype(sheetsFields(std::declval<const EditorWindowState&>()))> + tied<decltype(panelsFields(std::declval<const EditorWindowState&>()))>,
    "every field of EditorWindowState belongs to one part: name it in that part's list above");

} // namespace

bool EditorWindowState::isFlagSet(const QString& name) const
{
    if (const Field field = fieldOf(name))
        return this->*field;
    return openToolPanels.contains(name);
}

void EditorWindowState::setFlag(const QString& name, bool on)
{
    if (const Field field = fieldOf(name)) {
        this->*field = on;
        return;
    }
    if (on)
        openToolPanels.insert(name);
    else
        openToolPanels.remove(name);
}

WindowStateParts::Parts WindowStateParts::changed(const EditorWindowState& before, const EditorWindowState& after)
{
    Parts parts;
    parts.setFlag(Part::layout, layoutFields(before) != layoutFields(after));
    parts.setFlag(Part::browsing, browsingFields(before) != browsingFields(after));
    parts.setFlag(Part::transport, transportFields(before) != transportFields(after));
    parts.setFlag(Part::timelineView, timelineViewFields(before) != timelineViewFields(after));
    parts.setFlag(Part::sheets, sheetsFields(before) != sheetsFields(after));
    parts.setFlag(Part::panels, panelsFields(before) != panelsFields(after));
    return parts;
}

QStringList WindowStateParts::toggledFlags(const EditorWindowState& before, const EditorWindowState& after)
{
    QStringList flags;
    for (const auto& [flag, field] : kFlagFields) {
        if (before.*field != after.*field)
            flags.append(QString::fromLatin1(flag));
    }
    for (const EditorSheetFlags::Entry& sheet : EditorSheetFlags::all()) {
        if (before.*sheet.flag != after.*sheet.flag)
            flags.append(QString::fromLatin1(sheet.name));
    }
    if (before.openToolPanels != after.openToolPanels) {
        QStringList panels;
        for (const QString& flag : before.openToolPanels)
            if (!after.openToolPanels.contains(flag))
                panels.append(flag);
        for (const QString& flag : after.openToolPanels)
            if (!before.openToolPanels.contains(flag))
                panels.append(flag);
        panels.sort();
        flags += panels;
    }
    return flags;
}

} // namespace oryn
