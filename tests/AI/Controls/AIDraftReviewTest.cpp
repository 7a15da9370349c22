// The draft review's model: the skip set, the accepted count and operations, the
// tags reported, and the row texts of every kind.

#include "AI/Controls/AIDraftReviewModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// The ids run from 1 to 5 in plan order and each operation is of another kind, so the ids and the
// tags expected by the tests both show which operations were left and in what order.
QList<AIEditOperation> fiveOperations()
{
    return {
        TrimOperation{u"1"_s, u"A"_s, 0, 48},
        BladeOperation{u"2"_s, u"A"_s, 120},
        ColorMatchOperation{u"3"_s, u"A"_s, {u"B"_s}},
        AudioCleanOperation{u"4"_s, u"B"_s, 0.35, std::nullopt},
        AddTitleOperation{u"5"_s, u"Hello"_s, 0, 60, u"Lower Third"_s},
    };
}

TEST(AIDraftReview, SkippingTwoOfFiveLeavesThreeAcceptedInPlanOrder)
{
    AIDraftReviewModel model(fiveOperations());
    // The header counts the whole plan, whereas the counter and the button title below count what
    // is still accepted.
    EXPECT_EQ(model.headerText(), u"plan \u00B7 5 ops \u00B7 1 undo step"_s);
    model.toggleSkip(u"2"_s);
    model.toggleSkip(u"4"_s);
    EXPECT_EQ(model.acceptedCount(), 3);
    EXPECT_EQ(model.counterText(), u"3 ops accepted"_s);
    EXPECT_EQ(model.applyTitle(), u"Apply 3 \u2192"_s);
    // Skipping 2 and 4 removes the blade and the audio clean-up; the tags of 1, 3 and 5 remain in
    // the order of the plan, not in the order of the clicks.
    EXPECT_EQ(model.acceptedTags(), (QStringList{u"trim"_s, u"colorMatch"_s, u"addTitle"_s}));
    QStringList ids;
    for (const AIEditOperation& operation : model.acceptedOperations())
        ids.append(operation.id());
    EXPECT_EQ(ids, (QStringList{u"1"_s, u"3"_s, u"5"_s}));
    // A second toggle of the same id takes it out of the skip set again, so 3 becomes 4.
    model.toggleSkip(u"4"_s);
    EXPECT_EQ(model.acceptedCount(), 4);
}

TEST(AIDraftReview, OperationsSharingAnIdSkipTogetherAndUnknownIdsChangeNothing)
{
    AIDraftReviewModel model({TrimOperation{u"x"_s, u"A"_s, 0, 1}, BladeOperation{u"x"_s, u"A"_s, 3},
                              AddMarkerOperation{u"m"_s, 0, u"M"_s, u"note"_s}});
    // An id that no operation has must not lower the count, so the count cannot be the plan's size
    // minus the size of the skip set.
    model.toggleSkip(u"nowhere"_s);
    EXPECT_EQ(model.acceptedCount(), 3);
    // The skip set works by id: one toggle of "x" takes out both the trim and the blade, and 3
    // falls to 1, not to 2.
    model.toggleSkip(u"x"_s);
    EXPECT_EQ(model.acceptedCount(), 1);
    EXPECT_EQ(AIDraftReviewModel().acceptedCount(), 0);
    EXPECT_EQ(AIDraftReviewModel().headerText(), u"plan \u00B7 0 ops \u00B7 1 undo step"_s);
}

