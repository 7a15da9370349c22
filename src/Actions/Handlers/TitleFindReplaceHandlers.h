#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QString>

#include <functional>

namespace oryn {

/// The Find & Replace panel's title rewrite and the go-to-timecode HUD's jump. A
/// title is any clip whose title text is present and not empty; the find text is
/// matched and replaced literally, ignoring case unless the request asks to match it.
/// A caption (a title drawn as a subtitle) is matched in the words it shows and
/// keeps its markup (`CaptionTextReplace`); a plain title is drawn as stored and
/// matched so.
struct TitleFindReplaceHandlers {
    static constexpr const char* findReplaceFlag = "showFindReplacePanel";
    static constexpr const char* goToFlag = "showGotoTimecodeHUD";
    /// The longest title text a replacement may make.
    static constexpr qsizetype maxTitleLength = 10000;

    /// How many titles of the current timeline hold `find` (0 for an empty text).
    static qsizetype matchCount(const PanelApplyContext& context, const QString& find, bool caseSensitive = false);
    /// Replaces in the first matching title, or in all: "Replace Title" / "Replace
    /// All Titles", "Replaced N title(s).". No match: "No matches for "…"." (`blocked`);
    /// a title the replacement would make longer than maxTitleLength, or a caption
    /// that cannot show the replacement as typed, refuses the whole request. A
    /// request for all closes the panel on every path but a refusal.
    static void replace(const PanelApplyContext& context, const QString& find, const QString& replacement, bool all,
                        bool caseSensitive = false);

    /// The playhead to the frame (0 for a negative one), not an edit; then the HUD
    /// closes and `clearDraft` empties its text.
    static void goToFrame(const PanelApplyContext& context, qint64 frame, const std::function<void()>& clearDraft);
    static void cancelGoTo(const PanelApplyContext& context, const std::function<void()>& clearDraft);
};

} // namespace oryn
