#pragma once

namespace oryn {

/// Why a caption reader found no caption in a file it was given: one row each of
/// the refusal table (CaptionFileFormats::refusals()), which holds the sentence
/// the user is told. Each format's row names the reader that tells them apart
/// (CaptionFileFormat::whyNone).
enum class CaptionRefusal {
    /// Nothing more particular is known: the file holds no caption the reader reads.
    noCaptions,
    /// A WebVTT file whose first line is not the "WEBVTT" signature.
    noWebVttSignature,
    /// WebVTT timing lines whose fractions of a second are not three digits.
    webVttFractionDigits,
    /// WebVTT timing lines that break the timestamp grammar otherwise.
    webVttTimingLines,
    /// A WebVTT file with its signature and no cue.
    noWebVttCues,
    /// A SubRip file without a single timing line.
    noSubRipTimings,
    /// An XML file without a timed-text document in it.
    noTtmlDocument,
    /// A timed-text document of the image profile: its captions are pictures.
    ttmlImageProfile,
    /// A timed-text document with no paragraph of text.
    noTtmlText,
    /// A timed-text document whose paragraphs are empty or timed so that none of
    /// their text ever shows (text straight inside a sequence, a paragraph that
    /// follows one of indefinite end there).
    ttmlNothingShows,
    /// An SCC file without its "Scenarist_SCC" first line.
    noSccHeader,
    /// An SCC file whose codes never put a caption on screen.
    sccShowsNothing,
    /// An SCC file whose lines of caption codes have no time code that reads.
    sccNoTimeCodes,
    /// An SCC file with its first line and no line of caption codes.
    sccNoCodes,
    /// An ASS/SSA file without Dialogue lines in an [Events] section.
    noAssEvents,
};

} // namespace oryn
