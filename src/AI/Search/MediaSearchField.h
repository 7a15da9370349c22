#pragma once

namespace oryn {

/// The kinds of searchable text the project's search index keeps, one list each,
/// addressed by position in that list.
enum class MediaSearchField {
    assetName,
    /// An asset's keywords joined with single spaces.
    assetKeywords,
    assetNotes,
    /// A marker's note (empty without one), a space and its name.
    markerText,
    /// A scene's summary, a space and its mood (empty without one).
    sceneText,
    /// The lower-cased words of one transcript window joined with single spaces.
    transcriptWindow,
};

inline constexpr int kMediaSearchFieldCount = 6;

} // namespace oryn