TEST(AIDraftReview, EveryKindHasItsRowTexts)
{
    // The percentage is cut and not rounded: 0.29 * 100 is a little below 29 in floating point, so
    // the row says 28%. A negative blade frame is printed as stored, an unnamed effect leaves its
    // label ending after the separator, and a marker's note stays out of its row. The signs before
    // "fr" are part of the text: a true minus sign for a trim, a plus for captions and titles,
    // plus-minus for a transition.
    const struct {
        AIEditOperation operation;
        AIOpRowText text;
    } cases[] = {
        {TrimOperation{u"1"_s, u"A"_s, 0, 48}, {u"scissors"_s, u"Trim clip \u00B7 48 fr"_s, u"\u221248fr"_s}},
        {BladeOperation{u"2"_s, u"A"_s, -5},
         {u"square.and.line.vertical.and.square"_s, u"Blade at frame -5"_s, u"split"_s}},
        {MoveOperation{u"3"_s, u"A"_s, 0, 2}, {u"arrow.left.and.right"_s, u"Move clip to layer 2"_s, u"move"_s}},
        {AddCaptionOperation{u"4"_s, u"Hi"_s, 0, 30},
         {u"captions.bubble"_s, u"Add caption \u00B7 \u201CHi\u201D"_s, u"+30fr"_s}},
        {ApplyEffectOperation{u"5"_s, u"A"_s, EffectType(), {}},
         {u"wand.and.stars"_s, u"Apply effect \u00B7 "_s, u"fx"_s}},
        {AddMarkerOperation{u"6"_s, 0, u"Beat"_s, u"never shown"_s}, {u"flag"_s, u"Marker \u00B7 Beat"_s, u"mark"_s}},
        {ReframeOperation{u"7"_s, u"A"_s, u"9:16"_s, {}}, {u"crop"_s, u"Subject Reframe \u00B7 9:16"_s, u"crop"_s}},
        {ColorMatchOperation{u"8"_s, u"A"_s, {}}, {u"paintpalette"_s, u"Match color grade"_s, u"grade"_s}},
        {AudioCleanOperation{u"9"_s, u"A"_s, 0.29, std::nullopt},
         {u"waveform.path.ecg"_s, u"Audio cleanup \u00B7 28% denoise"_s, u"clean"_s}},
        {AudioCleanOperation{u"9b"_s, u"A"_s, 1, std::nullopt},
         {u"waveform.path.ecg"_s, u"Audio cleanup \u00B7 100% denoise"_s, u"clean"_s}},
        {AddTitleOperation{u"10"_s, u"Go"_s, 0, 40, QString()},
         {u"t.square"_s, u"Title \u00B7 \u201CGo\u201D"_s, u"+40fr"_s}},
        {AddTransitionOperation{u"11"_s, u"A"_s, u"B"_s, u"crossfade"_s, 12},
         {u"arrow.triangle.2.circlepath"_s, u"Transition \u00B7 crossfade"_s, u"\u00B112fr"_s}},
        {ExportCheckOperation{u"12"_s, u"YouTube"_s, {}},
         {u"checkmark.shield"_s, u"Export check \u00B7 YouTube"_s, u"check"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AIDraftReviewModel::rowText(c.operation), c.text) << c.operation.id().toStdString();
}

// A denoise amount without a number used to print a meaningless percentage.
TEST(AIDraftReview, ANonFiniteDenoiseAmountShowsADash)
{
    // 1e300 is finite but no integer type holds its percentage, and converting such a value is
    // undefined in C++. A check for finite numbers alone would let it through, so the size has to
    // be checked too.
    for (double amount : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300}) {
        const AIOpRowText text = AIDraftReviewModel::rowText(AudioCleanOperation{u"a"_s, u"A"_s, amount, std::nullopt});
        EXPECT_EQ(text.label, u"Audio cleanup \u00B7 \u2014 denoise"_s);
    }
}

TEST(AIDraftReview, TextsAreCutByUserPerceivedCharacters)
{
    const QString forty = QString(40, u'a');
    EXPECT_EQ(AIDraftReviewModel::firstGraphemes(forty, 40), forty);
    // Text over the limit is simply cut; no ellipsis is added, so the result equals the forty
    // letters.
    EXPECT_EQ(AIDraftReviewModel::firstGraphemes(forty + u"b"_s, 40), forty);
    // A family emoji (several code points joined) and a flag count as one character each.
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s;
    const QString flag = u"\U0001F1E9\U0001F1EA"_s;
    // That makes 41 characters as a reader counts them but 51 UTF-16 units: 39, then 8 for the
    // family and 4 for the flag. A cut after 40 units would split the family in its first emoji.
    const QString text = QString(39, u'x') + family + flag;
    EXPECT_EQ(AIDraftReviewModel::firstGraphemes(text, 40), QString(39, u'x') + family);
    const QString caption = AIDraftReviewModel::rowText(AddCaptionOperation{u"c"_s, text, 0, 1}).label;
    // The row applies the same limit before it adds the closing quotation mark, so the flag is
    // gone and the mark follows the whole family.
    EXPECT_TRUE(caption.endsWith(family + u"\u201D"_s));
    const QString big(100 * 1024, u'y');
    EXPECT_EQ(AIDraftReviewModel::firstGraphemes(big, 40).size(), 40);
}

TEST(AIDraftReview, APlanOfTenThousandOperationsIsReviewedWhole)
{
    QList<AIEditOperation> operations;
    for (int i = 0; i < 10'000; ++i)
        operations.append(BladeOperation{QString::number(i), u"A"_s, i});
    AIDraftReviewModel model(operations);
    // The even ids from 0 to 9998 are skipped, which is exactly half of the plan.
    for (int i = 0; i < 10'000; i += 2)
        model.toggleSkip(QString::number(i));
    EXPECT_EQ(model.acceptedCount(), 5'000);
    EXPECT_EQ(model.acceptedOperations().size(), 5'000);
}

} // namespace
} // namespace oryn
