/*
 * Checks that a switch mode is read from and written to JSON by its exact text, and that the
 * multicam editor's store signals only real changes.
 */
#include "Core/Store/Multicam/MulticamEditorStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(MulticamEditorState, SwitchModesReadOnlyTheirExactTextsAndChangesAreAnnouncedOnce)
{
    for (const char* text : {"Video + Audio", "Video Only", "Audio Only"}) {
        MulticamSwitchMode mode{};
        EXPECT_TRUE(fromJson(Json(text), mode)) << text;
        EXPECT_EQ(toJson(mode), Json(text));
    }
    // Near misses in case, spacing and a trailing blank are refused, as is an empty text.
    for (const char* text : {"video only", "Video+Audio", "Video Only ", ""}) {
        MulticamSwitchMode mode{};
        EXPECT_FALSE(fromJson(Json(text), mode)) << text;
    }
    MulticamEditorStore store;
    QSignalSpy changed(&store, &MulticamEditorStore::changed);
    store.update([](auto& s) { s.switchMode = MulticamSwitchMode::audioOnly; });
    // Sets the value already held, so update() has to compare before signalling.
    store.update([](auto& s) { s.switchMode = MulticamSwitchMode::audioOnly; });
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace oryn
