// The filmstrip knob: which frame it shows for a value, the Medium knob's number, and its drag,
// wheel and reset through a real window.

#include "ControlStage.h"
#include "DrawingRecorder.h"
#include "NamedCases.h"
#include "ParameterHost.h"
#include "ParameterReading.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include "controls/RotaryKnob.h"
#include "resources/KelvoBinaryData.h"

#include <gtest/gtest.h>

namespace kelvo::test
{
namespace
{
    // The colour the medium knob's number is looked for in. The number checks search for it with a
    // tolerance of 8, and the Big and Analog checks expect no pixel of it.
    constexpr juce::uint32 valueTextColour = 0xFF78C896;
    // The stereo threshold runs from -40 to 0 dB. The interaction fixture puts its knob on it.
    const juce::String threshold = "stereoThreshold";

    /** The filmstrip a knob of `type` shows, as embedded: frames stacked top to bottom, each as
        high as the image is wide. */
    juce::Image embeddedFilmstripOf (RotaryKnob::Type type)
    {
        // Only the three named types have a strip. Any other value, such as the type 3 cast in
        // AnUnknownTypeDrawsNothing, falls through to the null image below.
        switch (type)
        {
            case RotaryKnob::Big:
                return juce::ImageCache::getFromMemory (BinaryData::big_kelvo_png, BinaryData::big_kelvo_pngSize);
            case RotaryKnob::Medium:
                return juce::ImageCache::getFromMemory (BinaryData::medium_kelvo_png, BinaryData::medium_kelvo_pngSize);
            case RotaryKnob::Analog:
                return juce::ImageCache::getFromMemory (BinaryData::Analog_Slider_128_png,
                                                        BinaryData::Analog_Slider_128_pngSize);
        }

        return {};
    }

