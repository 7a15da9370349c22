/*
 * Gives the window state's flags names, and tells which parts of two states differ. A name leads
 * to a Boolean member through a table of member pointers, or else stands for an entry in the set
 * of open tool panels. Six lists sort the struct's fields into parts, and comparing two states
 * compares the fields of each list. Checks at build time make sure that every field is in exactly
 * one list, so a new field must be added to one before this compiles.
 */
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

// Looks through the sheet flags first, then the window's own flags, matching names exactly. Null
// means that the name has no member, and callers then treat it as a tool panel.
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
// struct is named in exactly one of these lists: the build counts them against the
// struct's fields and refuses a field named twice (below), and WindowStateModels
// checks a field of each.
using S = EditorWindowState;
// Some of these fields are also named flags, so a change to showSidebar is reported twice: as a
// layout change and as a toggled flag.
constexpr std::tuple kLayoutMembers{&S::sidebarWidth,
                                    &S::browserWidth,
                                    &S::inspectorWidth,
                                    &S::timelineHeight,
                                    &S::measuredTimelineWidth,
                                    &S::showInspector,
                                    &S::showSidebar,
                                    &S::inspectorTab,
                                    &S::viewerZoom,
                                    &S::viewerMode,
                                    &S::isViewerFocused,
                                    &S::showComparisonViewer,
                                    &S::showMonitor,
                                    &S::showVideoScopes,
                                    &S::viewerOSCMode,
                                    &S::viewerScopeType,
                                    &S::emptyStateOverlayDismissed};
constexpr std::tuple kBrowsingMembers{&S::sidebarSection,         &S::browserViewMode,  &S::browserSidebarFilter,
                                      &S::selectedBrowserAssetID, &S::selectedMarkerID, &S::favoriteIDs};
constexpr std::tuple kTransportMembers{&S::playheadTimecode, &S::gotoTimecodeDraft};
constexpr std::tuple kTimelineViewMembers{
    &S::showTimelineIndex,     &S::snappingEnabled,         &S::snapOptions,           &S::destinationLanes,
    &S::skimmingEnabled,       &S::audioSkimmingEnabled,    &S::fixedPlayheadEnabled,  &S::revealedExtraLanes,
    &S::showAudioLanes,        &S::clipHeightMode,          &S::showTimelineWaveforms, &S::showTimelineThumbnails,
    &S::showTimelineClipNames, &S::timelineIndexTab,        &S::showPrecisionEditor,   &S::precisionEditorOutID,
    &S::precisionEditorInID,   &S::precisionEditorEditFrame};
// Drafts and target clip ids belong here beside the sheets' flags, so typing in a sheet's field
// counts as a change of this part even though no sheet opens or closes.
constexpr std::tuple kSheetsMembers{
    &S::showSaveVersionSheet, &S::showProjectProperties,     &S::showVoiceoverSheet,   &S::saveVersionNameDraft,
    &S::showSettingsPanel,    &S::showCreatorStyleLibrary,   &S::showCommandPalette,   &S::showActivityCenter,
    &S::showCloudQueue,       &S::showProjectNotesPanel,     &S::showApprovalInbox,    &S::showUniversalSearch,
    &S::showWhatsNew,         &S::showRoadmapFeatureSheet,   &S::roadmapFeatureSheet,  &S::showKeyboardHelp,
    &S::showKeyboardRemapper, &S::showChangeDurationSheet,   &S::showCustomSpeedSheet, &S::showRenameClipSheet,
    &S::showRetimeEditor,     &S::showAccountSignInSheet,    &S::showAngleEditor,      &S::angleEditorGroupID,
    &S::showAIConsentSheet,   &S::showAIRemovalConfirmation, &S::changeDurationClipID, &S::changeDurationDraft,
    &S::customSpeedClipID,    &S::customSpeedDraft,          &S::customSpeedCurrent,   &S::renameClipID,
    &S::renameClipDraft,      &S::retimeTargetClipID,        &S::aiToastVisible,       &S::aiToastResult};
// A single field, but it stays a part so that the field count below comes out right.
constexpr std::tuple kPanelsMembers{&S::openToolPanels};

/// The fields `members` names, of `w`.
template <class Members>
auto tieOf(const EditorWindowState& w, const Members& members)
{
    // The result holds references into w, so comparing two states copies no strings or sets. It
    // must not outlive w.
    return std::apply([&w](auto... member) { return std::tie(w.*member...); }, members);
}

// This function and its five siblings return references; changed() uses them within one
// expression, while both states are alive.
auto layoutFields(const EditorWindowState& w)
{
    return tieOf(w, kLayoutMembers);
}

auto browsingFields(const EditorWindowState& w)
{
    return tieOf(w, kBrowsingMembers);
}

auto transportFields(const EditorWindowState& w)
{
    return tieOf(w, kTransportMembers);
}

