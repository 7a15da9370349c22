/*
 * Holds the fixed table of production stages and looks entries up by id. The table is built once,
 * on the first call of all(), and is handed out by const reference, so find() can return pointers
 * into it that stay valid while the program runs. ProductionStageRunner uses find() to tell a
 * known stage from an unknown one and takes the label for its messages. The JSON functions leave
 * the work to RecordJson, which is given the whole record.
 */
#include "AI/Director/ProductionStageDefinition.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

const QList<ProductionStageDefinition>& ProductionStageDefinition::all()
{
    // Each order is written by hand and equals the entry's index: "roughCut" is at index 2 and has
    // order 2. Inserting or moving a stage means renumbering those after it. The ids are also the
    // keys of the table in ProductionStageRunner::criticality(), where an id without a row counts
    // as critical.
    static const QList<ProductionStageDefinition> catalogue{
        {QStringLiteral("ingestAnalysis"), QStringLiteral("Ingest & Analyze"),
         QStringLiteral("waveform.badge.magnifyingglass"), 0},
        {QStringLiteral("storyStructure"), QStringLiteral("Story Structure"), QStringLiteral("text.book.closed"), 1},
        {QStringLiteral("roughCut"), QStringLiteral("Rough Cut"), QStringLiteral("scissors"), 2},
        {QStringLiteral("silenceCleanup"), QStringLiteral("Silence Cleanup"), QStringLiteral("waveform.badge.minus"),
         3},
        {QStringLiteral("hookOptimization"), QStringLiteral("Hook Optimization"), QStringLiteral("bolt.fill"), 4},
        {QStringLiteral("brollInsertion"), QStringLiteral("B-Roll Insertion"),
         QStringLiteral("photo.on.rectangle.angled"), 5},
        {QStringLiteral("transitionDesign"), QStringLiteral("Transition Design"),
         QStringLiteral("arrow.right.arrow.left"), 6},
        {QStringLiteral("colorGrade"), QStringLiteral("Color Grade"), QStringLiteral("paintpalette"), 7},
        {QStringLiteral("audioMix"), QStringLiteral("Audio Mix"), QStringLiteral("speaker.wave.3"), 8},
        {QStringLiteral("captionGeneration"), QStringLiteral("Captions"), QStringLiteral("captions.bubble"), 9},
        {QStringLiteral("titleGraphics"), QStringLiteral("Title Graphics"), QStringLiteral("textformat.size"), 10},
        {QStringLiteral("musicSelection"), QStringLiteral("Music Selection"), QStringLiteral("music.note.list"), 11},
        {QStringLiteral("pacingRefinement"), QStringLiteral("Pacing Refinement"),
         QStringLiteral("gauge.with.dots.needle.67percent"), 12},
        {QStringLiteral("thumbnailExtraction"), QStringLiteral("Thumbnail Extraction"),
         QStringLiteral("photo.badge.checkmark"), 13},
        {QStringLiteral("chapterMarkers"), QStringLiteral("Chapter Markers"), QStringLiteral("bookmark"), 14},
        {QStringLiteral("engagementReview"), QStringLiteral("Engagement Review"),
         QStringLiteral("chart.line.uptrend.xyaxis"), 15},
        {QStringLiteral("socialCutdowns"), QStringLiteral("Social Cutdowns"),
         QStringLiteral("iphone.and.arrow.forward"), 16},
        {QStringLiteral("exportReadiness"), QStringLiteral("Export Readiness"), QStringLiteral("checkmark.seal"), 17},
    };
    return catalogue;
}

const ProductionStageDefinition* ProductionStageDefinition::find(const QString& id)
{
    // Iterates by reference because the address of the entry is returned; a copy would be gone
    // after the loop. The match is exact and case-sensitive, so "RoughCut" finds nothing.
    for (const ProductionStageDefinition& definition : all())
        if (definition.id == id)
            return &definition;
    return nullptr;
}

Json toJson(const ProductionStageDefinition& definition)
{
    return RecordJson::write(definition);
}

JsonStatus fromJson(const Json& j, ProductionStageDefinition& out)
{
    // The id is not looked up in the catalogue here, so a successful read does not mean that
    // find() knows it.
    return RecordJson::read(j, out);
}

} // namespace oryn
