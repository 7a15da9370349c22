#pragma once

#include "Export/ExportAudioPolishSettings.h"
#include "Export/ExportAutoColorSettings.h"
#include "Export/ExportCaptionSettings.h"

namespace oryn {

struct ExportCreativeSettings {
    ExportCaptionSettings captions;
    ExportAudioPolishSettings audio;
    ExportAutoColorSettings autoColor;
};

} // namespace oryn
