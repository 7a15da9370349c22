/*
 * Draws simple scenes whose content is known and checks which labels the classifier gives them and
 * which it must not. Two further tests cut a person and a face out of a sample photograph, and the
 * last covers pictures with nothing to classify. All tests share the one instance from
 * classifier(), and identifiers reduces its answers to names.
 */
#include "Platform/Vision/ImageClassifier.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The photograph tests read their picture from here and fail, not skip, when it cannot be loaded.
const QString kSamples = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/");
// Side of every scene and fitted photograph. The helpers below count on 4, 8 and 16 dividing it
// evenly.
constexpr int kSide = 224;

QImage verticalGradient(QColor top, QColor bottom)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, kSide);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// Fills the picture with 56 by 56 blocks of random greens: hue 90 to 129, saturation 120 to 239,
// value 60 to 209. The seed is fixed, so the random sequence repeats on every run.
QImage foliage()
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < kSide; y += 4)
        for (int x = 0; x < kSide; x += 4) {
            const QColor leaf = QColor::fromHsv(90 + int(random.bounded(40)), 120 + int(random.bounded(120)),
                                                60 + int(random.bounded(150)));
            // Each colour fills the 4 by 4 block that the outer loops step over, so no pixel is
            // left unset or written outside the picture.
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx)
                    image.setPixelColor(x + dx, y + dy, leaf);
        }
    return image;
}

QImage nightStreet()
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(QColor(8, 10, 28));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 240, 200));
    // The lamps stand at x = 12 to 210 and in turn at y = 60, 90 and 120, so with a radius of 3
    // all of them lie wholly inside the picture.
    for (int i = 0; i < 12; ++i)
        painter.drawEllipse(QPoint(12 + i * 18, 60 + (i % 3) * 30), 3, 3);
    return image;
}

QImage lake()
{
    QImage image = verticalGradient(QColor(90, 150, 230), QColor(170, 205, 240));
    QPainter painter(&image);
    // The gradient spans the full height, so the flat, darker lower half starting at row 112
    // covers half of it and leaves a hard horizon.
    painter.fillRect(QRect(0, kSide / 2, kSide, kSide / 2), QColor(20, 60, 125));
    return image;
}

// Squares of 16 pixels, 14 to a side; at x = 16, y = 0 the sum is 1, so that square is light. The
// blurred form is the same board shrunk to 28 pixels a side, two per square, and smoothly enlarged
// again, so the pair differs in sharpness and not in layout.
QImage checkerboard(bool blurred)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.setPixel(x, y, ((x / 16 + y / 16) % 2) ? qRgb(230, 230, 230) : qRgb(30, 30, 30));
    if (!blurred)
        return image;
    return image.scaled(kSide / 8, kSide / 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QStringList identifiers(const QList<ImageClassification>& labels)
{
    QStringList ids;
    for (const ImageClassification& label : labels)
        ids << label.identifier;
    return ids;
}

const ImageClassifier& classifier()
{
    // Built on the first call and kept until the program ends, so the tests do not each construct
    // a classifier of their own.
    static const ImageClassifier instance;
    return instance;
}

TEST(ImageClassifier, GeneratedScenesGetTheirLabels)
{
    struct Case {
        const char* name;
        QImage picture;
        QStringList expected;
        // Labels that must not be given. One that is in neither list may appear without failing
        // the case.
        QStringList absent;
    } cases[] = {
        {"sky gradient",
         verticalGradient(QColor(30, 90, 200), QColor(160, 200, 250)),
         {"sky", "outdoor"},
         {"water", "indoor", "dark", "night", "face"}},
        {"foliage", foliage(), {"vegetation", "outdoor"}, {"sky", "indoor", "blur"}},
        {"night street", nightStreet(), {"night", "dark", "low_light"}, {"sky", "outdoor", "indoor"}},
        {"lake under a sky", lake(), {"water", "sky", "outdoor"}, {"indoor"}},
        {"blurred checkerboard", checkerboard(true), {"blur"}, {"sky", "vegetation"}},
        {"sharp checkerboard", checkerboard(false), {}, {"blur", "sky", "vegetation", "dark"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ImageClassification> labels = classifier().classify(c.picture);
        const QStringList found = identifiers(labels);
        for (const QString& label : c.expected)
            EXPECT_TRUE(found.contains(label)) << label.toStdString() << " in " << found.join(u',').toStdString();
        for (const QString& label : c.absent)
            EXPECT_FALSE(found.contains(label)) << label.toStdString() << " in " << found.join(u',').toStdString();
        for (qsizetype i = 0; i < labels.size(); ++i) {
            // These bounds hold for every label returned, including those no case names, so a very
            // weak guess must be left out of the list entirely.
            EXPECT_GT(labels[i].confidence, 0.07f);
            EXPECT_LE(labels[i].confidence, 1.0f);
            // The first label has none before it to compare with. Equal confidences are allowed.
            if (i > 0) {
                EXPECT_GE(labels[i - 1].confidence, labels[i].confidence) << "surest first";
            }
        }
    }
}

TEST(ImageClassifier, FindsThePersonInAPhotograph)
{
    const QImage photo(kSamples + QStringLiteral("messi5.jpg"));
    // A missing file gives a null picture of height 0, and the crop below takes its size from that
    // height.
    ASSERT_FALSE(photo.isNull());
    // The player fills the picture's left part; fitted as the tagging does it.
    const QImage fitted = photo.copy(QRect(0, 0, photo.height(), photo.height()))
                              .scaled(kSide, kSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QStringList found = identifiers(classifier().classify(fitted));
    EXPECT_TRUE(found.contains(QStringLiteral("person"))) << found.join(u',').toStdString();
}

TEST(ImageClassifier, ACloseFaceIsAPortrait)
{
    const QImage photo(kSamples + QStringLiteral("messi5.jpg"));
    ASSERT_FALSE(photo.isNull());
    // The crop is square, so keeping the aspect ratio still gives a full 224 by 224 picture.
    const QImage face =
        photo.copy(QRect(180, 40, 140, 140)).scaled(kSide, kSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QStringList found = identifiers(classifier().classify(face));
    EXPECT_TRUE(found.contains(QStringLiteral("face"))) << found.join(u',').toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("portrait"))) << found.join(u',').toStdString();
}

TEST(ImageClassifier, ANullOrTinyPictureHasNoLabels)
{
    EXPECT_TRUE(classifier().classify(QImage()).isEmpty());
    // The single pixel is never set, so the empty answer must not depend on its colour.
    EXPECT_TRUE(classifier().classify(QImage(1, 1, QImage::Format_RGB32)).isEmpty());
}

} // namespace
} // namespace oryn
