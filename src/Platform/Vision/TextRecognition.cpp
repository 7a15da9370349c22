#include "Platform/Vision/TextRecognition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <memory>
#include <mutex>

// The OpenMP runtime's call (libgomp, which the recognizer runs on), declared here:
// its header ships with GCC, and the fuzzing build's compiler does not see it.
extern "C" void omp_set_dynamic(int dynamicThreads);

namespace oryn::TextRecognition {

namespace {

Q_LOGGING_CATEGORY(lcText, "oryn.vision.text")

constexpr int kSmallestHeight = 32;
/// Pictures larger than this are read at this size: bounded memory and time.
constexpr int kLargestSide = 1920;

struct Recognizer {
    tesseract::TessBaseAPI api;
    bool ready = false;
};

Recognizer* recognizer()
{
    thread_local std::unique_ptr<Recognizer> local;
    if (!local) {
        // The recognizer's networks run OpenMP teams of a fixed size, whose threads
        // spin while they wait for each other. With the machine's cores taken by
        // other work (an export, other jobs), reading one picture took over 50 s
        // instead of about 1 s, most of it spent spinning. Dynamic teams are sized
        // by the machine's load; the setting is this thread's, read by every team
        // it starts.
        omp_set_dynamic(1);
        local = std::make_unique<Recognizer>();
        const QString folder = modelFolder();
        if (folder.isEmpty()) {
            static std::once_flag warned;
            std::call_once(warned, [] { qCWarning(lcText) << "no English text model installed; text is not read"; });
        } else {
            const QByteArray path = QFile::encodeName(folder);
            local->ready = local->api.Init(path.constData(), "eng", tesseract::OEM_LSTM_ONLY) == 0;
            if (local->ready) {
                local->api.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
                // Keep tesseract from writing its own debug files or messages.
                local->api.SetVariable("debug_file", "/dev/null");
            }
        }
    }
    return local->ready ? local.get() : nullptr;
}

} // namespace

QString modelFolder()
{
    static const QString folder = [] {
        for (const QString& candidate :
             {QStringLiteral("/usr/share/tesseract-ocr/5/tessdata"),
              QStringLiteral("/usr/share/tesseract-ocr/4.00/tessdata"), QStringLiteral("/usr/share/tessdata")}) {
            if (QFileInfo(QDir(candidate).filePath(QStringLiteral("eng.traineddata"))).isFile())
                return candidate;
        }
        return QString();
    }();
    return folder;
}

QList<VisionObservation> find(const QImage& picture)
{
    if (picture.isNull() || picture.width() < 4 || picture.height() < 4)
        return {};
    Recognizer* r = recognizer();
    if (!r)
        return {};
    QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    double scale = 1.0;
    if (grey.height() < kSmallestHeight)
        scale = double(kSmallestHeight) / grey.height();
    else if (std::max(grey.width(), grey.height()) > kLargestSide)
        scale = double(kLargestSide) / std::max(grey.width(), grey.height());
    if (scale != 1.0)
        grey = grey.scaled(std::max(1, int(grey.width() * scale)), std::max(1, int(grey.height() * scale)),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    r->api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    QList<VisionObservation> out;
    if (r->api.Recognize(nullptr) != 0) {
        r->api.Clear();
        return out;
    }
    const double w = grey.width(), h = grey.height();
    std::unique_ptr<tesseract::ResultIterator> it(r->api.GetIterator());
    if (it) {
        do {
            const std::unique_ptr<char[]> raw(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (!raw)
                continue;
            const QString line = QString::fromUtf8(raw.get()).simplified();
            if (line.isEmpty())
                continue;
            // The line's confidence as the mean of its words'.
            double sum = 0;
            int words = 0;
            {
                std::unique_ptr<tesseract::ResultIterator> word(new tesseract::ResultIterator(*it));
                do {
                    sum += word->Confidence(tesseract::RIL_WORD);
                    ++words;
                } while (!word->IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD)
                         && word->Next(tesseract::RIL_WORD));
            }
            int left = 0, top = 0, right = 0, bottom = 0;
            it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
            const double confidence = words > 0 ? std::clamp(sum / words / 100.0, 0.0, 1.0) : 0.0;
            out.append({QRectF(left / w, top / h, (right - left) / w, (bottom - top) / h), confidence, line});
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    r->api.Clear();
    return out;
}

} // namespace oryn::TextRecognition
