#pragma once

#include "Core/Models/Generative/AudioGenerationResult.h"
#include "Views/Editor/Browser/Generative/GenerativeResultRow.h"

namespace oryn {

class GenerativeAudioPreview;

/// One audio result: "<type> · <whole seconds>s · <status>". Its preview plays
/// the fetched file through the studio's one preview (gold "waveform" while it
/// plays); the state lives in the preview, so a row rebuilt by the panel shows it
/// still.
class AudioResultRow : public GenerativeResultRow {
    Q_OBJECT
public:
    AudioResultRow(const AudioGenerationResult& result, GenerativeAudioPreview* preview, std::function<void()> onInsert,
                   std::function<void()> onCancel, QWidget* parent = nullptr);

    bool isPreviewing() const;
    static QString summary(const AudioGenerationResult& result);

private:
    void togglePreview();
    void apply();

    AudioGenerationResult m_result;
    GenerativeAudioPreview* m_preview = nullptr;
};

} // namespace oryn
