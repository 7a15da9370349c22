/*
 * Builds one list of clips that each change a different property of a plain clip, then checks the
 * key under which narrow clips share a picture. For every pairing of scale and width, each clip is
 * asked for its look and is drawn. Clips whose looks compare equal must give equal images, and a
 * named group must have the very look of the plain clip. The ids tie the parts together: the test
 * picks clips out by id, both for the selection and for the plain group. The end covers two cases
 * that must give no look at all.
 */
#include "Core/Store/StoreFixtures.h"
#include "Views/Editor/Timeline/TimelineCanvasPainter.h"

#include "Core/Models/Timeline/Timeline.h"
#include "support/StoredEffectType.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

/// Clips that differ in everything a clip's picture can show at some width.
QList<Clip> variants()
{
    QList<Clip> all;
    // The change runs last, after the shared asset and name are set, so it can replace or clear
    // them. The adapter takes any callable that accepts a Clip reference.
    auto add = [&](const QString& id, auto&& change) {
        Clip c = clip(id, 0, 90);
        c.assetId = QStringLiteral("cam");
        c.name = QStringLiteral("Shot");
        change(c);
        all.append(c);
    };
    // This one has to stay first, because the test uses the first clip as the plain reference.
    add(QStringLiteral("plain"), [](Clip&) {});
    add(QStringLiteral("other name"), [](Clip& c) { c.name = QStringLiteral("A much longer clip name"); });
    add(QStringLiteral("dialogue"), [](Clip& c) { c.editDetails().semanticRole = QStringLiteral("dialogue"); });
    add(QStringLiteral("music role"), [](Clip& c) { c.editDetails().semanticRole = QStringLiteral("music"); });
    add(QStringLiteral("orange label"), [](Clip& c) { c.editDetails().colorLabel = QStringLiteral("orange"); });
    add(QStringLiteral("green label"), [](Clip& c) { c.editDetails().colorLabel = QStringLiteral("green"); });
    add(QStringLiteral("audio"), [](Clip& c) { c.type = NLEClipType::audio; });
    add(QStringLiteral("title"), [](Clip& c) {
        c.type = NLEClipType::title;
        c.assetId.reset();
    });
    add(QStringLiteral("gap"), [](Clip& c) {
        c.type = NLEClipType::gap;
        c.assetId.reset();
    });
    add(QStringLiteral("adjustment"), [](Clip& c) {
        c.type = NLEClipType::adjustment;
        c.assetId.reset();
    });
    add(QStringLiteral("compound"), [](Clip& c) { c.type = NLEClipType::compound; });
    // Nothing in the clip itself differs from the plain one. It becomes selected only because the
    // test puts this id in its selection set, so the two strings must match.
    add(QStringLiteral("selected"), [](Clip&) {});
    add(QStringLiteral("selected adjustment"), [](Clip& c) {
        c.type = NLEClipType::adjustment;
        c.assetId.reset();
    });
    // The asset id has to equal the entry in the test's set of missing assets. With another value
    // this clip would not count as missing.
    add(QStringLiteral("missing"), [](Clip& c) { c.assetId = QStringLiteral("gone"); });
    add(QStringLiteral("disabled"), [](Clip& c) { c.disabled = true; });
    add(QStringLiteral("disabled gap"), [](Clip& c) {
        c.type = NLEClipType::gap;
        c.assetId.reset();
        c.disabled = true;
    });
    add(QStringLiteral("locked"), [](Clip& c) { c.locked = true; });
    add(QStringLiteral("muted, loud"), [](Clip& c) {
        c.editDetails().audio.muted = true;
        c.editDetails().audio.volume = 1.6;
    });
    add(QStringLiteral("fades"), [](Clip& c) {
        c.editDetails().audio.fadeInFrames = 20;
        c.editDetails().audio.fadeOutFrames = 20;
    });
    add(QStringLiteral("keywords"), [](Clip& c) {
        c.editDetails().keywords = QList<QString>{QStringLiteral("a"), QStringLiteral("b")};
    });
    add(QStringLiteral("effect"), [](Clip& c) {
        Effect e;
        e.id = QStringLiteral("e");
        e.type = test::storedEffectType(QStringLiteral("blur"));
        Keyframe k;
        k.frame = 5;
        e.keyframes = {k};
        c.editDetails().effects = {e};
    });
    add(QStringLiteral("notes, rating, AI"), [](Clip& c) {
        c.editDetails().notes = QStringLiteral("check");
        c.editDetails().rating = 5;
        c.editDetails().aiGenerated = true;
    });
    add(QStringLiteral("detached, offset"), [](Clip& c) {
        c.editDetails().audioDetached = true;
        c.editDetails().audioEditOffset = 4;
    });
    return all;
}

