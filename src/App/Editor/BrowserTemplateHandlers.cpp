/*
 * Turns a browser template into an edit of the current timeline, and writes ratings and keywords
 * into the project's assets. A template first gets a project and timeline if needed, then goes one
 * of two ways: a generator with a transition's name changes the clip ending nearest the playhead,
 * and anything else is resolved by the catalogue and becomes a new connected clip. Both ways hand
 * the store a command built from the timeline as it was read before the edit. Ratings and keywords
 * go through commitProjectChange() instead, and outcomes are told through the session's status.
 */
#include "App/Editor/BrowserTemplateHandlers.h"

#include "App/Editor/DeclaredClips.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/ProjectBootstrap.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Media/Browser/BrowserTemplateCatalog.h"
#include "Media/Browser/DrawnTransitions.h"
#include "Media/Browser/ORYNBrowserTemplate.h"
#include "Media/Browser/TitleTemplateLook.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn {

using namespace Qt::StringLiterals;

namespace {

/// Where the open project lists the media asset with this id; none without a
/// project or such an asset.
std::optional<qsizetype> assetIndex(const EditorStore& store, const QString& assetID)
{
    // An index is returned rather than a pointer, because the callers use it again on the Project
    // that commitProjectChange() hands them.
    const auto& project = store.project();
    if (!project)
        return std::nullopt;
    for (qsizetype i = 0; i < project->mediaAssets.size(); ++i)
        if (project->mediaAssets[i].id == assetID)
            return i;
    return std::nullopt;
}

/// The frame rate as a whole number of frames, at least `floor`: rates that are
/// not finite or absurdly large (a damaged document) count as `floor`.
qint64 wholeRate(double rate, double floor)
{
    // Tested before the cast, since converting a NaN or an out-of-range double to an integer is
    // undefined. With a floor of 0, 29.97 gives 29 and NaN gives 0.
    if (!std::isfinite(rate) || rate > 1e6)
        return qint64(floor);
    return qint64(std::trunc(std::max(rate, floor)));
}

// Five seconds in frames, rounded down after multiplying: 29.97 gives 149 (from 149.85), not 5 ×
// 29 = 145. A rate below 1, not finite or above 1e6 counts as 1, so the length is at least 5
// frames.
qint64 templateClipLength(double rate)
{
    const double r = std::isfinite(rate) && rate <= 1e6 ? std::max(rate, 1.0) : 1.0;
    return qint64(std::floor(r * 5));
}

QString trimmedSpacesAndTabs(const QString& text)
{
    // Only these two characters are blank here; a line break at either end stays part of the
    // keyword. Text made up of blanks moves `begin` up to `end` and comes out empty, which the
    // caller then turns away.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

/// The clip a template adds at the playhead, connected above the storyline: a title
/// with its template's text and look, as its tile shows it; a generated clip drawn
/// by the generator it names; an adjustment clip carrying the effect it names; or
/// an empty clip that says it is a placeholder.
Clip templateClip(const ORYNBrowserTemplate& browserTemplate, const DeclaredResult& declared, qint64 playhead,
                  qint64 length)
{
    const QString role = QStringLiteral("generator");
    switch (declared.kind) {
    case DeclaredResult::Kind::title: return TitleTemplateLook::clip(browserTemplate, playhead, length);
    case DeclaredResult::Kind::generator: {
        // Only the effects of this clip are kept. Name, role, position and length come from
        // connectedClip(), so generator, effect and placeholder clips are all set up the same way.
        Clip drawn = DeclaredClips::generator(browserTemplate.name, declared.node, playhead, length);
        Clip clip =
            TitleTemplateLook::connectedClip(browserTemplate, NLEClipType::generated, 3, role, playhead, length);
        clip.editDetails().effects = drawn.details().effects;
        return clip;
    }
    case DeclaredResult::Kind::effect: {
        Clip carrying = DeclaredClips::effect(browserTemplate.name, declared.node, playhead, length);
        Clip clip =
            TitleTemplateLook::connectedClip(browserTemplate, NLEClipType::adjustment, 3, role, playhead, length);
        clip.editDetails().effects = carrying.details().effects;
        return clip;
    }
    default: break;
    }
    // Reached by every kind without a case above, which is why the caller must turn away a refused
    // template first: here it would become a placeholder clip.
    Clip clip = TitleTemplateLook::connectedClip(browserTemplate, NLEClipType::adjustment, 3, role, playhead, length);
    clip.name = DeclaredClips::placeholderName(browserTemplate.name);
    return clip;
}

} // namespace

BrowserTemplateHandlers::BrowserTemplateHandlers(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

std::optional<QString> BrowserTemplateHandlers::drawnTransitionOf(const QString& name)
{
    const DeclaredResult drawn = DrawnTransitions::of(name);
    if (drawn.kind != DeclaredResult::Kind::transition)
        return std::nullopt;
    return drawn.node;
}

bool BrowserTemplateHandlers::isTransitionTemplateName(const QString& name)
{
    return BrowserTemplateCatalog::transitions().contains(name);
}

void BrowserTemplateHandlers::addTemplateToTimeline(const ORYNBrowserTemplate& browserTemplate)
{
    // Must come before the timeline is read, or a template added with no project open would find
    // nothing to go on.
    ensureProjectAndTimeline(m_session);
    EditorStore& store = m_session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline) {
        m_session.showStatus(QStringLiteral("Open a timeline first."), WorkspaceActionTone::blocked);
        return;
    }
    // Only generators are tested by name. A title that shares its name with a transition still
    // becomes a clip.
    if (browserTemplate.kind == ORYNBrowserTemplateKind::generator && isTransitionTemplateName(browserTemplate.name)) {
        applyTransitionTemplate(browserTemplate.name);
        return;
    }
    const DeclaredResult declared = BrowserTemplateCatalog::resultOf(browserTemplate.kind, browserTemplate.name);
    if (declared.kind == DeclaredResult::Kind::refused) {
        m_session.showStatus(declared.reason, WorkspaceActionTone::blocked);
        return;
    }
    const bool title = browserTemplate.kind == ORYNBrowserTemplateKind::title;
    const qint64 playhead = store.playheadFrame();
    const qint64 length = templateClipLength(timeline->frameRate);
    Clip clip = templateClip(browserTemplate, declared, playhead, length);
    // The new id is set before the command takes the clip, so the same id can be selected once the
    // clip is in the timeline.
    clip.id = newUuidString();
    clip.selected = true;
    store.execute(std::make_shared<AddClipCommand>(*timeline, clip, false));
    // Said from what the store now holds: a clip it refused added nothing.
    if (store.currentTimeline() == timeline) {
        m_session.showStatus(QStringLiteral("%1 was not added: nothing changed.").arg(browserTemplate.name),
                             WorkspaceActionTone::blocked);
        return;
    }
    // Selected only after the check above, so the selection never names a clip the store turned
    // down.
    store.setSelectedClipIDs({clip.id});
    if (title)
        m_session.updateWindowState([](EditorWindowState& w) { w.inspectorTab = ORYNInspectorTab::video; });
    if (declared.kind == DeclaredResult::Kind::placeholder)
        m_session.showStatus(DeclaredClips::placeholderStatus(browserTemplate.name), WorkspaceActionTone::info);
    else
        m_session.showStatus(QStringLiteral("Added %1.").arg(browserTemplate.name), WorkspaceActionTone::success);
}

void BrowserTemplateHandlers::applyTransitionTemplate(const QString& name)
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before || before->primaryStoryline.isEmpty()) {
        m_session.showStatus(QStringLiteral("Place playhead near a clip edit point to apply transition."),
                             WorkspaceActionTone::blocked);
        return;
    }
    const qint64 playhead = store.playheadFrame();
    qsizetype nearest = 0;
    qint64 best = 0;
    // Finds the clip whose end is closest to the playhead on either side. The first clip sets the
    // starting distance, and the strict comparison lets the earlier clip win a tie: with ends at
    // 100 and 200 and the playhead at 150, both are 50 away and the clip ending at 100 is taken.
    for (qsizetype i = 0; i < before->primaryStoryline.size(); ++i) {
        const Clip& c = before->primaryStoryline.at(i);
        const qint64 end = c.timelineStartFrame + c.durationFrames;
        const qint64 distance = end > playhead ? end - playhead : playhead - end;
        if (i == 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    // Being in the catalogue's transition list does not mean the name has a drawing, so this is
    // settled before anything is edited.
    const std::optional<QString> drawn = drawnTransitionOf(name);
    if (!drawn) {
        m_session.showStatus(name + QStringLiteral(" is not a transition the editor draws; nothing added."),
                             WorkspaceActionTone::blocked);
        return;
    }
    TransitionEffect transition;
    transition.type = *drawn;
    // One second in whole frames, and never less than one: 29.97 gives 29, while 0.5 is cut to 0
    // and raised to 1. A rate that is not finite also ends up as 1.
    transition.durationFrames = std::max<qint64>(wholeRate(before->frameRate, 0), 1);
    transition.alignment = QStringLiteral("centered");
    // The edit is made on a copy, because the command needs the timeline both before and after. A
    // transition already on the end of that clip is replaced.
    Timeline after = *before;
    after.primaryStoryline[nearest].editDetails().transitionOut = transition;
    store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Add ") + name, *before, after, false));
    m_session.showStatus(QStringLiteral("Applied %1 transition.").arg(name), WorkspaceActionTone::success);
}

void BrowserTemplateHandlers::handleAssetRatingChange(const QString& assetID, AssetRangeRating rating)
{
    EditorStore& store = m_session.store();
    const std::optional<qsizetype> index = assetIndex(store, assetID);
    if (!index)
        return;
    store.commitProjectChange([&](Project& p) { p.mediaAssets[*index].assetRating = rating; });
    const QString message = rating == AssetRangeRating::favorite ? QStringLiteral("Marked Favorite")
        : rating == AssetRangeRating::rejected                   ? QStringLiteral("Rejected")
                                                                 : QStringLiteral("Rating Cleared");
    m_session.showStatus(message, WorkspaceActionTone::success);
    // Favourites follow the rating both ways: rejecting an asset or clearing its rating also takes
    // it out of the set.
    m_session.updateWindowState([&](EditorWindowState& w) {
        if (rating == AssetRangeRating::favorite)
            w.favoriteIDs.insert(assetID);
        else
            w.favoriteIDs.remove(assetID);
    });
}

void BrowserTemplateHandlers::handleAssetKeywordAdd(const QString& assetID, const QString& keyword)
{
    EditorStore& store = m_session.store();
    const std::optional<qsizetype> index = assetIndex(store, assetID);
    if (!index)
        return;
    // Trimmed before the duplicate test, so " beach " is recognised as the "beach" the asset
    // already has. The project can be dereferenced below because assetIndex() gives an index only
    // when one is open.
    const QString word = trimmedSpacesAndTabs(keyword);
    if (word.isEmpty() || store.project()->mediaAssets[*index].assetKeywords.contains(word))
        return;
    store.commitProjectChange([&](Project& p) { p.mediaAssets[*index].assetKeywords.append(word); });
    m_session.showStatus(QStringLiteral("Keyword added: ") + word, WorkspaceActionTone::success);
}

} // namespace oryn
