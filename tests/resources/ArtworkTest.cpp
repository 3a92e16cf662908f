/*
 * Checks the editor's artwork against the rules it is drawn by. Filmstrip frame angles must match
 * a default juce::Slider's rotary arc and step evenly, and rendered knob strips are sampled on
 * that arc for the pointer and the lit ring. Main panel captions must stay inside the panel, clear
 * of occupied areas and of each other, and fit at their font, and each embedded mode picture must
 * light exactly its mode's choice captions. Some artwork is redrawn with the test fonts and must
 * match the embedded PNG bytes.
 */
#include "ArtworkCatalogue.h"
#include "KnobRenderer.h"
#include "MainPanelLayout.h"
#include "MainPanelRenderer.h"
#include "Palette.h"
#include "RotaryGeometry.h"

#include "resources/KelvoBinaryData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace kelvo::artwork::layout
{
// Found by argument lookup when a test prints a caption.
std::ostream& operator<< (std::ostream& os, const Caption& c)
{
    return os << "\"" << c.text << "\" at " << c.area.toString();
}
} // namespace kelvo::artwork::layout

namespace
{
using namespace kelvo::artwork;

// Loaded once on first use and kept for the run, so captions are measured and artwork redrawn with
// the same fonts; tests check isValid and print getError first.
const ArtworkFonts& testFonts()
{
    static const ArtworkFonts fonts (juce::File (KELVO_LIGHT_FONT_FILE), juce::File (KELVO_CAPTION_FONT_FILE));
    return fonts;
}

// Alpha must exceed 200, so faint pixels never match, and the red, green and blue differences must
// sum within tolerance: (100, 110, 120) against (90, 110, 140) gives 30, close at 60 but not at
// 25.
bool isCloseTo (juce::Colour pixel, juce::Colour expected, int tolerance)
{
    return pixel.getAlpha() > 200 && std::abs (pixel.getRed() - expected.getRed()) +
                                             std::abs (pixel.getGreen() - expected.getGreen()) +
                                             std::abs (pixel.getBlue() - expected.getBlue()) <=
                                         tolerance;
}

//==============================================================================
class FrameAngles : public ::testing::TestWithParam<int>
{
};

TEST_P (FrameAngles, FirstAndLastFramesSitOnTheSlidersDefaultArcEnds)
{
    const auto frames = GetParam();
    // A default slider's rotary parameters give the arc ends that the first and last frames must
    // hit.
    const juce::Slider slider;
    const auto arc = slider.getRotaryParameters();

    EXPECT_FLOAT_EQ (frameAngle (0, frames), arc.startAngleRadians);
    EXPECT_FLOAT_EQ (frameAngle (frames - 1, frames), arc.endAngleRadians);
}

TEST_P (FrameAngles, StepEvenlyInBetween)
{
    const auto frames = GetParam();
    // The span splits into frames - 1 equal steps: with 61 frames each step is a sixtieth of the
    // arc, and with 2 frames one step covers it all.
    const auto step = (RotaryArc::endAngle - RotaryArc::startAngle) / (float)(frames - 1);

    for (int frame = 1; frame < frames; ++frame)
        EXPECT_NEAR (frameAngle (frame, frames) - frameAngle (frame - 1, frames), step, 1.0e-5f) << "frame " << frame;
}

INSTANTIATE_TEST_SUITE_P (Filmstrips, FrameAngles, ::testing::Values (2, 61, 128),
                          [] (const auto& p) { return std::to_string (p.param) + "Frames"; });

TEST (FrameAngles, FramesOutsideTheStripAreClampedAndASingleFrameShowsTheStart)
{
    // Frame -1 clamps to the start and frame 61 of 61, one past the last, clamps to the end; one
    // frame shows the start, and zero frames give proportion 0.
    EXPECT_FLOAT_EQ (frameAngle (-1, 61), RotaryArc::startAngle);
    EXPECT_FLOAT_EQ (frameAngle (61, 61), RotaryArc::endAngle);
    EXPECT_FLOAT_EQ (frameAngle (0, 1), RotaryArc::startAngle);
    EXPECT_FLOAT_EQ (frameProportion (0, 0), 0.0f);
}

//==============================================================================
struct KnobCase
{
    const char* name;
    // A factory, so SetUp builds a fresh style for each test's strip.
    KnobStyle (*style)();
};

std::ostream& operator<< (std::ostream& os, const KnobCase& c)
{
    return os << c.name;
}

class KnobFilmstrip : public ::testing::TestWithParam<KnobCase>
{
protected:
    // Frames stack vertically, so frame f starts at y = f * 200; of 5 frames, frame 2 sits halfway
    // along the arc.
    static constexpr int frameSize = 200;
    static constexpr int frames = 5;

