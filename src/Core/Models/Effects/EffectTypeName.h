#pragma once

#include <QLatin1String>

namespace oryn {

/// The `Effect::type` strings the editor writes and reads: the picture engine's
/// nodes, the mix's sound treatments, the generators, and the effects the panels and
/// the assistant add. Every place that looks for one of these effects names it from
/// here, so a misspelt type cannot silently stop a feature drawing or sounding. The
/// source check (scripts/check-foundation-guards.py) reads this list and fails on any
/// of these names written as a literal elsewhere.
///
/// A transition's kind ("crossfade", "wipe_right") is not an effect type: it is named
/// by the transition catalogue. Parameter keys that happen to be spelt like a type
/// ("noise", "levels") are not these constants either.
namespace EffectTypeName {

// The colour grade and its relatives
inline constexpr QLatin1String colorGrade{"color_grade"};
inline constexpr QLatin1String advancedColorGrade{"advanced_color_grade"};
inline constexpr QLatin1String colorGradePreset{"color_grade_preset"};
inline constexpr QLatin1String colorBoard{"color_board"};
inline constexpr QLatin1String colorWheels{"color_wheels"};
inline constexpr QLatin1String colorCurves{"color_curves"};
inline constexpr QLatin1String colorMatch{"color_match"};
inline constexpr QLatin1String fingerprintMatch{"colorMatch"};
inline constexpr QLatin1String autoColor{"auto_color"};
inline constexpr QLatin1String hdr{"hdr"};
inline constexpr QLatin1String lut{"lut"};
inline constexpr QLatin1String aiColor{"ai_color"};
inline constexpr QLatin1String lutStackEntry{"lut_stack_entry"};
inline constexpr QLatin1String whiteBalance{"white_balance"};
inline constexpr QLatin1String filmGrain{"film_grain"};
inline constexpr QLatin1String lensCorrection{"lens_correction"};
inline constexpr QLatin1String aiColorEnhance{"ai_color_enhance"};
inline constexpr QLatin1String aiColorMatchTarget{"ai_color_match_target"};
inline constexpr QLatin1String aiColorMatchSource{"ai_color_match_source"};
inline constexpr QLatin1String aiPhase4ColorAssist{"ai_phase4_color_assist"};
inline constexpr QLatin1String aiColorize{"ai_colorize"};
inline constexpr QLatin1String aiRelight{"ai_relight"};
inline constexpr QLatin1String colorPaletteReference{"color_palette_reference"};

// Keys
inline constexpr QLatin1String chromaKey{"chroma_key"};
inline constexpr QLatin1String lumaKey{"luma_key"};

// Picture filters
inline constexpr QLatin1String brightnessContrast{"brightness_contrast"};
inline constexpr QLatin1String hueSaturation{"hue_saturation"};
inline constexpr QLatin1String levels{"levels"};
inline constexpr QLatin1String vignette{"vignette"};
inline constexpr QLatin1String sharpen{"sharpen"};
inline constexpr QLatin1String unsharpMask{"unsharp_mask"};
inline constexpr QLatin1String gaussianBlur{"gaussian_blur"};
inline constexpr QLatin1String directionalBlur{"directional_blur"};
inline constexpr QLatin1String motionBlur{"motion_blur"};
inline constexpr QLatin1String prismBlur{"prism_blur"};
inline constexpr QLatin1String zoomBlurFilter{"zoom_blur_filter"};
inline constexpr QLatin1String glow{"glow"};
inline constexpr QLatin1String bloom{"bloom"};
inline constexpr QLatin1String chromaticAberration{"chromatic_aberration"};
inline constexpr QLatin1String bump{"bump"};
inline constexpr QLatin1String fisheye{"fisheye"};
inline constexpr QLatin1String twirl{"twirl"};
inline constexpr QLatin1String ripple{"ripple"};
inline constexpr QLatin1String warp{"warp"};
inline constexpr QLatin1String posterize{"posterize"};
inline constexpr QLatin1String pixelate{"pixelate"};
inline constexpr QLatin1String halftone{"halftone"};
inline constexpr QLatin1String emboss{"emboss"};
inline constexpr QLatin1String comicBook{"comic_book"};
inline constexpr QLatin1String kaleidoscope{"kaleidoscope"};

// Picture treatments
inline constexpr QLatin1String stabilization{"stabilization"};
inline constexpr QLatin1String rollingShutter{"rolling_shutter"};
inline constexpr QLatin1String rollingShutterCorrection{"rolling_shutter_correction"};
inline constexpr QLatin1String videoDenoise{"video_denoise"};
inline constexpr QLatin1String broadcastSafe{"broadcast_safe"};
inline constexpr QLatin1String verticalReframe{"vertical_reframe"};
inline constexpr QLatin1String smartReframe{"smart_reframe"};
inline constexpr QLatin1String objectTracking{"object_tracking"};
inline constexpr QLatin1String skyReplacement{"sky_replacement"};
inline constexpr QLatin1String aiObjectRemoval{"ai_object_removal"};
inline constexpr QLatin1String aiPortraitBlur{"ai_portrait_blur"};
inline constexpr QLatin1String objectRemoval{"object_removal"};
inline constexpr QLatin1String portraitBlur{"portrait_blur"};
inline constexpr QLatin1String tapeRestore{"tape_restore"};
inline constexpr QLatin1String aiUpscale{"ai_upscale"};
inline constexpr QLatin1String platformReframe{"platform_reframe"};
inline constexpr QLatin1String aiReframeSuggest{"ai_reframe_suggest"};
inline constexpr QLatin1String aiPhase4FeatureStack{"ai_phase4_feature_stack"};
inline constexpr QLatin1String timelapse{"timelapse"};

// Placement, motion and time
inline constexpr QLatin1String spatialConform{"spatial_conform"};
inline constexpr QLatin1String kenBurns{"ken_burns"};
inline constexpr QLatin1String transform{"transform"};
inline constexpr QLatin1String motion{"motion"};
inline constexpr QLatin1String videoAnimation{"video_animation"};
inline constexpr QLatin1String customMotion{"custom_motion"};
inline constexpr QLatin1String mosaicLayout{"mosaic_layout"};
inline constexpr QLatin1String motionGraphic{"motion_graphic"};
inline constexpr QLatin1String motionTemplate{"motionTemplate"};
inline constexpr QLatin1String videoRetime{"video_retime"};
inline constexpr QLatin1String speedRamp{"speed_ramp"};
inline constexpr QLatin1String speedChange{"speed_change"};
inline constexpr QLatin1String transition{"transition"};

// Titles, captions and burned-in text
inline constexpr QLatin1String titleAnimation{"title_animation"};
inline constexpr QLatin1String titleMotion{"title_motion"};
inline constexpr QLatin1String titleStyle{"title_style"};
inline constexpr QLatin1String titleGenerator{"title_generator"};
inline constexpr QLatin1String aiTitleStyle{"ai_title_style"};
inline constexpr QLatin1String captionStyle{"caption_style"};
inline constexpr QLatin1String subtitleStyle{"subtitle_style"};
inline constexpr QLatin1String captionBurn{"caption_burn"};
inline constexpr QLatin1String timecodeBurnIn{"timecode_burnin"};
inline constexpr QLatin1String timecodeOverlay{"timecode_overlay"};

// Generators (a generated clip's picture or sound)
inline constexpr QLatin1String solid{"solid"};
inline constexpr QLatin1String solidColor{"solid_color"};
inline constexpr QLatin1String colorSolid{"color_solid"};
inline constexpr QLatin1String gradient{"gradient"};
inline constexpr QLatin1String testPattern{"test_pattern"};
inline constexpr QLatin1String checker{"checker"};
inline constexpr QLatin1String noise{"noise"};
inline constexpr QLatin1String genSolid{"gen_solid"};
inline constexpr QLatin1String genGradient{"gen_gradient"};
inline constexpr QLatin1String genWhite{"gen_white"};
inline constexpr QLatin1String genBlack{"gen_black"};
inline constexpr QLatin1String genBars{"gen_bars"};
inline constexpr QLatin1String genNoise{"gen_noise"};
inline constexpr QLatin1String genCaustic{"gen_caustic"};
inline constexpr QLatin1String genCellular{"gen_cellular"};
inline constexpr QLatin1String genClouds{"gen_clouds"};
inline constexpr QLatin1String genShapes{"gen_shapes"};
inline constexpr QLatin1String genGrid{"gen_grid"};
inline constexpr QLatin1String genCountdown{"gen_countdown"};
inline constexpr QLatin1String genSlate{"gen_slate"};
inline constexpr QLatin1String countdownLeader{"countdown_leader"};
inline constexpr QLatin1String toneGenerator{"tone_generator"};

// Sound
inline constexpr QLatin1String audioEq{"audio_eq"};
inline constexpr QLatin1String parametricEq{"parametric_eq"};
inline constexpr QLatin1String compressor{"compressor"};
inline constexpr QLatin1String audioCompressor{"audio_compressor"};
inline constexpr QLatin1String audioGate{"audio_gate"};
inline constexpr QLatin1String audioLimiter{"audio_limiter"};
inline constexpr QLatin1String pitchShift{"pitch_shift"};
inline constexpr QLatin1String audioGain{"audio_gain"};
inline constexpr QLatin1String gainStaging{"gain_staging"};
inline constexpr QLatin1String audioNormalize{"audio_normalize"};
inline constexpr QLatin1String audioDuck{"audio_duck"};
inline constexpr QLatin1String noiseReduction{"noise_reduction"};
inline constexpr QLatin1String audioDenoise{"audio_denoise"};
inline constexpr QLatin1String audioDeEsser{"audio_deEsser"};
inline constexpr QLatin1String audioDebreath{"audio_debreath"};
inline constexpr QLatin1String audioDereverb{"audio_dereverb"};
inline constexpr QLatin1String aiAudioEnhance{"ai_audio_enhance"};
inline constexpr QLatin1String audioReverb{"audio_reverb"};
inline constexpr QLatin1String audioEffectsRack{"audio_effects_rack"};
inline constexpr QLatin1String audioEffectChain{"audio_effect_chain"};
inline constexpr QLatin1String audioChannelRouting{"audio_channel_routing"};
inline constexpr QLatin1String audioSyncOffset{"audio_sync_offset"};
inline constexpr QLatin1String ambientSound{"ambient_sound"};
inline constexpr QLatin1String soundDesignItem{"sound_design_item"};
inline constexpr QLatin1String aiVoiceClone{"ai_voice_clone"};
inline constexpr QLatin1String textToSpeech{"text_to_speech"};
inline constexpr QLatin1String musicGenerator{"music_generator"};
inline constexpr QLatin1String dualSystemSync{"dual_system_sync"};

} // namespace EffectTypeName

} // namespace oryn
