#pragma once

#include "Core/Models/Effects/EffectType.h"

#include <optional>
#include <span>

namespace oryn {

/// The effect types this build knows: the picture engine's nodes, the mix's sound
/// treatments, the generators, and the effects the panels and the assistant add.
/// Each is a value of `EffectType`, written once here: code names a type as
/// `EffectTypeName::colorGrade`, so a misspelt name does not compile, and since no
/// string converts into an `EffectType`, a literal type does not either. Stored and
/// outside text reaches a type only through `EffectType::fromStored`, which takes
/// only a reader's JSON or stored value; the source check
/// (scripts/check-foundation-guards.py) fails where such a value is made in place to
/// pass it text, and on these spellings written as literals where the type cannot
/// hold them (JSON built in code).
///
/// A transition's kind ("crossfade", "wipe_right") is not an effect type: it is named
/// by the transition catalogue. Parameter keys that happen to be spelt like a type
/// ("noise", "levels") are not these values either.
// clang-format off
#define ORYN_EFFECT_TYPES(X) \
    /* The colour grade and its relatives */ \
    X(colorGrade, u"color_grade") \
    X(advancedColorGrade, u"advanced_color_grade") \
    X(colorGradePreset, u"color_grade_preset") \
    X(colorBoard, u"color_board") \
    X(colorWheels, u"color_wheels") \
    X(colorCurves, u"color_curves") \
    X(colorMatch, u"color_match") \
    X(fingerprintMatch, u"colorMatch") \
    X(autoColor, u"auto_color") \
    X(hdr, u"hdr") \
    X(lut, u"lut") \
    X(aiColor, u"ai_color") \
    X(lutStackEntry, u"lut_stack_entry") \
    X(whiteBalance, u"white_balance") \
    X(filmGrain, u"film_grain") \
    X(lensCorrection, u"lens_correction") \
    X(aiColorEnhance, u"ai_color_enhance") \
    X(aiColorMatchTarget, u"ai_color_match_target") \
    X(aiColorMatchSource, u"ai_color_match_source") \
    X(aiPhase4ColorAssist, u"ai_phase4_color_assist") \
    X(aiColorize, u"ai_colorize") \
    X(aiRelight, u"ai_relight") \
    X(colorPaletteReference, u"color_palette_reference") \
 \
    /* Keys */ \
    X(chromaKey, u"chroma_key") \
    X(lumaKey, u"luma_key") \
 \
    /* Picture filters */ \
    X(brightnessContrast, u"brightness_contrast") \
    X(hueSaturation, u"hue_saturation") \
    X(levels, u"levels") \
    X(vignette, u"vignette") \
    X(sharpen, u"sharpen") \
    X(unsharpMask, u"unsharp_mask") \
    X(gaussianBlur, u"gaussian_blur") \
    X(directionalBlur, u"directional_blur") \
    X(motionBlur, u"motion_blur") \
    X(prismBlur, u"prism_blur") \
    X(zoomBlurFilter, u"zoom_blur_filter") \
    X(glow, u"glow") \
    X(bloom, u"bloom") \
    X(chromaticAberration, u"chromatic_aberration") \
    X(bump, u"bump") \
    X(fisheye, u"fisheye") \
    X(twirl, u"twirl") \
    X(ripple, u"ripple") \
    X(warp, u"warp") \
    X(posterize, u"posterize") \
    X(pixelate, u"pixelate") \
    X(halftone, u"halftone") \
    X(emboss, u"emboss") \
    X(comicBook, u"comic_book") \
    X(kaleidoscope, u"kaleidoscope") \
 \
    /* Picture treatments */ \
    X(stabilization, u"stabilization") \
    X(rollingShutter, u"rolling_shutter") \
    X(rollingShutterCorrection, u"rolling_shutter_correction") \
    X(videoDenoise, u"video_denoise") \
    X(broadcastSafe, u"broadcast_safe") \
    X(verticalReframe, u"vertical_reframe") \
    X(smartReframe, u"smart_reframe") \
    X(objectTracking, u"object_tracking") \
    X(skyReplacement, u"sky_replacement") \
    X(aiObjectRemoval, u"ai_object_removal") \
    X(aiPortraitBlur, u"ai_portrait_blur") \
    X(objectRemoval, u"object_removal") \
    X(portraitBlur, u"portrait_blur") \
    X(tapeRestore, u"tape_restore") \
    X(aiUpscale, u"ai_upscale") \
    X(platformReframe, u"platform_reframe") \
    X(aiReframeSuggest, u"ai_reframe_suggest") \
    X(aiPhase4FeatureStack, u"ai_phase4_feature_stack") \
    X(timelapse, u"timelapse") \
    X(aiTrackingRepair, u"ai_tracking_repair") \
    X(aiStabilize, u"ai_stabilize") \
    X(aiDeblur, u"ai_deblur") \
    X(aiDenoise, u"ai_denoise") \
    X(aiFlickerNormalize, u"ai_flicker_normalize") \
    X(aiDropoutConceal, u"ai_dropout_conceal") \
    X(aiLineCleanup, u"ai_line_cleanup") \
    X(aiLumaRecover, u"ai_luma_recover") \
    X(aiChromaRecover, u"ai_chroma_recover") \
 \
    /* Placement, motion and time */ \
    X(spatialConform, u"spatial_conform") \
    X(kenBurns, u"ken_burns") \
    X(transform, u"transform") \
    X(motion, u"motion") \
    X(videoAnimation, u"video_animation") \
    X(customMotion, u"custom_motion") \
    X(mosaicLayout, u"mosaic_layout") \
    X(blendMode, u"blendMode") \
    X(motionGraphic, u"motion_graphic") \
    X(motionTemplate, u"motionTemplate") \
    X(videoRetime, u"video_retime") \
    X(speedRamp, u"speed_ramp") \
    X(speedChange, u"speed_change") \
    X(transition, u"transition") \
 \
    /* Titles, captions and burned-in text */ \
    X(titleAnimation, u"title_animation") \
    X(titleMotion, u"title_motion") \
    X(titleStyle, u"title_style") \
    X(titleGenerator, u"title_generator") \
    X(aiTitleStyle, u"ai_title_style") \
    X(captionStyle, u"caption_style") \
    X(subtitleStyle, u"subtitle_style") \
    X(captionBurn, u"caption_burn") \
    X(timecodeBurnIn, u"timecode_burnin") \
    X(timecodeOverlay, u"timecode_overlay") \
 \
    /* Generators (a generated clip's picture or sound) */ \
    X(solid, u"solid") \
    X(colorFill, u"color_fill") \
    X(freezeFrame, u"freeze_frame") \
    X(solidColor, u"solid_color") \
    X(colorSolid, u"color_solid") \
    X(gradient, u"gradient") \
    X(testPattern, u"test_pattern") \
    X(checker, u"checker") \
    X(noise, u"noise") \
    X(genSolid, u"gen_solid") \
    X(genGradient, u"gen_gradient") \
    X(genWhite, u"gen_white") \
    X(genBlack, u"gen_black") \
    X(genBars, u"gen_bars") \
    X(genNoise, u"gen_noise") \
    X(genCaustic, u"gen_caustic") \
    X(genCellular, u"gen_cellular") \
    X(genClouds, u"gen_clouds") \
    X(genShapes, u"gen_shapes") \
    X(genGrid, u"gen_grid") \
    X(genCountdown, u"gen_countdown") \
    X(genSlate, u"gen_slate") \
    X(countdownLeader, u"countdown_leader") \
    X(toneGenerator, u"tone_generator") \
 \
    /* Sound */ \
    X(audioEq, u"audio_eq") \
    X(parametricEq, u"parametric_eq") \
    X(compressor, u"compressor") \
    X(audioCompressor, u"audio_compressor") \
    X(audioGate, u"audio_gate") \
    X(audioLimiter, u"audio_limiter") \
    X(pitchShift, u"pitch_shift") \
    X(audioGain, u"audio_gain") \
    X(gainStaging, u"gain_staging") \
    X(audioNormalize, u"audio_normalize") \
    X(audioDuck, u"audio_duck") \
    X(noiseReduction, u"noise_reduction") \
    X(audioDenoise, u"audio_denoise") \
    X(audioDeEsser, u"audio_deEsser") \
    X(audioDebreath, u"audio_debreath") \
    X(audioDereverb, u"audio_dereverb") \
    X(aiAudioEnhance, u"ai_audio_enhance") \
    X(audioReverb, u"audio_reverb") \
    X(audioEffectsRack, u"audio_effects_rack") \
    X(audioEffectChain, u"audio_effect_chain") \
    X(audioChannelRouting, u"audio_channel_routing") \
    X(audioSyncOffset, u"audio_sync_offset") \
    /* The creative sound effects: the prefix and each effect's stored name */ \
    X(audioCreativeReverse, u"audio_creative_Reverse") \
    X(audioCreativeStutter, u"audio_creative_Stutter") \
    X(audioCreativePitchRamp, u"audio_creative_Pitch Ramp") \
    X(audioCreativeReverseReverb, u"audio_creative_Reverse Reverb") \
    X(audioCreativeVinylScratch, u"audio_creative_Vinyl Scratch") \
    X(audioCreativeBitCrush, u"audio_creative_Bit Crush") \
    X(audioCreativeTelephone, u"audio_creative_Telephone") \
    X(audioCreativeUnderwater, u"audio_creative_Underwater") \
    X(audioCreativeRadioVoice, u"audio_creative_Radio Voice") \
    X(audioCreativeMegaphone, u"audio_creative_Megaphone") \
    X(ambientSound, u"ambient_sound") \
    X(soundDesignItem, u"sound_design_item") \
    X(aiVoiceClone, u"ai_voice_clone") \
    X(textToSpeech, u"text_to_speech") \
    X(musicGenerator, u"music_generator") \
    X(dualSystemSync, u"dual_system_sync")
// clang-format on

struct EffectTypeName {
#define ORYN_EFFECT_TYPE_VALUE(name, text) static constexpr EffectType name{text};
    ORYN_EFFECT_TYPES(ORYN_EFFECT_TYPE_VALUE)
#undef ORYN_EFFECT_TYPE_VALUE

    /// Every value above, in the order written.
    static std::span<const EffectType> all() noexcept;
    /// The value spelt `text`, for a registry that keeps its types' names as text
    /// (the picture nodes, the generators); none for any other text, so no new type
    /// is made here.
    static std::optional<EffectType> named(QStringView text) noexcept;
};

} // namespace oryn