    /** The frame `index` of `filmstrip` stretched into a new image of `size`. */
    juce::Image frameStretchedTo (const juce::Image& filmstrip, int index, juce::Rectangle<int> size)
    {
        // The image starts cleared to transparent, so pixels the stretched frame leaves untouched
        // compare as transparent.
        juce::Image frame (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        juce::Graphics g (frame);
        const auto side = filmstrip.getWidth();
        // The source is the square frame `index` sides down the strip. For example, frame 30 of
        // the 250-wide big strip starts at y = 7500 and is drawn scaled into the whole of `size`.
        g.drawImage (filmstrip, 0, 0, size.getWidth(), size.getHeight(), 0, index * side, side, side);
        return frame;
    }

    // host is declared before knob, so it is built first and its state exists when the knob binds
    // to it.
    struct KnobOnParameter
    {
        KnobOnParameter (RotaryKnob::Type type, const juce::String& id, float value, juce::Rectangle<int> bounds) :
            knob (host.state(), id, type)
        {
            // The value is set after the knob exists, so the knob has to follow the parameter
            // rather than start from the value.
            host.set (id, value);
            knob.setBounds (bounds);
        }

        ParameterHost host;
        RotaryKnob knob;
    };

    // The filmstrips: 61 frames of 250 x 250 for the big knob, 128 of 150 x 150 for the medium
    // one, 128 of 180 x 180 for the analog one.
    int frameSideOf (RotaryKnob::Type type) { return type == RotaryKnob::Big ? 250 : (type == RotaryKnob::Medium ? 150 : 180); }
    int frameCountOf (RotaryKnob::Type type) { return type == RotaryKnob::Big ? 61 : 128; }

    // One row of the frame table: a knob type on a parameter at a plain value, with the frame it
    // must show.
    struct FrameCase
    {
        const char* name;
        RotaryKnob::Type type;
        const char* parameterID;
        float value;
        juce::Rectangle<int> bounds;
        int frame;
        // These defaults follow from `type`, so table rows leave the last two fields out.
        int frameSide = frameSideOf (type);
        int frameCount = frameCountOf (type);
    };

    // Sizes are those of the section panel: 67 x 67 for the big knobs, 53 x 52 and 54 x 52 for
    // the medium ones, 63 x 57 for the wet knob.
    const FrameCase frameCases[] {
        { "BigAtMinimumShowsTheFirstFrame", RotaryKnob::Big, "stereoThreshold", -40.0f, { 67, 67 }, 0 },
        { "BigOneStepAboveMinimumShowsFrameOne", RotaryKnob::Big, "stereoThreshold", -39.99f, { 67, 67 }, 1 },
        { "BigHalfwayShowsFrame30", RotaryKnob::Big, "stereoThreshold", -20.0f, { 67, 67 }, 30 },
        { "BigNearTheTopShowsTheLastFrame", RotaryKnob::Big, "stereoThreshold", -0.5f, { 67, 67 }, 60 },
        { "BigAtMaximumShowsTheLastFrame", RotaryKnob::Big, "stereoThreshold", 0.0f, { 67, 67 }, 60 },
        { "MediumRatioAtDefaultShowsTheFirstFrame", RotaryKnob::Medium, "stereoRatio", 1.0f, { 53, 52 }, 0 },
        { "MediumRatioFollowsThePlainValueNotTheSkew", RotaryKnob::Medium, "stereoRatio", 10.0f, { 53, 52 }, 39 },
        { "MediumAttackAt100", RotaryKnob::Medium, "stereoAttack", 100.0f, { 53, 52 }, 13 },
        { "MediumReleaseAtMaximum", RotaryKnob::Medium, "sideRelease", 1000.0f, { 54, 52 }, 127 },
        { "AnalogWetHalfway", RotaryKnob::Analog, "stereoWet", 0.5f, { 63, 57 }, 64 },
    };

    // The fixture is empty and only ties FrameCase to the parameterised test. In the table, a big
    // knob at -20 dB is halfway through -40 to 0 and shows frame 30 of 0 to 60.
    class RotaryKnobFrame : public ::testing::TestWithParam<FrameCase>
    {
    };
} // namespace

TEST_P (RotaryKnobFrame, DrawsTheValuesFrameStretchedOverTheKnob)
{
    const auto& param = GetParam();
    KnobOnParameter fixture (param.type, param.parameterID, param.value, param.bounds);
    const auto filmstrip = embeddedFilmstripOf (param.type);
    const auto side = filmstrip.getWidth();
    // The embedded strip's shape is checked first, so a changed asset fails here rather than as a
    // flood of pixel mismatches.
    ASSERT_EQ (side, param.frameSide);
    ASSERT_EQ (filmstrip.getHeight(), param.frameCount * side);

    // The recording supplies the images drawn, the glyphs written and the rendered pixels that the
    // checks below read.
    const auto paint = recordPaint (fixture.knob);

    // It draws from the filmstrip stretched once to its own size: the frame is a plain copy.
    const auto frames = RotaryKnob::scaledFilmstripFor (param.type, param.bounds.withZeroOrigin());
    // The stretched strip is one knob-height per frame. For a big knob that is 61 × 67 = 4087
    // rows.
    ASSERT_EQ (frames.getHeight(), param.frameCount * param.bounds.getHeight());
    ASSERT_EQ (paint.images.size(), 1u);
    // The source area must be one whole frame at row frame × height. A big knob at -20 gives y =
    // 30 × 67 = 2010, 67 wide and 67 high.
    EXPECT_EQ (paint.images.front().areaWithin (frames).toString(),
               param.bounds.withZeroOrigin().withY (param.frame * param.bounds.getHeight()).toString());
    const auto destination = paint.images.front().destination();
    // The destination must both round to the bounds and match their size within 0.01. A rect that
    // rounds right but is drawn a fraction smaller would pass the first check alone.
    EXPECT_EQ (destination.toNearestInt().toString(), param.bounds.toString());
    EXPECT_NEAR (destination.getWidth(), param.bounds.getWidth(), 0.01f);
    EXPECT_NEAR (destination.getHeight(), param.bounds.getHeight(), 0.01f);

    // The pixels are exactly those of the whole filmstrip's frame stretched over the knob (not,
    // say, the frame's outline filled with a colour), away from the middle where the medium knob
    // writes its number.
    const auto expected = frameStretchedTo (filmstrip, param.frame, param.bounds);
    // For a 53 × 52 medium knob, this trims 10 pixels from each side and 17 from top and bottom,
    // leaving a 33 × 18 box at (10, 17). Other types get an empty rectangle, which contains no
    // pixel, so every pixel is compared.
    const auto numberArea = param.type == RotaryKnob::Medium ? param.bounds.reduced (param.bounds.getWidth() / 5,
                                                                                      param.bounds.getHeight() / 3)
                                                              : juce::Rectangle<int>();

    // Every mismatching pixel is gathered so a failure lists all of them, not just the first.
    juce::StringArray differingPixels;

    for (int y = 0; y < param.bounds.getHeight(); ++y)
        for (int x = 0; x < param.bounds.getWidth(); ++x)
            if (! numberArea.contains (x, y) && paint.pixels.getPixelAt (x, y) != expected.getPixelAt (x, y))
                differingPixels.add (juce::String (x) + "," + juce::String (y));

    EXPECT_TRUE (differingPixels.isEmpty()) << differingPixels.joinIntoString (" ");
}

// CaseName names each instance after its row, so a failure names the value that broke.
INSTANTIATE_TEST_SUITE_P (TableOfValues, RotaryKnobFrame, ::testing::ValuesIn (frameCases),
                          CaseName {});

// Both knobs are big, 67 × 67 and at the same value. They differ only in the parameter they are
// bound to.
TEST (RotaryKnobPaint, KnobsOfOneTypeAndSizeShareTheirStretchedFrames)
{
    KnobOnParameter first (RotaryKnob::Big, "stereoThreshold", -20.0f, { 67, 67 });
    KnobOnParameter second (RotaryKnob::Big, "midThreshold", -20.0f, { 67, 67 });

    const auto firstPaint = recordPaint (first.knob);
    const auto secondPaint = recordPaint (second.knob);

    ASSERT_EQ (firstPaint.images.size(), 1u);
    ASSERT_EQ (secondPaint.images.size(), 1u);
    // The check compares the firstPixel each recording notes for its single drawn image.
    EXPECT_EQ (firstPaint.images.front().firstPixel, secondPaint.images.front().firstPixel);
}

TEST (RotaryKnobPaint, AnUnknownTypeDrawsNothing)
{
    // Type 3 is none of the three declared types.
    KnobOnParameter fixture (static_cast<RotaryKnob::Type> (3), "stereoRatio", 10.0f, { 53, 52 });

    const auto paint = recordPaint (fixture.knob);

    EXPECT_TRUE (paint.images.empty());
    EXPECT_TRUE (paint.glyphs.isEmpty());
    // All 53 × 52 = 2756 pixels must stay fully transparent.
    EXPECT_EQ (countPixels (paint.pixels, paint.pixels.getBounds(), juce::Colours::transparentBlack, 0), 53 * 52);
}

TEST (RotaryKnobPaint, BigAndAnalogKnobsWriteNoNumber)
{
    // Both types are given the wet parameter at 0.5 and the same 63 × 57 bounds, so only the type
    // differs.
    for (auto type : { RotaryKnob::Big, RotaryKnob::Analog })
    {
        KnobOnParameter fixture (type, "stereoWet", 0.5f, { 63, 57 });

        const auto paint = recordPaint (fixture.knob);

        EXPECT_TRUE (paint.glyphs.isEmpty()) << "type " << type;
        // The colour is matched with the same tolerance of 8 that finds the medium knob's number.
        EXPECT_EQ (countPixels (paint.pixels, paint.pixels.getBounds(), juce::Colour (valueTextColour), 8), 0)
            << "type " << type;
    }
}

//==============================================================================
namespace
{
    struct TextCase
    {
        double value;
        const char* text;
    };

