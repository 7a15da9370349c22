/*
 * Builds a plain QLabel and a KeptLayoutLabel from the same description and requires equal heights
 * and equal rendered images from the two. QLabel is the reference, so no expected pixels or
 * heights are stored. One test crosses many looks and sizes, one changes a single pair step by
 * step, and one covers labels that must not keep a layout. Equality would also hold if everything
 * were left to QLabel, so the first and last tests check keepsLayout() as well.
 */
#include "Views/Components/KeptLayoutLabel.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/WidgetSnapshot.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace oryn {
namespace {

struct LabelLook {
    QString text;
    QFont font;
    Qt::Alignment alignment;
    bool wrap;
};

// Returns the label as its base class so both kinds share one type. Callers that need
// keepsLayout() cast back with static_cast, which is valid only for a label made as
// KeptLayoutLabel.
template <class Label>
std::unique_ptr<QLabel> made(const LabelLook& look, QSize size)
{
    auto label = std::make_unique<Label>(look.text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(look.font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ZODColor::ink6());
    label->setPalette(pal);
    label->setWordWrap(look.wrap);
    if (look.alignment)
        label->setAlignment(look.alignment);
    label->resize(size);
    return label;
}

QFont spaced(QFont font)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return font;
}

const QList<QString>& texts()
{
    // Built once, on the first call, so the returned reference stays valid. Other tests pick
    // entries 1 and 2 by index, so reordering the list changes what they cover.
    static const QList<QString> all{
        QStringLiteral("WHAT'S NEW"),
        QStringLiteral("Generative Studio, Rorer Azar Ozovi, Smart Finishing — and a fully redesigned AI inspector "
                       "with 20+ readiness checks."),
        QStringLiteral("Keyboard Shortcuts reference expanded to 30 shortcuts across 7 categories (App, File, Edit, "
                       "View, Playback, Timeline, Account)."),
        QStringLiteral("An overlong word: Rauschunterdrückungsvoreinstellungsverwaltung follows."),
        QStringLiteral("Fallback glyphs: 書き出し ✓ ≥ −14 LUFS, ﬁne ffi."),
        QStringLiteral("Trailing  spaces   inside"),
    };
    return all;
}

} // namespace

// Drawn from the kept layout, each label is pixel for pixel the QLabel of the same text,
// font, alignment, wrapping and size, and needs the same height for a width: short and
// long texts, a word longer than the line, fallback glyphs, clipped heights, at 1x and 2x.
TEST(KeptLayoutLabel, DrawsExactlyAsAQLabel)
{
    const QList<QFont> fonts{ORYNType::systemFont(12), spaced(ORYNType::systemFont(10, ORYNFontWeight::semibold)),
                             ORYNType::systemFont(24, ORYNFontWeight::semibold)};
    const QList<Qt::Alignment> alignments{
        {}, Qt::AlignHCenter, Qt::AlignRight | Qt::AlignBottom, Qt::AlignLeft | Qt::AlignTop, Qt::AlignCenter};
    const QList<QSize> sizes{{360, 90}, {130, 240}, {220, 18}};
    int kept = 0;
    for (const QString& text : texts())
        for (const QFont& font : fonts)
            for (const Qt::Alignment alignment : alignments)
                for (const bool wrap : {true, false})
                    for (const QSize size : sizes) {
                        const LabelLook look{text, font, alignment, wrap};
                        const auto label = made<QLabel>(look, size);
                        const auto mine = made<KeptLayoutLabel>(look, size);
                        kept += static_cast<KeptLayoutLabel*>(mine.get())->keepsLayout();
                        // The last width asked is 1000, so the paint that follows must not reuse a
                        // layout broken for that width: long wrapped text drawn at 130 would then
                        // differ in its pixels.
                        for (const int w : {0, 7, 60, size.width(), 1000})
                            ASSERT_EQ(mine->heightForWidth(w), label->heightForWidth(w))
                                << text.toStdString() << " wrap " << wrap << " alignment " << int(alignment)
                                << " at width " << w;
                        for (const qreal scale : {1.0, 2.0}) {
                            // Twice: the second paint draws the layout the first one kept.
                            for (int paint = 0; paint < 2; ++paint)
                                ASSERT_EQ(WidgetSnapshot::render(mine.get(), scale, ZODColor::ink2()),
                                          WidgetSnapshot::render(label.get(), scale, ZODColor::ink2()))
                                    << text.toStdString() << " wrap " << wrap << " alignment " << int(alignment)
                                    << " size " << size.width() << "x" << size.height() << " scale " << scale;
                        }
                    }
    // Only the unwrapped text with trailing spaces is handed to QLabel.
    EXPECT_EQ(kept, int(texts().size() * 3 * 5 * 2 * 3));
}

