/*
 * Cuts struck words out of the dialogue while keeping two copies of the transcript in step: the
 * analysis results' words and the current timeline's own. Before a cut the words are copied into
 * the timeline, and after any timeline change or switch they are copied back. That is how an undo
 * or redo of a cut reaches the word list.
 */
#include "Actions/Handlers/SmartDialogueCuts.h"

#include "Actions/Handlers/TranscriptCutCallbacks.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"

namespace oryn::SmartDialogueCuts {
namespace {

constexpr const char* kFollowerName = "oryn.dialogueTranscriptFollower";

// Puts the store's words into the current timeline's transcript when they differ,
// outside the undo history: the cut that follows then records a "before" holding
// the words, so undoing it brings them back.
void seedTimelineTranscript(EditorStore& store)
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    const QList<TranscriptWord>& words = store.analysis().transcriptWords();
    if (!timeline || (timeline->transcript && *timeline->transcript == words))
        return;
    // The id is what finds the timeline inside the project being changed, first among the ordinary
    // timelines, then among the compound ones.
    const QString id = timeline->id;
    store.commitProjectChange([&](Project& project) {
        for (Timeline& t : project.timelines) {
            if (t.id == id) {
                t.transcript = words;
                return;
            }
        }
        if (project.compoundTimelines) {
            const auto found = project.compoundTimelines->find(id);
            if (found != project.compoundTimelines->end())
                found->transcript = words;
        }
    });
}

void follow(EditorStore& store)
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    // A timeline without a transcript leaves the stored words alone, and equal lists aren't
    // written again.
    if (timeline && timeline->transcript && *timeline->transcript != store.analysis().transcriptWords())
        store.analysis().setTranscriptWords(*timeline->transcript);
}

} // namespace

QList<TranscriptWord> words(const EditorStore& store)
{
    return store.analysis().transcriptWords();
}

void followTimelineTranscript(EditorStore& store)
{
    // The named child marks a store that is already being followed, so repeated calls don't stack
    // up connections.
    if (store.findChild<QObject*>(QString::fromLatin1(kFollowerName), Qt::FindDirectChildrenOnly))
        return;
    auto* follower = new QObject(&store);
    follower->setObjectName(QString::fromLatin1(kFollowerName));
    EditorStore* target = &store;
    // The follower is the connection's context object and the store's child, so both connections
    // end when it is destroyed along with the store.
    QObject::connect(&store, &EditorStore::timelineChanged, follower,
                     [target](const QString&, const TimelineChange&) { follow(*target); });
    QObject::connect(&store, &EditorStore::selectedTimelineIDChanged, follower, [target] { follow(*target); });
}

void commit(const PanelApplyContext& context, const QList<TranscriptWord>& struck)
{
    EditorStore& store = context.store;
    if (!struck.isEmpty() && store.currentTimeline()) {
        // The order matters: following starts first, then the words are seeded, and then the cut
        // is made, so its "before" already holds them.
        followTimelineTranscript(store);
        seedTimelineTranscript(store);
    }
    TranscriptCutCallbacks::commitSmartDialogueCuts(context, struck);
    // Runs even when nothing was struck, leaving the stored words matched to the timeline's
    // transcript if it has one.
    follow(store);
}

} // namespace oryn::SmartDialogueCuts
