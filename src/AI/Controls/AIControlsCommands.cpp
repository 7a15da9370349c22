/*
 * Supplies the AI controls panel with its buttons, sections and sliders as constant tables, plus a
 * few helpers that build text from current values. The section list sets the order and kind of
 * each section, and its ids lead to the matching entry in the tuning or analysis table. Buttons
 * carry plain command strings, and the same string can stand in several tables, so rewording a
 * command means changing each place it occurs. The tables hold no user state: slider values are
 * named by AITuningValue and kept by the settings class.
 */
#include "AI/Controls/AIControlsCommands.h"

#include <cstdio>

namespace oryn {

using namespace Qt::StringLiterals;

namespace {

// Builds one button from UTF-8 literals. All three parameters have the same type, so swapping two
// of them still compiles; the order is label, icon, command. The text is copied into QStrings, so
// the item does not depend on the pointers afterwards.
AIActionItem item(const char* label, const char* icon, const char* command)
{
    return {QString::fromUtf8(label), QString::fromUtf8(icon), QString::fromUtf8(command)};
}

} // namespace

const QList<AIActionItem>& AIControlsCommands::quickActions()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Neither icons nor similar labels identify an action: "Thumbnail" and "Thumbnails" share an
    // icon but send different commands, and "Beat Sync" sends "sync cuts to beat" while "Beat
    // Cuts" sends "beat sync cuts". Compare the command when looking for a particular action.
    static const QList<AIActionItem> items{
        item("Fix Pacing", "timer", "fix pacing"),
        item("Fix Audio", "waveform.badge.exclamationmark", "fix audio"),
        item("Color Grade", "paintpalette", "apply color match"),
        item("Rm Silences", "speaker.slash.fill", "remove silent pauses"),
        item("Add B-Roll", "film.stack", "insert b-roll"),
        item("Captions", "captions.bubble", "generate captions"),
        item("Beat Sync", "music.note", "sync cuts to beat"),
        item("Highlights", "star.circle.fill", "find highlights"),
        item("Hook", "bolt.fill", "strengthen hook"),
        item("Music Advice", "headphones", "recommend music"),
        item("Reframe", "viewfinder", "subject reframe faces"),
        item("Export Check", "checkmark.seal", "check timeline readiness"),
        item("Title Cards", "textformat.alt", "suggest title cards"),
        item("Find Dupes", "rectangle.on.rectangle.slash", "detect duplicate clips"),
        item("Continuity", "link.circle", "check continuity"),
        item("Voiceover", "mic.and.signal.meter.fill", "voiceover timing"),
        item("Transcript", "text.bubble", "speech to edit transcript"),
        item("Thumbnail", "photo.badge.plus", "extract thumbnail frames"),
        item("Variable Speed", "gauge.with.dots.needle.67percent", "variable speed"),
        item("Chapters", "bookmark.fill", "auto chapters"),
        item("Shorts", "iphone.and.arrow.forward", "find shorts segments"),
        item("Retention", "chart.line.downtrend.xyaxis", "analyze retention risks"),
        item("Engagement", "chart.bar.fill", "predict engagement"),
        item("A/B Tests", "arrow.left.arrow.right", "suggest ab tests"),
        item("Structure", "list.bullet.indent", "analyze content structure"),
        item("Social Cut", "square.and.arrow.up.on.square", "social cutdown"),
        item("Portrait BG", "person.and.background.dotted", "portrait blur"),
        item("Freeze Frame", "pause.rectangle.fill", "freeze frame"),
        item("Object Remove", "eraser.fill", "remove object"),
        item("Sky Replace", "sun.haze.fill", "replace sky"),
        item("Fill Gaps", "rectangle.dashed", "fill gaps with freeze"),
        item("Beat Cuts", "waveform.path.ecg", "beat sync cuts"),
        item("Normalize", "speaker.wave.2.fill", "normalize audio"),
        item("Dialogue Edit", "person.wave.2.fill", "smart dialogue edit"),
        item("Harmonize", "paintbrush.fill", "color harmonize"),
        item("Stabilize", "gyroscope", "stabilize"),
        item("Highlight Reel", "star.leadinghalf.filled", "highlight reel"),
        item("Denoise", "waveform.slash", "denoise audio"),
        item("Lower Thirds", "text.below.photo", "auto lower thirds"),
        item("Audience", "person.3.fill", "model audience"),
        item("Trend Score", "chart.line.uptrend.xyaxis", "trend alignment"),
        item("Competitors", "trophy.fill", "competitor benchmark"),
        item("Thumbnails", "photo.badge.plus", "thumbnail score"),
        item("Title Test", "textformat.alt", "title a/b test"),
        item("Upload Time", "clock.badge.checkmark", "upload timing"),
        item("Revenue", "dollarsign.circle.fill", "revenue estimate"),
    };
    return items;
}

