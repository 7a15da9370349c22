#pragma once

#include <QString>

namespace oryn {

/// Why an offline render did not produce its file. The description is the case's
/// prefix followed by the detail, and is what callers show.
struct ORYNAudioRenderError {
    enum class Kind {
        sourceUnreadable, ///< missing, unopenable or empty source
        engineSetupFailed, ///< the processing chain could not be made
        renderFailed, ///< reading, processing or writing a block failed
        writerFailed, ///< the output file could not be created
        cancelled, ///< the user stopped the render
    };

    Kind kind = Kind::renderFailed;
    QString detail;

    bool operator==(const ORYNAudioRenderError&) const = default;
    QString description() const;
};

} // namespace oryn