    void SetUp() override
    {
        style = GetParam().style();
        strip = KnobRenderer (style).renderFilmstrip (frameSize, frames);
    }

    juce::Colour pixelAt (int frame, float radius, float angle) const
    {
        const auto centre = juce::Point<float> ((float)frameSize, (float)frameSize) * 0.5f;
        // radius is a fraction of the frame size, so 0.4 is 80 pixels from the centre (100, 100);
        // the rounded point is then shifted down to its frame.
        const auto p = pointOnArc (centre, radius * (float)frameSize, angle).roundToInt();
        return strip.getPixelAt (p.x, p.y + frame * frameSize);
    }

    float pointerRadius() const
    {
        // A dot is sampled at its inner radius, and other pointers halfway between the inner and
        // outer radius.
        return style.pointer == KnobStyle::Pointer::dot ? style.pointerInner
                                                        : 0.5f * (style.pointerInner + style.pointerOuter);
    }

    KnobStyle style;
    juce::Image strip;
};

TEST_P (KnobFilmstrip, PointerTurnsFromTheArcStartToItsEnd)
{
    const auto start = RotaryArc::startAngle;
    const auto end = RotaryArc::endAngle;

    // The pointer must show at the start angle but not at the end in the first frame, and the
    // reverse in the last.
    EXPECT_TRUE (isCloseTo (pixelAt (0, pointerRadius(), start), style.pointerColour, 60))
        << "first frame, start angle";
    EXPECT_FALSE (isCloseTo (pixelAt (0, pointerRadius(), end), style.pointerColour, 60)) << "first frame, end angle";
    EXPECT_TRUE (isCloseTo (pixelAt (frames - 1, pointerRadius(), end), style.pointerColour, 60))
        << "last frame, end angle";
    EXPECT_FALSE (isCloseTo (pixelAt (frames - 1, pointerRadius(), start), style.pointerColour, 60))
        << "last frame, start angle";
}

TEST_P (KnobFilmstrip, RingIsDarkAtTheStartAndLitUpToTheValue)
{
    const auto quarter = RotaryArc::startAngle + 0.25f * (RotaryArc::endAngle - RotaryArc::startAngle);
    const auto threeQuarters = RotaryArc::startAngle + 0.75f * (RotaryArc::endAngle - RotaryArc::startAngle);

    // Frame 2 of 5 sits at half the arc, so it is lit at a quarter and dark at three quarters;
    // frame 0 must be dark at a quarter, and the last frame lit at three quarters.
    EXPECT_FALSE (isCloseTo (pixelAt (0, style.ringRadius, quarter), style.valueColour, 90))
        << "nothing lit at frame 0";
    EXPECT_TRUE (isCloseTo (pixelAt (frames / 2, style.ringRadius, quarter), style.valueColour, 90))
        << "lit below the value";
    EXPECT_FALSE (isCloseTo (pixelAt (frames / 2, style.ringRadius, threeQuarters), style.valueColour, 90))
        << "dark above the value";
    EXPECT_TRUE (isCloseTo (pixelAt (frames - 1, style.ringRadius, threeQuarters), style.valueColour, 90))
        << "all lit at the end";
}

TEST_P (KnobFilmstrip, LeavesTheFrameCornersTransparent)
{
    for (int frame = 0; frame < frames; ++frame)
        EXPECT_EQ (strip.getPixelAt (0, frame * frameSize).getAlpha(), 0) << "frame " << frame;
}

INSTANTIATE_TEST_SUITE_P (Knobs, KnobFilmstrip,
                          ::testing::Values (KnobCase {"Big", bigKnobStyle}, KnobCase {"Medium", mediumKnobStyle},
                                             KnobCase {"Analog", analogKnobStyle}),
                          [] (const auto& p) { return std::string (p.param.name); });

//==============================================================================
class Caption : public ::testing::TestWithParam<layout::Caption>
{
};

TEST_P (Caption, LiesInsideThePanel)
{
    // contains needs the whole caption area inside the panel, measured in layout units from the
    // origin.
    const layout::Rect panel (0.0f, 0.0f, layout::panelWidth, layout::panelHeight);
    EXPECT_TRUE (panel.contains (GetParam().area));
}

TEST_P (Caption, CoversNothingTheEditorShows)
{
    const auto& caption = GetParam();

    for (const auto& area : layout::occupiedAreas())
        EXPECT_FALSE (caption.area.intersects (area)) << "overlaps " << area.toString();
}

TEST_P (Caption, KeepsClearOfTheOtherCaptions)
{
    const auto& caption = GetParam();

    for (const auto& other : layout::captions())
    {
        // captions() includes this caption, which is skipped by matching text and area; two
        // captions equal in both would also pass each other.
        const auto isItself = other.text == caption.text && other.area == caption.area;
        EXPECT_TRUE (isItself || ! caption.area.intersects (other.area)) << "overlaps " << other;
    }
}

TEST_P (Caption, FitsItsBoxAtItsSize)
{
    const auto& caption = GetParam();
    ASSERT_TRUE (testFonts().isValid()) << testFonts().getError();

    const auto font = captionFont (testFonts(), caption.style);
    // Width must fit in full, but height only three quarters of the font height: a 16-unit font
    // fits a box 12 high.
    EXPECT_LE (font.getStringWidthFloat (caption.text), caption.area.getWidth());
    EXPECT_LE (font.getHeight() * 0.75f, caption.area.getHeight());
}

INSTANTIATE_TEST_SUITE_P (MainPanel, Caption, ::testing::ValuesIn (layout::captions()),
                          [] (const auto& p)
                          {
                              // The index keeps names distinct for captions with the same text;
                              // only the text's letters and digits follow it.
                              return (juce::String (p.index) + "_" +
                                      p.param.text.retainCharacters (
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"))
                                  .toStdString();
                          });

//==============================================================================
struct ModePictureCase
{
    const char* name;
    // The address of the embedded data pointer, which is read when the test runs.
    const char* const* data;
    int size;
    layout::PanelMode mode;
};

std::ostream& operator<< (std::ostream& os, const ModePictureCase& c)
{
    return os << c.name;
}

class ModePicture : public ::testing::TestWithParam<ModePictureCase>
{
protected:
    // How strongly the area of a caption shows the lit colour, 0 to 1.
    static float litAmount (const juce::Image& picture, layout::Rect area)
    {
        // Converts layout units to picture pixels: in a picture twice the panel width, a caption
        // at x 10 and 30 wide covers columns 20 to 79.
        const auto sx = (float)picture.getWidth() / layout::panelWidth;
        const auto sy = (float)picture.getHeight() / layout::panelHeight;
        const auto pixels =
            layout::Rect (area.getX() * sx, area.getY() * sy, area.getWidth() * sx, area.getHeight() * sy)
                .toNearestInt();

        // Becomes 1 if any pixel in the area is near orange and otherwise stays 0; one lit pixel
        // is enough.
        auto best = 0.0f;
        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
            for (int x = pixels.getX(); x < pixels.getRight(); ++x)
                if (isCloseTo (picture.getPixelAt (x, y), colours::orange, 60))
                    best = 1.0f;

        return best;
    }
};

TEST_P (ModePicture, LightsExactlyTheChoicesOfItsMode)
{
    const auto& c = GetParam();
    const auto picture = juce::ImageCache::getFromMemory (*c.data, c.size);
    ASSERT_TRUE (picture.isValid());

    for (const auto& caption : layout::captions())
    {
        if (caption.style != layout::CaptionStyle::choice)
            continue;

        // A caption is expected lit only when its litIn names this picture's mode, so the neutral
        // background lights just the choices that list neutral; other styles are skipped.
        const auto shouldBeLit = std::find (caption.litIn.begin(), caption.litIn.end(), c.mode) != caption.litIn.end();
        EXPECT_EQ (litAmount (picture, caption.area) > 0.0f, shouldBeLit) << caption;
    }
}

INSTANTIATE_TEST_SUITE_P (
    MainPanel, ModePicture,
    ::testing::Values (ModePictureCase {"Background", &BinaryData::KelvoCompBackground_png,
                                        BinaryData::KelvoCompBackground_pngSize, layout::PanelMode::neutral},
                       ModePictureCase {"Stereo", &BinaryData::KelvoCompStereo_png, BinaryData::KelvoCompStereo_pngSize,
                                        layout::PanelMode::stereo},
                       ModePictureCase {"Mid", &BinaryData::KelvoCompMid_png, BinaryData::KelvoCompMid_pngSize,
                                        layout::PanelMode::mid},
                       ModePictureCase {"Side", &BinaryData::KelvoCompSide_png, BinaryData::KelvoCompSide_pngSize,
                                        layout::PanelMode::side}),
    [] (const auto& p) { return std::string (p.param.name); });

//==============================================================================
TEST (PadStrip, IsAnOpaqueDarkBlueGreyWithAFaintGrain)
{
    const auto strip =
        juce::ImageCache::getFromMemory (BinaryData::xySliderBackground_png, BinaryData::xySliderBackground_pngSize);
    ASSERT_TRUE (strip.isValid());

    const auto base = colours::padStrip;
    double red = 0.0, green = 0.0, blue = 0.0;
    int distinct = 0;

    // Only the first row is read: each column must be opaque, with red and blue from 3 below to 10
    // above the base, while green is checked only on average.
    for (int x = 0; x < strip.getWidth(); ++x)
    {
        const auto pixel = strip.getPixelAt (x, 0);
        EXPECT_EQ (pixel.getAlpha(), 255) << "column " << x;
        EXPECT_GE (pixel.getRed(), base.getRed() - 3);
        EXPECT_LE (pixel.getRed(), base.getRed() + 10);
        EXPECT_GE (pixel.getBlue(), base.getBlue() - 3);
        EXPECT_LE (pixel.getBlue(), base.getBlue() + 10);

        red += pixel.getRed();
        green += pixel.getGreen();
        blue += pixel.getBlue();
        // Counts columns that differ from the one before; more than a quarter must differ, so a
        // 200-column strip needs over 50.
        distinct += x > 0 && pixel != strip.getPixelAt (x - 1, 0) ? 1 : 0;
    }

    const auto columns = (double)strip.getWidth();
    EXPECT_NEAR (red / columns, 42.0, 2.0);
    EXPECT_NEAR (green / columns, 48.0, 2.0);
    EXPECT_NEAR (blue / columns, 59.0, 2.0);
    EXPECT_GT (distinct, strip.getWidth() / 4) << "the columns should vary";
}

TEST (SliderThumb, IsALightGreyDiscWithABlackRimAndAFaintShadow)
{
    const auto thumb = juce::ImageCache::getFromMemory (BinaryData::SliderThumb_png, BinaryData::SliderThumb_pngSize);
    ASSERT_TRUE (thumb.isValid());

    // Fixed pixels sample the parts: (6, 6) the face, (1, 6) the rim, (0, 0) the corner, and (6,
    // 13) the shadow, whose alpha must lie from 1 to 127.
    EXPECT_TRUE (isCloseTo (thumb.getPixelAt (6, 6), colours::thumbFace, 30)) << "light grey face";
    EXPECT_TRUE (isCloseTo (thumb.getPixelAt (1, 6), juce::Colours::black, 90)) << "black rim";
    EXPECT_EQ (thumb.getPixelAt (0, 0).getAlpha(), 0) << "transparent ground";

    const auto shadow = thumb.getPixelAt (6, 13);
    EXPECT_GT (shadow.getAlpha(), 0) << "a shadow under the disc";
    EXPECT_LT (shadow.getAlpha(), 128) << "a faint one";
}

//==============================================================================
class Regenerated : public ::testing::TestWithParam<const char*>
{
};

TEST_P (Regenerated, DrawsTheSameBytesThatAreEmbedded)
{
    ASSERT_TRUE (testFonts().isValid()) << testFonts().getError();

    const auto catalogue = createCatalogue (testFonts());
    // Looked up by file name; null means the catalogue has no such entry.
    const auto* artwork = findArtwork (catalogue, GetParam());
    ASSERT_NE (artwork, nullptr);

    juce::Image image;
    // The test requires renderChecked to return an empty string and prints any text it returns
    // instead.
    ASSERT_EQ (renderChecked (*artwork, image), juce::String());

    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, png));

    // Resource names replace dots with underscores: "SliderThumb.png" is looked up as
    // SliderThumb_png.
    const auto resourceName = juce::String (GetParam()).replaceCharacter ('.', '_');
    int size = 0;
    const auto* embedded = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
    ASSERT_NE (embedded, nullptr);
    // Sizes are compared first, so memcmp never reads past the embedded data; passing needs the
    // PNG encoder to give the same bytes every run.
    ASSERT_EQ (png.getDataSize(), (size_t)size);
    EXPECT_EQ (std::memcmp (png.getData(), embedded, (size_t)size), 0);
}

// Each name is a legal file name with dots turned into underscores: "toggle_01.png" gives
// toggle_01_png.
INSTANTIATE_TEST_SUITE_P (
    Artwork, Regenerated,
    ::testing::Values ("SliderThumb.png", "xySliderBackground.png", "toggle_01.png", "nextPresetOver.png",
                       "savePreset.png"),
    [] (const auto& p) { return juce::File::createLegalFileName (p.param).replaceCharacter ('.', '_').toStdString(); });
} // namespace