const QList<AIAdvancedSection>& AIControlsCommands::advancedSections()
{
    using K = AIAdvancedSectionKind;
    // The id is the join key. Each tuning id occurs in tuningSections() and each analysisGroup id
    // as a sectionId in analysisGroups(), so an id has to change in both tables together.
    // "learning" has a kind of its own and no entry in either table. The kind tells which table to
    // search: "hook" is looked up among the tuning sections, "qc" among the analysis groups.
    static const QList<AIAdvancedSection> sections{
        {u"pacing"_s, u"PACING"_s, u"timer"_s, K::tuning},
        {u"silence"_s, u"SILENCE REMOVAL"_s, u"speaker.slash"_s, K::tuning},
        {u"color"_s, u"COLOR"_s, u"paintpalette"_s, K::tuning},
        {u"audio"_s, u"AUDIO"_s, u"waveform"_s, K::tuning},
        {u"broll"_s, u"B-ROLL"_s, u"film.stack"_s, K::tuning},
        {u"hook"_s, u"HOOK"_s, u"bolt.fill"_s, K::tuning},
        {u"highlights"_s, u"HIGHLIGHTS"_s, u"star.circle"_s, K::tuning},
        {u"qc"_s, u"QC CHECKS"_s, u"checkmark.shield"_s, K::analysisGroup},
        {u"learning"_s, u"LEARNING ANALYTICS"_s, u"chart.line.uptrend.xyaxis"_s, K::learningAnalytics},
        {u"engagement"_s, u"ENGAGEMENT PREDICTION"_s, u"chart.bar.fill"_s, K::analysisGroup},
        {u"structure"_s, u"CONTENT STRUCTURE"_s, u"list.bullet.indent"_s, K::analysisGroup},
        {u"social"_s, u"SOCIAL & EXPORT"_s, u"square.and.arrow.up.on.square"_s, K::analysisGroup},
    };
    return sections;
}

const QList<AITuningSection>& AIControlsCommands::tuningSections()
{
    using V = AITuningValue;
    // Slider fields run label, stored value, lower, upper, format, scale. Fractions use scale 100
    // with a percent format, so their limits stay in stored units: 0.1 to 0.95 is shown as 10% to
    // 95%. Each range contains the default that AIControlsSettings gives for its value; keep that
    // true when changing either side. An empty info text stands for no info line, and the buttons
    // have no icon. The button commands are fixed strings without the slider values, so whatever
    // runs them has to get the values elsewhere.
    static const QList<AITuningSection> sections{
        {u"pacing"_s,
         {{u"Target cuts/s"_s, V::pacingTarget, 0.3, 3.0, "%.1f/s", 1},
          {u"Min clip length"_s, V::pacingMinClip, 0.2, 5.0, "%.1fs", 1}},
         {},
         item("Apply Pacing", "", "fix pacing")},
        {u"silence"_s,
         {{u"Threshold"_s, V::silenceDB, -60, -20, "%.0f dB", 1},
          {u"Min duration"_s, V::silenceMinDur, 0.1, 2.0, "%.1fs", 1}},
         {},
         item("Remove Silences", "", "remove silent pauses")},
        {u"color"_s,
         {{u"Match strength"_s, V::colorStrength, 0.1, 1.0, "%.0f%%", 100}},
         {},
         item("Apply Color Match", "", "apply color match")},
        {u"audio"_s,
         {{u"Target loudness"_s, V::audioLUFS, -24, -6, "%.0f LUFS", 1}},
         {},
         item("Fix Audio", "", "fix audio")},
        {u"broll"_s,
         {{u"Confidence min"_s, V::brollConfidence, 0.1, 0.95, "%.0f%%", 100},
          {u"Max coverage"_s, V::brollMaxRatio, 0.1, 0.8, "%.0f%%", 100}},
         {},
         item("Insert B-Roll", "", "insert b-roll")},
        {u"hook"_s,
         {{u"Hook window"_s, V::hookDuration, 5, 120, "%.0fs", 1}},
         u"AI boosts audio gain and places a marker at the hook boundary."_s,
         item("Strengthen Hook", "", "strengthen hook")},
        {u"highlights"_s,
         {{u"Min confidence"_s, V::highlightMinScore, 0.1, 0.95, "%.0f%%", 100},
          {u"Top % to mark"_s, V::highlightTopPct, 0.05, 0.5, "%.0f%%", 100}},
         u"Marks the top clips by composite confidence + motion score."_s,
         item("Find Highlights", "", "find highlights")},
    };
    return sections;
}