// The height for a width is the QLabel's, and a change of anything it depends on
// (text, font, wrapping, minimum width, margins) is not answered from what was kept.
TEST(KeptLayoutLabel, HeightForWidthFollowsEveryChangeAsAQLabel)
{
    const LabelLook look{texts()[1], ORYNType::systemFont(12), {}, true};
    const auto label = made<QLabel>(look, {300, 60});
    const auto mine = made<KeptLayoutLabel>(look, {300, 60});
    // 120 and 300 come round again after 2000, so widths that were already answered are asked anew
    // once others have come between.
    const QList<int> widths{-1, 0, 1, 40, 120, 300, 301, 2000, 120, 300};
    // A failed ASSERT_EQ returns from the lambda only: the images of that step go uncompared, but
    // the later steps still run.
    const auto expectSame = [&](const char* step) {
        for (const int w : widths)
            ASSERT_EQ(mine->heightForWidth(w), label->heightForWidth(w)) << step << " at width " << w;
        EXPECT_EQ(WidgetSnapshot::render(mine.get(), 1.0, ZODColor::ink2()),
                  WidgetSnapshot::render(label.get(), 1.0, ZODColor::ink2()))
            << step;
    };
    expectSame("as made");
    // These setters are not virtual, so through a QLabel pointer each change runs the base class
    // code and KeptLayoutLabel has to notice it by other means. The changes add up: each step
    // starts from the state the last one left.
    for (QLabel* l : {label.get(), mine.get()})
        l->setText(texts()[2]);
    expectSame("new text");
    for (QLabel* l : {label.get(), mine.get()})
        l->setFont(ORYNType::systemFont(16, ORYNFontWeight::semibold));
    expectSame("new font");
    // Being 60 high, both labels also grow to 70 here, and the tested widths below 200 now lie
    // under the minimum.
    for (QLabel* l : {label.get(), mine.get()})
        l->setMinimumSize(200, 70);
    expectSame("minimum size");
    for (QLabel* l : {label.get(), mine.get()})
        l->setContentsMargins(6, 4, 10, 2);
    expectSame("contents margins");
    for (QLabel* l : {label.get(), mine.get()})
        l->setWordWrap(false);
    expectSame("no wrap");
    // Wrapping comes back on so that the margin can move line breaks. It adds to the contents
    // margins: of a width of 300, 6 + 10 + 2 * 3 = 22 pixels are lost and 278 remain for text.
    for (QLabel* l : {label.get(), mine.get()})
        l->setWordWrap(true), l->setMargin(3);
    expectSame("margin");
}

// What the kept layout does not cover draws as a QLabel: disabled, rich or selectable
// text, tabs and line breaks, right-to-left text.
TEST(KeptLayoutLabel, OtherLabelsAreDrawnAsAQLabel)
{
    struct Case {
        const char* name;
        QString text;
        std::function<void(QLabel&)> setUp;
    };
    const QList<Case> cases{
        {"disabled", texts()[1], [](QLabel& l) { l.setEnabled(false); }},
        {"rich", QStringLiteral("<b>Bold</b> and plain"), [](QLabel& l) { l.setTextFormat(Qt::RichText); }},
        {"selectable", texts()[1], [](QLabel& l) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
        {"tab and line break", QStringLiteral("One\ttab\nand a second line"), [](QLabel&) {}},
        {"right to left", QStringLiteral("שלום עולם"), [](QLabel&) {}},
    };
    for (const Case& c : cases) {
        const LabelLook look{c.text, ORYNType::systemFont(12), {}, true};
        const auto label = made<QLabel>(look, {200, 60});
        const auto mine = made<KeptLayoutLabel>(look, {200, 60});
        // Runs after made(), so its choice wins: the rich case replaces the plain text format set
        // there.
        c.setUp(*label);
        c.setUp(*mine);
        // Matching pixels could also come from a kept layout that happens to agree, so the
        // fallback itself is checked.
        EXPECT_FALSE(static_cast<KeptLayoutLabel*>(mine.get())->keepsLayout()) << c.name;
        EXPECT_EQ(WidgetSnapshot::render(mine.get(), 2.0, ZODColor::ink2()),
                  WidgetSnapshot::render(label.get(), 2.0, ZODColor::ink2()))
            << c.name;
        EXPECT_EQ(mine->heightForWidth(150), label->heightForWidth(150)) << c.name;
    }
}

} // namespace oryn
