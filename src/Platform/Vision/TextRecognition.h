#pragma once

#include "Platform/Vision/VisionObservation.h"

#include <QList>
#include <QString>

class QImage;

namespace oryn {

/// Lines of text in a still picture, read by tesseract (the English model of
/// tesseract-ocr-eng) in its sparse-text mode, which finds scattered captions and
/// overlays rather than a page.
///
/// One observation per line, top to bottom: the line's best reading (trimmed; lines
/// that read as nothing are left out), the mean confidence of its words ÷ 100 and
/// its box. Pictures smaller than 32 pixels high are enlarged first, since the
/// model reads letters of about 20 pixels best.
///
/// Thread-safe: each thread keeps its own recogniser. Without the model (package
/// not installed) it finds nothing and logs one warning.
namespace TextRecognition {

QList<VisionObservation> find(const QImage& picture);
/// The folder holding "eng.traineddata"; empty when none is installed.
QString modelFolder();

} // namespace TextRecognition

} // namespace oryn