const QList<AIAnalysisGroup>& AIControlsCommands::analysisGroups()
{
    // Three engagement rows send the same "predict engagement" and differ only in label and icon,
    // so a command does not identify a single row. "low quality warnings", "audio cleanup chain",
    // "fix white balance" and "batch export" have no quick action; the other commands here also
    // appear in quickActions().
    static const QList<AIAnalysisGroup> groups{
        {u"qc"_s,
         u"Runs non-destructive analysis. Results appear as timeline markers and in the Analysis panel."_s,
         {item("Suggest Title Cards", "textformat.alt", "suggest title cards"),
          item("Detect Duplicates", "rectangle.on.rectangle.slash", "detect duplicate clips"),
          item("Check Continuity", "link.circle", "check continuity"),
          item("Low-Quality Warnings", "exclamationmark.triangle", "low quality warnings"),
          item("Audio Cleanup Chain", "waveform.badge.exclamationmark", "audio cleanup chain"),
          item("White Balance Fix", "sun.max", "fix white balance")}},
        {u"engagement"_s,
         u"Predicts viewer engagement based on hook strength, pacing, audio quality, and visual variety."_s,
         {item("Predict Engagement Score", "chart.bar.fill", "predict engagement"),
          item("Suggest A/B Tests", "arrow.left.arrow.right", "suggest ab tests"),
          item("Analyze Hook Strength", "bolt.fill", "predict engagement"),
          item("Estimate CTR & AVD", "percent", "predict engagement")}},
        {u"structure"_s,
         QString::fromUtf8("Analyzes your video's structural segments \u2014 hook, intro, main content, transitions, "
                           "CTA, and outro."),
         {item("Analyze Content Structure", "list.bullet.indent", "analyze content structure"),
          item("Auto Chapters", "bookmark.fill", "auto chapters"),
          item("Find Shorts Segments", "iphone.and.arrow.forward", "find shorts segments")}},
        {u"social"_s,
         u"Generate platform-specific versions and validate export readiness."_s,
         {item("Social Cutdown (All Platforms)", "square.and.arrow.up.on.square", "social cutdown"),
          item("Export Readiness Check", "checkmark.seal", "check timeline readiness"),
          item("Batch Export Preview", "square.stack.3d.up.fill", "batch export"),
          item("Best Thumbnail Frames", "photo.badge.plus", "extract thumbnail frames")}},
    };
    return groups;
}

QString AIControlsCommands::fixAudioCommand(bool speechDuckEnabled)
{
    // The plain form equals the command stored in the quick action and in the AUDIO section's
    // button entry. Those entries are constants and do not follow the ducking switch; only this
    // function does.
    return speechDuckEnabled ? QStringLiteral("fix audio with speech ducking") : QStringLiteral("fix audio");
}

std::optional<AIControlsCommands::CreatorColourButton>
AIControlsCommands::creatorColourButton(const QString& overrideLabel)
{
    // An empty label means no creator style is in force, and the caller gets no button rather than
    // one with a gap in its title.
    if (overrideLabel.isEmpty())
        return std::nullopt;
    QString shortName = overrideLabel;
    // Removes each occurrence of " Style", matching case, and not just one at the end. "Retro
    // Style" gives the title "Apply Retro Color", while the help text keeps the full "Retro
    // Style"; "Retro style" would stay as it is.
    shortName.remove(QStringLiteral(" Style"), Qt::CaseSensitive);
    return CreatorColourButton{
        QStringLiteral("Apply %1 Color").arg(shortName),
        QStringLiteral("Grades all video clips with %1's color DNA (warmth, saturation, contrast)").arg(overrideLabel),
    };
}

// Scales only the displayed copy and does not clamp, so a stored value outside the slider's range
// is shown as it is. A value of 0.65 with scale 100 and "%.0f%%" reads "65%"; -40 with scale 1 and
// "%.0f dB" reads "-40 dB".
QString AIControlsCommands::sliderText(const AITuningSlider& slider, double value)
{
    char buffer[64];
    // The format is not checked against its argument here, so each table entry must consume
    // exactly one double and write a literal percent sign as "%%". snprintf cuts longer text to 63
    // characters and still terminates it.
    std::snprintf(buffer, sizeof buffer, slider.format, value * slider.scale);
    return QString::fromUtf8(buffer);
}

} // namespace oryn