// Zoomed out on a long timeline, clips that look the same share one picture: two
// clips of one look must draw the same picture at every narrow width and scale,
// whatever else (name, badges, fades, notes) they carry that the box cannot show.
TEST(NarrowClipLook, ClipsOfOneLookDrawTheSamePicture)
{
    const QList<Clip> clips = variants();
    Timeline t = timeline(QStringLiteral("T"), clips);
    const QSet<QString> selected{QStringLiteral("selected"), QStringLiteral("selected adjustment")};
    const QSet<QString> missing{QStringLiteral("gone")};
    // The inputs hold pointers to the timeline and both sets, so these locals must stay alive and
    // in place for as long as the inputs are used.
    CanvasPaintInputs in;
    in.timeline = &t;
    in.selected = &selected;
    in.missingAssets = &missing;
    in.ppf = 1;
    for (const qreal dpr : {1.0, 2.0}) {
        // The last width is the widest that is expected to give a look: 16 must have one, while
        // 16.5 further down must have none. The fractional widths 2.5 and 7.25 cover boxes that do
        // not end on a whole pixel at 1x.
        for (const double width : {1.0, 2.5, 6.0, 7.25, 12.0, 16.0}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " at " << dpr << "x");
            const QSizeF size(width, 44);
            // A fresh table for each width and scale, so pictures are compared only with others of
            // the same size.
            QHash<NarrowClipLook, std::pair<QString, QImage>> firstOfLook;
            for (const Clip& c : clips) {
                std::optional<NarrowClipLook> look = TimelineCanvasPainter::narrowLook(in, c, size);
                // The assertion ends the test here when there is no look, since the next line
                // dereferences it.
                ASSERT_TRUE(look) << c.id.toStdString();
                // The call above is given no scale, so it is filled in before the look serves as a
                // key. The comparisons with the plain look further down leave the field as it came
                // on both sides.
                look->devicePixelRatio = dpr;
                const QImage picture = TimelineCanvasPainter::clipPicture(in, c, size, dpr).toImage();
                // The first clip with a given look supplies the reference picture, and each later
                // clip with an equal look is compared with that one. The id is kept beside the
                // picture so that a failure names both clips.
                const auto it = firstOfLook.constFind(*look);
                if (it == firstOfLook.cend())
                    firstOfLook.insert(*look, {c.id, picture});
                else
                    EXPECT_EQ(picture, it->second)
                        << c.id.toStdString() << " has the look of " << it->first.toStdString();
            }
            // These differ from the plain clip only in what a narrow box does not show.
            const NarrowClipLook plain = *TimelineCanvasPainter::narrowLook(in, clips.first(), size);
            // The entries must match the ids given in variants(), because an id that matches no
            // clip is silently never checked. Labels, the music role, other clip types, selection,
            // missing media and disabled clips are left out, so nothing here demands that they
            // look plain.
            const QSet<QString> asPlain{QStringLiteral("other name"),      QStringLiteral("dialogue"),
                                        QStringLiteral("locked"),          QStringLiteral("muted, loud"),
                                        QStringLiteral("fades"),           QStringLiteral("keywords"),
                                        QStringLiteral("effect"),          QStringLiteral("notes, rating, AI"),
                                        QStringLiteral("detached, offset")};
            for (const Clip& c : clips) {
                if (asPlain.contains(c.id)) {
                    EXPECT_EQ(TimelineCanvasPainter::narrowLook(in, c, size), plain) << c.id.toStdString();
                }
            }
        }
    }
    // Wider boxes show names, handles and waveforms; retimed clips their hatching.
    EXPECT_FALSE(TimelineCanvasPainter::narrowLook(in, clips.first(), QSizeF(16.5, 44)));
    // Only the speed differs from the plain clip, and at 4 pixels the box is well inside the range
    // that gave looks above. The absent look therefore comes from the retiming and not from the
    // width.
    Clip retimed = clips.first();
    retimed.editDetails().speed = 0.5;
    EXPECT_FALSE(TimelineCanvasPainter::narrowLook(in, retimed, QSizeF(4, 44)));
}

} // namespace
} // namespace oryn::test
