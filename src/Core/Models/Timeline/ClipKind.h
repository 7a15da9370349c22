#pragma once

#include "Core/Models/Timeline/NLEClipType.h"

namespace oryn {

/// What a clip's kind is and does, each question answered for every kind in one
/// switch without a default: a kind added to NLEClipType fails the build here
/// (-Wswitch) until every question has its answer for it. Code outside this header
/// asks these rather than comparing kinds (scripts/check-clip-kinds.py holds that).
namespace ClipKind {

/// A gap: room on a storyline that shows and sounds nothing.
constexpr bool isGap(NLEClipType type)
{
    bool answer = false;
    switch (type) {
    case NLEClipType::gap: answer = true; break;
    case NLEClipType::video:
    case NLEClipType::audio:
    case NLEClipType::title:
    case NLEClipType::adjustment:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generated:
    case NLEClipType::generator: answer = false; break;
    }
    return answer;
}

/// A clip of a picture file (with its sound unless detached).
constexpr bool isVideo(NLEClipType type)
{
    bool answer = false;
    switch (type) {
    case NLEClipType::video: answer = true; break;
    case NLEClipType::audio:
    case NLEClipType::title:
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generated:
    case NLEClipType::generator: answer = false; break;
    }
    return answer;
}

/// A clip of sound alone.
constexpr bool isAudio(NLEClipType type)
{
    bool answer = false;
    switch (type) {
    case NLEClipType::audio: answer = true; break;
    case NLEClipType::video:
    case NLEClipType::title:
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generated:
    case NLEClipType::generator: answer = false; break;
    }
    return answer;
}

/// A title: text drawn over what is below.
constexpr bool isTitle(NLEClipType type)
{
    bool answer = false;
    switch (type) {
    case NLEClipType::title: answer = true; break;
    case NLEClipType::video:
    case NLEClipType::audio:
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generated:
    case NLEClipType::generator: answer = false; break;
    }
    return answer;
}

/// An adjustment layer: effects on what is below.
constexpr bool isAdjustment(NLEClipType type)
{
    bool answer = false;
    switch (type) {
    case NLEClipType::adjustment: answer = true; break;
    case NLEClipType::video:
    case NLEClipType::audio:
    case NLEClipType::title:
    case NLEClipType::gap:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generated:
    case NLEClipType::generator: answer = false; break;
    }
    return answer;
}

/// A compound clip.
constexpr bool isCompound(NLEClipType type)
{
    bool answer = false;
    switch (type) {
    case NLEClipType::compound: answer = true; break;
    case NLEClipType::video:
    case NLEClipType::audio:
    case NLEClipType::title:
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::multicam:
    case NLEClipType::generated:
    case NLEClipType::generator: answer = false; break;
    }
    return answer;
}

/// A multicam clip.
constexpr bool isMulticam(NLEClipType type)
{
    bool answer = false;
    switch (type) {
    case NLEClipType::multicam: answer = true; break;
    case NLEClipType::video:
    case NLEClipType::audio:
    case NLEClipType::title:
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::compound:
    case NLEClipType::generated:
    case NLEClipType::generator: answer = false; break;
    }
    return answer;
}

/// A clip a generator made (from a file when it has one).
constexpr bool isGenerated(NLEClipType type)
{
    bool answer = false;
    switch (type) {
    case NLEClipType::generated: answer = true; break;
    case NLEClipType::video:
    case NLEClipType::audio:
    case NLEClipType::title:
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generator: answer = false; break;
    }
    return answer;
}

/// A built-in generator's clip.
constexpr bool isGenerator(NLEClipType type)
{
    bool answer = false;
    switch (type) {
    case NLEClipType::generator: answer = true; break;
    case NLEClipType::video:
    case NLEClipType::audio:
    case NLEClipType::title:
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generated: answer = false; break;
    }
    return answer;
}

/// A kind that plays a timeline it nests (a compound or a multicam clip).
constexpr bool nestsTimeline(NLEClipType type)
{
    bool answer = false;
    switch (type) {
    case NLEClipType::compound:
    case NLEClipType::multicam: answer = true; break;
    case NLEClipType::video:
    case NLEClipType::audio:
    case NLEClipType::title:
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::generated:
    case NLEClipType::generator: answer = false; break;
    }
    return answer;
}

/// A kind that puts a picture on screen, of its own or of what it nests.
constexpr bool showsPicture(NLEClipType type)
{
    bool answer = false;
    switch (type) {
    case NLEClipType::video:
    case NLEClipType::title:
    case NLEClipType::adjustment:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generated:
    case NLEClipType::generator: answer = true; break;
    case NLEClipType::audio:
    case NLEClipType::gap: answer = false; break;
    }
    return answer;
}

/// A kind that can sound from a media file of its own (a video clip's sound
/// may be detached, which the caller asks apart).
constexpr bool soundsFromMedia(NLEClipType type)
{
    bool answer = false;
    switch (type) {
    case NLEClipType::video:
    case NLEClipType::audio: answer = true; break;
    case NLEClipType::title:
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generated:
    case NLEClipType::generator: answer = false; break;
    }
    return answer;
}

} // namespace ClipKind

} // namespace oryn
