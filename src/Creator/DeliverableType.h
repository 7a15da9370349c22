/*
 * Lists the kinds of delivery item and pairs each with its label through an EnumTraits
 * specialisation.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The kind of an item handed to a client; stored by its label.
enum class DeliverableType {
    finalVideo,
    shortFormCuts,
    thumbnails,
    captions,
    rawFootage,
    projectFile,
    audioStem,
    colorGradeLUT,
    publishingPack,
    scriptTranscript
};

template <>
struct EnumTraits<DeliverableType> {
    // The array size is written out and has to grow with the enum: an extra row does not compile,
    // but a missing one leaves an empty entry at the end. Rewording a label changes the stored
    // form; reordering the enumerators does not.
    static constexpr std::array<EnumCase<DeliverableType>, 10> cases{{
        {DeliverableType::finalVideo, "Final Video"},
        {DeliverableType::shortFormCuts, "Short-Form Cuts"},
        {DeliverableType::thumbnails, "Thumbnails"},
        {DeliverableType::captions, "Captions / Subtitles"},
        {DeliverableType::rawFootage, "Raw Footage Archive"},
        {DeliverableType::projectFile, "Project File (.orynbundle)"},
        {DeliverableType::audioStem, "Audio Stem"},
        {DeliverableType::colorGradeLUT, "Color Grade LUT"},
        {DeliverableType::publishingPack, "Publishing Pack"},
        {DeliverableType::scriptTranscript, "Script / Transcript"},
    }};
};

} // namespace oryn
