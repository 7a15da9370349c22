/*
 * Decides which of the rows claiming a text may take it, by whether each would use every word and
 * value in it. `offer` gathers the rows that fit and, among those that do not, the one leaving the
 * fewest words unused, with its refusal ready. `refusedForUnusedValues` then shows that refusal,
 * but only when no row fits.
 */
#include "App/Editor/AICommands/AICommandRouter.h"

#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/AICommandUnusedWords.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/AICommands/InHouseWorkflowRow.h"
#include "App/Editor/EditorSession.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <limits>
#include <optional>
#include <utility>

// Words of a request that the command it goes to would not use: refused, named,
// rather than dropped.
namespace oryn {

namespace {

/// The reading `row` judges `text` by, with its title: the workflow's request is
/// read by the phrase row that takes it. None where the text is not checked.
std::optional<std::pair<AICommandReads, QString>> readingOf(int row, const AICommandText& text, bool hasBeatMarkers)
{
    const AICommandRow* claimed = nullptr;
    for (const AICommandRow& r : AICommandRouter::rows())
        if (r.id == row)
            claimed = &r;
    if (!claimed)
        return std::nullopt;
    // The in-house row stands for many phrases, so both the reading and the title come from the
    // phrase row; without one, the claimed row's own serve.
    const InHouseWorkflowRow* workflow =
        row == AICommandRouter::kInHouseRow ? InHouseWorkflowRouter::rowFor(text.normalized, hasBeatMarkers) : nullptr;
    const AICommandReads& reads = workflow ? workflow->reads : claimed->reads;
    // Only a null `words` means unchecked; an empty string is still a reading and gets checked.
    if (!reads.words)
        return std::nullopt;
    return std::pair{reads, QString::fromUtf8(workflow ? workflow->title : claimed->title)};
}

} // namespace

AICommandRouter::Offer AICommandRouter::offer(const QList<int>& claims, const AICommandText& text,
                                              const Timeline* timeline, bool hasBeatMarkers)
{
    Offer offer;
    // Starting at the maximum lets the first misfit always be recorded.
    int fewest = std::numeric_limits<int>::max();
    for (const int row : claims) {
        const auto reading = readingOf(row, text, hasBeatMarkers);
        if (!reading) {
            offer.takers.append(row);
            continue;
        }
        const AICommandUnusedWords::Unused unused = AICommandUnusedWords::of(reading->first, text, timeline);
        if (unused.parts.isEmpty()) {
            // The comparison is strict, so a tie keeps the earlier claim: with 3, 1 and 1 words
            // unused, the second row is named.
            offer.takers.append(row);
        } else if (unused.words < fewest) {
            fewest = unused.words;
            offer.best = row;
            offer.refusal = AICommandUnusedWords::refusal(reading->second, unused);
            offer.bestTitle = reading->second;
        }
    }
    return offer;
}

QList<int> AICommandRouter::takingRows(const QString& command, const Timeline* timeline, bool hasBeatMarkers)
{
    // Only the fitting rows are returned; the refusal is dropped and no toast appears.
    return offer(claimingRows(command, hasBeatMarkers), AICommandText::from(command), timeline, hasBeatMarkers).takers;
}

bool AICommandRouter::refusedForUnusedValues(const Offer& offer)
{
    // `best` may be set even when another row fits, so the takers are checked first.
    if (!offer.takers.isEmpty() || offer.best == kNoRow)
        return false;
    AIEditResult result;
    result.success = false;
    result.appliedCommandName = offer.bestTitle;
    result.message = offer.refusal;
    showAIToast(result);
    return true;
}

} // namespace oryn
