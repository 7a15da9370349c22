#pragma once

// Each row of the typed-command router with texts of its own: the router's
// claims are checked over these, so a row whose test reaches into another
// row's texts fails whichever order the table is in.

#include "App/Editor/AICommands/AICommandRouter.h"

namespace oryn::test {

struct RowPhrasing {
    int row;
    const char* text;
};

/// One text for each row, in the order of the table's ids.
inline constexpr RowPhrasing kEveryRowsText[] = {
    {1, "  \t "},
    {2, "__APPLY_DRAFT__"},
    {3, "__new_window__"},
    {4, "analyze object tracker clipA"},
    {5, "apply_tracker_to_effect clipA blur"},
    {6, "phase4 no_such_key"},
    {7, "apply creator color style"},
    {9, "check timeline readiness"},
    {10, "sync to the beat"},
    {11, "tighten pacing"},
    {12, "clean up pauses"},
    {13, "score my edit"},
    {14, "copy grade"},
    {15, "paste grade"},
    {16, "sample color"},
    {17, "color match"},
    {17, "match color of selected clip to reference clip at playhead"},
    {18, "track face"},
    {19, "rolling shutter"},
    {20, "enhance color"},
    {21, "improve sound"},
    {22, "rough cut"},
    {23, "select 5 star"},
    {24, "select all music"},
    {25, "normalize to -23 lufs"},
    {26, "fade in"},
    {27, "nudge left 5"},
    {28, "zoom to selected clips"},
    {29, "mute all music"},
    {30, "double speed"},
    {31, "reset grade"},
    {32, "go to start"},
    {33, "go to end"},
    {34, "go to 0:02"},
    {35, "select clip 'a'"},
    {36, "copy timecode"},
    {37, "lock clips"},
    {38, "detach audio"},
    {39, "duplicate"},
    {40, "delete clips after 10s"},
    {41, "remove clips shorter than 2s"},
    {42, "describe"},
    {43, "show captions"},
    {44, "make it pop"},
    {45, "balance colors for selected clip"},
    {46, "find highlights"},
    {47, "replace sky"},
    {48, "raise the volume by 3 dB"},
    {49, "translate the dialogue into French"},
    {50, "delete clip 2"},
    {51, "split clip 2 at 3 seconds"},
    {52, "trim clip 2 to 1 second"},
    {53, "reverse clip 2"},
};

/// More texts whose row is known: the claims, edits and refusals the other
/// router suites type. Rows 8 and 44 claim no text of their own.
inline constexpr RowPhrasing kMoreRowTexts[] = {
    {11, "tighten pacing"},
    {12, "tighten the dialogue"},
    {19, "rolling shutter off"},
    {21, "improve sound"},
    {25, "normalize to -18 lufs"},
    {25, "normalize clip 3 to -16 lufs"},
    {25, "fix volume"},
    {26, "fade in clip 2 over 10 frames"},
    {26, "add fades to the music"},
    {29, "mute all music"},
    {30, "set clip 2 to 2x speed"},
    {30, "150% speed"},
    {30, "make it half speed"},
    {31, "reset the grade of clip 2"},
    {31, "remove the grade after 10s"},
    {34, "jump to frame 95"},
    {34, "seek 8 seconds"},
    {37, "lock clip 3"},
    {37, "unlock clips"},
    {38, "detach audio from clip 4"},
    {39, "duplicate clip 1"},
    {40, "remove clips after 6 seconds"},
    {41, "remove clips shorter than 3 seconds"},
    {42, "about"},
    {43, "transcribe dialogue"},
    {43, "double check captions"},
    {44, "trim to 5 seconds"},
    {44, "clock"},
    {44, "block the door"},
    {44, "add a cut after 10s"},
    {44, "commute to the studio with all gear"},
    {44, "what is this about"},
    {44, "go to the start"},
    {9, "duck the background music"},
    {45, "balance color"},
    {48, "raise the volume by three decibels"},
    {48, "lower the volume by 6 dB"},
    {48, "lower the volume by 2.5 db"},
    {48, "turn the volume up by 1 dB"},
    {48, "turn the volume down by 4 dB"},
    {48, "change the volume by -3 dB"},
    {48, "increase the gain by 2 dB"},
    {48, "set the volume of clip 2 to -6 dB"},
    {49, "Translate the captions to Spanish"},
    {49, "please translate clip 2"},
    {49, "add music"},
    {49, "add some background music under the interview"},
    {49, "generate music for the beach clip"},
    {49, "colour the sky orange"},
    {49, "color the sky pink in clip 2"},
    {49, "make the sky bluer"},
    {49, "clone my voice for the narration"},
    {49, "lip sync the interview"},
    {49, "dub the interview into German"},
    {49, "write a script for the intro"},
    {29, "mute clip 3"},
    {29, "unmute the music"},
    {50, "remove the last clip"},
    {50, "delete clips 2 to 3"},
    {51, "cut the second clip at 0:01"},
    {52, "trim the third clip from the end to 2 seconds"},
    {53, "play the second clip backwards"},
    {44, "split the difference"},
    {44, "check export readiness"},
    {9, "fix pacing color and audio safely"},
    {9, "duck the music"},
    {9, "add a marker at 2 seconds"},
    {9, "add markers every 2 seconds"},
    {9, "normalize audio levels"},
    {9, "clean dialogue"},
    {9, "apply grade to all clips"},
    {44, "delete everything I said"},
};

/// The rows that claim no text of their own: the learning question, asked
/// before the others, and the free-text task, which takes what no row claims.
inline bool seesEveryText(int row)
{
    return row == AICommandRouter::kConsentRow || row == AICommandRouter::kFreeTextRow;
}

} // namespace oryn::test