auto timelineViewFields(const EditorWindowState& w)
{
    return tieOf(w, kTimelineViewMembers);
}

auto sheetsFields(const EditorWindowState& w)
{
    return tieOf(w, kSheetsMembers);
}

auto panelsFields(const EditorWindowState& w)
{
    return tieOf(w, kPanelsMembers);
}

// The fields an aggregate has: the most initialisers it accepts, each of which
// converts to whatever member it initialises.
struct AnyField {
    template <class T>
    operator T() const; // never defined: only asked whether it would convert
};

// Only the length of the index pack matters: each index is discarded and replaced by one AnyField.
// The requires expression turns too many initialisers into false instead of a build error.
template <class T, std::size_t... I>
constexpr bool initialisesWith(std::index_sequence<I...>)
{
    return requires
    {
        T{(void(I), AnyField{})...};
    };
}

// Tries one more initialiser each time until the struct refuses: a struct of three fields accepts
// 1, 2 and 3, refuses 4, and gives 3. The type must stay an aggregate for this to count its
// fields.
template <class T, std::size_t N = 0>
constexpr std::size_t fieldCount()
{
    // This has to be if constexpr: with a plain if, the next size would be instantiated whatever
    // the answer, and the recursion would never end.
    if constexpr (initialisesWith<T>(std::make_index_sequence<N + 1>()))
        return fieldCount<T, N + 1>();
    else
        return N;
}

// Pointers to members of different types, such as a bool and a double, need not compare at all, so
// the types are checked first and the comparison is compiled only when they match.
template <class A, class B>
constexpr bool sameMember(A a, B b)
{
    if constexpr (std::is_same_v<A, B>)
        return a == b;
    else
        return false;
}

/// True when no member is named twice in `members`.
template <class Members>
constexpr bool eachNamedOnce(const Members& members)
{
    return std::apply(
        [](auto... member) {
            // Counts how often one member appears in the whole list, itself included, so a member
            // named once gives exactly 1. In a list of a, b, a the count for a is 2 and the check
            // fails.
            const auto timesNamed = [&](auto one) { return (int(sameMember(one, member)) + ...); };
            return ((timesNamed(member) == 1) && ...);
        },
        members);
}

// All six lists joined, used only by the two build checks. A new part's list has to be added here
// as well as to changed().
constexpr auto kPartMembers = std::tuple_cat(kLayoutMembers, kBrowsingMembers, kTransportMembers, kTimelineViewMembers,
                                             kSheetsMembers, kPanelsMembers);

// A field that no part names, or one that two parts name, would change without
// telling anyone (or tell the wrong part): the build stops.
static_assert(eachNamedOnce(kPartMembers), "a field of EditorWindowState is named in two parts' lists above");
// Needs the check above to mean anything: the count alone would still match if one field were left
// out and another named twice. With no repeats, equal counts mean that none is missing.
static_assert(fieldCount<EditorWindowState>() == std::tuple_size_v<decltype(kPartMembers)>,
              "every field of EditorWindowState belongs to one part: name it in that part's list above");

} // namespace

bool EditorWindowState::isFlagSet(const QString& name) const
{
    // A pointer to a member tests false only when null, so this asks whether the name has a field,
    // not whether the flag is on.
    if (const Field field = fieldOf(name))
        return this->*field;
    return openToolPanels.contains(name);
}

// A name without a field is never rejected: it is added to or removed from the open tool panels.
// Setting a flag to the value it already has leaves the state equal to what it was, so no change
// is seen.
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
    // Each part is compared on its own, so one update that touches several parts reports all of
    // them.
    parts.setFlag(Part::layout, layoutFields(before) != layoutFields(after));
    parts.setFlag(Part::browsing, browsingFields(before) != browsingFields(after));
    parts.setFlag(Part::transport, transportFields(before) != transportFields(after));
    parts.setFlag(Part::timelineView, timelineViewFields(before) != timelineViewFields(after));
    parts.setFlag(Part::sheets, sheetsFields(before) != sheetsFields(after));
    parts.setFlag(Part::panels, panelsFields(before) != panelsFields(after));
    return parts;
}

// Lists window flags first, then sheets, then tool panels, each in a fixed order, so that the same
// change always gives the same list. The names are the ones isFlagSet accepts, which is how a
// caller learns the new value.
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
        // Panels that closed are collected first, then those that opened. Going from {a, b} to {b,
        // c} gives a and c; b is in both and is left out.
        for (const QString& flag : before.openToolPanels)
            if (!after.openToolPanels.contains(flag))
                panels.append(flag);
        for (const QString& flag : after.openToolPanels)
            if (!before.openToolPanels.contains(flag))
                panels.append(flag);
        // Sorted because the order in which the set hands out its entries is not relied on.
        panels.sort();
        flags += panels;
    }
    return flags;
}

} // namespace oryn