    class RotaryKnobValueText : public ::testing::TestWithParam<TextCase>
    {
    };
} // namespace

TEST_P (RotaryKnobValueText, IsTheWholePartOfTheOneDecimalText)
{
    EXPECT_EQ (RotaryKnob::RotaryLookAndFeel::valueText (GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P (TableOfValues, RotaryKnobValueText,
                          ::testing::Values (TextCase { 2.96, "3" }, TextCase { 2.94, "2" }, TextCase { 99.9, "99" },
                                             TextCase { 0.4, "0" }, TextCase { 0.96, "1" }, TextCase { 1.0, "1" },
                                             TextCase { 10.0, "10" }, TextCase { 1000.0, "1000" },
                                             TextCase { -2.96, "-3" }));

namespace
{
    struct ShownNumberCase
    {
        const char* name;
        const char* parameterID;
        float value;
        const char* text;
    };

    // Same rules as the text table, but each value goes through a real parameter and a painted
    // knob.
    const ShownNumberCase shownNumberCases[] {
        { "RatioRoundedUpByTheOneDecimalText", "stereoRatio", 2.96f, "3" },
        { "RatioCutToItsWholePart", "stereoRatio", 2.94f, "2" },
        { "RatioAtDefault", "stereoRatio", 1.0f, "1" },
        { "AttackJustBelow100", "stereoAttack", 99.9f, "99" },
        { "AttackBelowOneMillisecond", "midAttack", 0.4f, "0" },
        { "ReleaseAtMaximum", "stereoRelease", 1000.0f, "1000" },
    };

    class MediumKnobNumber : public ::testing::TestWithParam<ShownNumberCase>
    {
    };
} // namespace

// Each case paints a 53 × 52 medium knob.
TEST_P (MediumKnobNumber, IsWrittenInTheCentreAtAFifthOfTheHeight)
{
    const auto& param = GetParam();
    KnobOnParameter fixture (RotaryKnob::Medium, param.parameterID, param.value, { 53, 52 });

    const auto paint = recordPaint (fixture.knob);

    // The glyphs drawn must be exactly those of the expected text in the font the knob used.
    EXPECT_EQ (paint.glyphs, glyphsOf (paint.glyphFont, param.text));
    // The expected height is 0.21 × 52 = 10.92 pixels.
    EXPECT_NEAR (paint.glyphFont.getHeight(), 0.21f * 52.0f, 0.01f);

    const auto textBounds = boundsOfColour (paint.pixels, paint.pixels.getBounds(), juce::Colour (valueTextColour), 8);
    ASSERT_FALSE (textBounds.isEmpty());
    // The centre of a 53 × 52 knob is (26.5, 26). Two pixels of slack allow for how glyphs sit in
    // their box.
    EXPECT_NEAR (textBounds.getCentreX(), 26.5f, 2.0f);
    EXPECT_NEAR (textBounds.getCentreY(), 26.0f, 2.0f);
    // 11 rows bounds the drawn text against the 10.92-pixel font height.
    EXPECT_LE (textBounds.getHeight(), 11);
}

INSTANTIATE_TEST_SUITE_P (TableOfValues, MediumKnobNumber, ::testing::ValuesIn (shownNumberCases),
                          CaseName {});

//==============================================================================
namespace
{
    /** A big knob on the stereo threshold (-40 to 0 dB, linear, so a proportion p of the range
        is -40 + 40 p) in a window with room to drag. */
    class RotaryKnobInteraction : public ::testing::Test
    {
    protected:
        RotaryKnobInteraction()
        {
            // The knob sits near the left of a 400 × 400 stage, with room above and to the right
            // for the drags below.
            stage.place (knob, { 20, 300, 67, 67 });
            // The window is made only after the knob is placed. Being the last member, it is also
            // the first destroyed, before the stage, knob and host it shows.
            window = std::make_unique<TestWindow> (stage);
        }

        // The expected values go through the host's snapping, so they match what a drag can
        // actually leave.
        float thresholdAt (double proportion) { return host.valueAtProportion (threshold, proportion); }

        void expectThreshold (float expected)
        {
            // The knob and the parameter must both agree, within 0.006 dB.
            EXPECT_NEAR (knob.getValue(), expected, 0.006);
            EXPECT_NEAR (host.valueOf (threshold), expected, 0.006);
        }

        juce::Point<float> centre() const { return window->centreOf (knob); }

        ParameterHost host;
        RotaryKnob knob { host.state(), threshold, RotaryKnob::Big };
        ControlStage stage { 400, 400 };
        std::unique_ptr<TestWindow> window;
    };

    // Without Ctrl, 250 pixels of travel cover the range. With Ctrl, 1500 do, six times as far.
    // Right and up count together: 75 + 50 = 125 is half of 250. Left and down count against it.
    struct DragCase
    {
        const char* name;
        double startProportion;
        juce::Point<float> travel;
        juce::ModifierKeys keys;
        double endProportion;
    };

    const DragCase dragCases[] {
        { "RightwardTravelOf250CoversTheRange", 0.0, { 250.0f, 0.0f }, {}, 1.0 },
        { "UpwardTravelOf250CoversTheRange", 0.0, { 0.0f, -250.0f }, {}, 1.0 },
        { "RightAndUpAddUp", 0.0, { 75.0f, -50.0f }, {}, 0.5 },
        { "LeftAndDownLowerTheValue", 1.0, { -125.0f, 125.0f }, {}, 0.0 },
        { "StopsAtTheEndInsteadOfWrapping", 0.5, { 300.0f, 0.0f }, {}, 1.0 },
        { "WithCtrlTheSameTravelCoversOneSixth", 0.0, { 250.0f, 0.0f }, juce::ModifierKeys::ctrlModifier, 1.0 / 6.0 },
        { "WithCtrl1500CoverTheRange", 0.0, { 1000.0f, -500.0f }, juce::ModifierKeys::ctrlModifier, 1.0 },
    };

    class RotaryKnobDrag : public RotaryKnobInteraction, public ::testing::WithParamInterface<DragCase>
    {
    };
} // namespace

TEST_P (RotaryKnobDrag, MovesTheParameterByTheTravel)
{
    const auto& param = GetParam();
    host.set (threshold, thresholdAt (param.startProportion));

    // The drag is delivered in 10 steps with the case's modifier keys held throughout.
    window->drag (centre(), centre() + param.travel, 10, param.keys);

    expectThreshold (thresholdAt (param.endProportion));
}

INSTANTIATE_TEST_SUITE_P (TableOfDrags, RotaryKnobDrag, ::testing::ValuesIn (dragCases),
                          CaseName {});

TEST_F (RotaryKnobInteraction, CtrlPressedAndReleasedMidDragRescalesTheWholeTravel)
{
    host.set (threshold, -40.0f);
    const auto start = centre();

    // Travel is measured from the press point.
    window->press (start);
    window->dragTo (start + juce::Point<float> (60.0f, 0.0f));
    // 60 / 250 = 0.24 of the range, or -30.4 dB.
    expectThreshold (thresholdAt (60.0 / 250.0));

    // Ctrl is pressed mid-drag, then the next move is sent with it held.
    window->changeModifiers (juce::ModifierKeys::ctrlModifier);
    window->dragTo (start + juce::Point<float> (90.0f, 0.0f), juce::ModifierKeys::ctrlModifier);
    // The whole 90 pixels from the press are rescaled: 90 / 1500 = 0.06, or -37.6 dB, not -30.4
    // plus 30 fine pixels.
    expectThreshold (thresholdAt (90.0 / 1500.0));

    window->changeModifiers ({});
    window->dragTo (start + juce::Point<float> (100.0f, 0.0f));
    // With Ctrl released, the distance is normal again: 100 / 250 = 0.4, or -24 dB.
    expectThreshold (thresholdAt (100.0 / 250.0));

    window->release (start + juce::Point<float> (100.0f, 0.0f));
}

TEST_F (RotaryKnobInteraction, ANewPressWithoutCtrlDragsAtTheNormalDistanceAfterAReleaseWithCtrlHeld)
{
    host.set (threshold, -40.0f);
    // A Ctrl drag of 150 pixels gives 150 / 1500 = 0.1, or -36 dB, and ends with Ctrl still held.
    window->drag (centre(), centre() + juce::Point<float> (150.0f, 0.0f), 10, juce::ModifierKeys::ctrlModifier);
    expectThreshold (thresholdAt (150.0 / 1500.0));

    host.set (threshold, -40.0f);
    window->drag (centre(), centre() + juce::Point<float> (125.0f, 0.0f));
    // The new press has no Ctrl, so 125 pixels give half the range (-20 dB) again.
    expectThreshold (thresholdAt (0.5));
}

namespace
{
    // parameterValues lists every value the host must see, in order. An empty list means no value
    // at all.
    struct WheelCase
    {
        const char* name;
        float start;
        float deltaY;
        juce::ModifierKeys keys;
        std::vector<float> parameterValues;
    };

    // One notch is 0.15 of the range (6 dB of threshold).
    const WheelCase wheelCases[] {
        { "PlainStepIsTheFrameworks", -20.0f, 1.0f, {}, { -14.0f } },
        { "CtrlStepFirstTakesTheFullStepThenAsixth", -20.0f, 1.0f, juce::ModifierKeys::ctrlModifier, { -14.0f, -19.0f } },
        { "CtrlStepDownward", -20.0f, -1.0f, juce::ModifierKeys::ctrlModifier, { -26.0f, -21.0f } },
        { "CtrlStepAtTheTopStaysThere", 0.0f, 1.0f, juce::ModifierKeys::ctrlModifier, {} },
        { "PlainStepAtTheBottomStaysThere", -40.0f, -1.0f, {}, {} },
    };

    class RotaryKnobWheel : public RotaryKnobInteraction, public ::testing::WithParamInterface<WheelCase>
    {
    };
} // namespace

// Each value a notch sends is a whole gesture of its own: with Ctrl the fine correction follows
// the framework's full step as a second one, not after the first has ended.
TEST_P (RotaryKnobWheel, StepsTheParameterEachValueInAGestureOfItsOwn)
{
    const auto& param = GetParam();
    // The start is set before the log exists, so it is not counted among the values.
    host.set (threshold, param.start);
    GestureLog log (host.processor, { threshold });

    window->wheel (centre(), param.deltaY, param.keys);
    // Pending messages are run, so a value sent late would still show up in the log.
    window->settle();

    ASSERT_EQ (log.values.size(), param.parameterValues.size());

    for (size_t i = 0; i < log.values.size(); ++i)
        EXPECT_NEAR (log.values[i], param.parameterValues[i], 0.006f) << "value " << i;

    // When nothing changed, no parameter needs a gesture around its changes.
    const auto changed = log.values.empty() ? juce::StringArray() : juce::StringArray (threshold);
    EXPECT_TRUE (changesLieInsideGestures (log.steps, changed));
    // One begin per value is what makes each value a gesture of its own.
    EXPECT_EQ (log.beginsOf (threshold), static_cast<int> (log.values.size()));
}

INSTANTIATE_TEST_SUITE_P (TableOfSteps, RotaryKnobWheel, ::testing::ValuesIn (wheelCases),
                          CaseName {});

TEST_F (RotaryKnobInteraction, CtrlWheelSendsTheFineValueAtOnce)
{
    host.set (threshold, -20.0f);
    // The pointer is moved over the knob with Ctrl held before the wheel event arrives.
    window->moveTo (centre(), juce::ModifierKeys::ctrlModifier);

    juce::MouseWheelDetails notch {};
    notch.deltaY = 1.0f;
    // The global modifiers are set too, so whatever reads them during the wheel sees Ctrl.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::ctrlModifier;
    // The notch goes straight to the peer, without the helper that would settle the message loop
    // afterwards.
    window->getPeer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, centre(),
                                        juce::Time::currentTimeMillis() + 10000, notch);

    // Before any message runs, the parameter holds the fine value: a value sent later would
    // reach the host after its gesture had ended.
    expectThreshold (-19.0f);
}

// The window can close while a knob is held: no release comes, and the drag's gesture still
// ends while the parameter can be told.
TEST_F (RotaryKnobInteraction, ADragOpenWhenTheKnobGoesEndsItsGesture)
{
    host.set (threshold, -20.0f);
    // A second knob on the same parameter, placed in the same window, is the one held and then
    // destroyed.
    auto held = std::make_unique<RotaryKnob> (host.state(), threshold, RotaryKnob::Big);
    stage.place (*held, { 200, 300, 67, 67 });
    GestureLog log (host.processor, { threshold });

    const auto start = window->centreOf (*held);
    window->press (start);
    window->dragTo (start + juce::Point<float> (0.0f, 30.0f));
    // The downward drag must have opened exactly one gesture before the knob goes.
    ASSERT_EQ (log.beginsOf (threshold), 1);

    // The knob is destroyed with the mouse still down, so it never receives a release.
    held.reset();

    EXPECT_TRUE (changesLieInsideGestures (log.steps, { threshold }));
    // The release still comes afterwards, so the window's press is finished with no knob under it.
    window->release (start);
}

namespace
{
    struct ResetCase
    {
        const char* name;
        // Each gesture acts on the window at the knob's centre.
        std::function<void (TestWindow&, juce::Point<float>)> gesture;
    };

    class RotaryKnobReset : public RotaryKnobInteraction, public ::testing::WithParamInterface<ResetCase>
    {
    };
} // namespace

TEST_P (RotaryKnobReset, ReturnsTheParameterToItsDefault)
{
    // -25 dB is away from the 0 dB the reset must restore.
    host.set (threshold, -25.0f);

    GetParam().gesture (*window, centre());

    expectThreshold (0.0f);
}

INSTANTIATE_TEST_SUITE_P (
    Gestures, RotaryKnobReset,
    ::testing::Values (ResetCase { "DoubleClick", [] (TestWindow& w, juce::Point<float> at) { w.doubleClick (at); } },
                       ResetCase { "AltClick",
                                   [] (TestWindow& w, juce::Point<float> at) {
                                       w.click (at, juce::ModifierKeys::altModifier);
                                   } }),
    CaseName {});

TEST_F (RotaryKnobInteraction, ASingleClickLeavesTheValue)
{
    host.set (threshold, -25.0f);

    // A click without Alt, and with no travel, must leave the value where it was.
    window->click (centre());

    expectThreshold (-25.0f);
}

} // namespace kelvo::test
