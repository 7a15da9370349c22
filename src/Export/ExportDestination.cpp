#include "Export/ExportDestination.h"

namespace oryn {

const QList<ExportDestination>& ExportDestination::all()
{
    static const QList<ExportDestination> catalogue{
        {"youtube4k", "YouTube 4K", "H.265 \u00B7 4K \u00B7 60fps", "play.rectangle.fill", "H.265 (HEVC)", 35, 3840,
         2160, 60, "AAC", 320, -14, "Rec. 709", "mp4"},
        {"instagram_reels", "Instagram Reels", "H.264 \u00B7 1080\u00D71920 \u00B7 30fps", "camera.fill", "H.264", 15,
         1080, 1920, 30, "AAC", 192, -14, "Rec. 709", "mp4"},
        {"twitter_x", "Twitter / X", "H.264 \u00B7 1280\u00D7720 \u00B7 30fps", "xmark.circle.fill", "H.264", 6, 1280,
         720, 30, "AAC", 128, -14, "Rec. 709", "mp4"},
        {"apple_tv", "Apple TV", "HEVC \u00B7 4K \u00B7 HDR", "appletv.fill", "H.265 (HEVC)", 40, 3840, 2160, 60, "AAC",
         320, -16, "DCI P3", "mov"},
        {"prores4444", "ProRes 4444", "Lossless Alpha \u00B7 Mastering", "film.fill", "ProRes 4444", 330, 3840, 2160,
         24, "PCM", 2304, -23, "Rec. 2020", "mov"},
        {"h264_web", "H.264 Web", "1080p \u00B7 Browser-safe", "globe", "H.264", 8, 1920, 1080, 30, "AAC", 192, -14,
         "Rec. 709", "mp4"},
        {"tiktok", "TikTok", "H.264 \u00B7 1080\u00D71920 \u00B7 30fps", "music.note", "H.264", 12, 1080, 1920, 30,
         "AAC", 192, -14, "Rec. 709", "mp4"},
        {"podcast_audio", "Podcast Audio", "AAC \u00B7 Stereo \u00B7 -16 LUFS", "mic.fill", "Audio Only", 0, 0, 0, 0,
         "AAC", 192, -16, "\u2014", "m4a"},
    };
    return catalogue;
}

} // namespace oryn
