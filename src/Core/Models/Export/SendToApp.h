#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The kinds of application a timeline can be handed to; the raw texts are their
/// display labels.
enum class SendToApp {
    audioDAW,
    motionGraphics,
    encoderWorkflow,
    colorAndGrading,
    vfxCompositor,
    audioRestoration,
    audioMixSession,
    postProductionDAW,
};

template <>
struct EnumTraits<SendToApp> {
    static constexpr std::array<EnumCase<SendToApp>, 8> cases{{
        {SendToApp::audioDAW, "Pro Audio DAW (Mix)"},
        {SendToApp::motionGraphics, "Motion Graphics"},
        {SendToApp::encoderWorkflow, "Batch Encoder"},
        {SendToApp::colorAndGrading, "Color & Grading Suite"},
        {SendToApp::vfxCompositor, "VFX Compositor"},
        {SendToApp::audioRestoration, "Audio Restoration"},
        {SendToApp::audioMixSession, "Audio Mix Session"},
        {SendToApp::postProductionDAW, "Post-Production DAW"},
    }};
};

} // namespace oryn
