/*
 * Checks the embedded resources against the rules the plugin code relies on. Each resource has
 * bytes followed by a zero. Exactly the listed ones are found by name, with matching names and
 * file names. Every picture is a PNG of known size and kind, and the filmstrips hold square
 * frames. The typeface and the factory presets XML load. `allResources` is the one table that ties
 * each generated constant to its expected name, file name and table index; the parameterised
 * suites and the `resource` helper all read it.
 */
#include "resources/KelvoBinaryData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
/** One embedded resource as the code refers to it: its name, its data constant and its size. */
struct Resource
{
    const char* name;
    const char* fileName;
    // Address of the generated pointer constant rather than its value, so the pointer is read only
    // when a test runs and no entry depends on the order in which namespace-scope objects in
    // different files are initialised.
    const char* const* data;
    // Byte count without the terminating zero, which sits at `(*data)[size]`.
    int size;
    int tableIndex; // -1: reachable only by its constants
};

// Lets gtest print a parameter by its resource name instead of as raw bytes.
std::ostream& operator<< (std::ostream& os, const Resource& r)
{
    return os << r.name;
}

// The constants are spelled out through the macro so that every entry refers to the real
// generated symbol and its generated size.
#define KELVO_LISTED(id, file, index)                                                                                  \
    Resource                                                                                                           \
    {                                                                                                                  \
#id, file, &BinaryData::id, BinaryData::id##Size, index                                                        \
    }
// For example `KELVO_UNLISTED (buttonOn_png)` becomes `{"buttonOn_png", nullptr,
// &BinaryData::buttonOn_png, BinaryData::buttonOn_pngSize, -1}`: the constants exist, but no file
// name or table slot is expected.
#define KELVO_UNLISTED(id)                                                                                             \
    Resource                                                                                                           \
    {                                                                                                                  \
#id, nullptr, &BinaryData::id, BinaryData::id##Size, -1                                                        \
    }

// Listed entries appear in table order with indices 0 to 23, so each index can be checked against
// `namedResourceList` and `originalFilenames`; the unlisted ones follow and are never looked up by
// index.
const std::vector<Resource> allResources {
    KELVO_LISTED (KelvoCompBackground_png, "KelvoCompBackground.png", 0),
    KELVO_LISTED (KelvoCompMid_png, "KelvoCompMid.png", 1),
    KELVO_LISTED (KelvoCompSide_png, "KelvoCompSide.png", 2),
    KELVO_LISTED (KelvoCompStereo_png, "KelvoCompStereo.png", 3),
    KELVO_LISTED (xySliderBackground_png, "xySliderBackground.png", 4),
    KELVO_LISTED (Analog_Slider_128_png, "Analog_Slider_128.png", 5),
    KELVO_LISTED (SliderThumb_png, "SliderThumb.png", 6),
    KELVO_LISTED (analog_down_png, "analog_down.png", 7),
    KELVO_LISTED (analog_up_png, "analog_up.png", 8),
    KELVO_LISTED (big_kelvo_png, "big_kelvo.png", 9),
    KELVO_LISTED (deletePreset_png, "deletePreset.png", 10),
    KELVO_LISTED (deletePresetHighlight_png, "deletePresetHighlight.png", 11),
    KELVO_LISTED (medium_kelvo_png, "medium_kelvo.png", 12),
    KELVO_LISTED (nextPreset_png, "nextPreset.png", 13),
    KELVO_LISTED (nextPresetOver_png, "nextPresetOver.png", 14),
    KELVO_LISTED (prevPreset_png, "prevPreset.png", 15),
    KELVO_LISTED (prevPresetOver_png, "prevPresetOver.png", 16),
    KELVO_LISTED (savePreset_png, "savePreset.png", 17),
    KELVO_LISTED (savePresetHighlight_png, "savePresetHighlight.png", 18),
    KELVO_LISTED (savePresetOver_png, "savePresetOver.png", 19),
    KELVO_LISTED (toggle_01_png, "toggle_01.png", 20),
    KELVO_LISTED (toggle_02_png, "toggle_02.png", 21),
    KELVO_LISTED (OpenSansLight_ttf, "OpenSansLight.ttf", 22),
    KELVO_LISTED (FactoryPresets_xml, "FactoryPresets.xml", 23),
    KELVO_UNLISTED (buttonOn_png),
    KELVO_UNLISTED (buttonOff_png),
    KELVO_UNLISTED (save_off_png),
    KELVO_UNLISTED (save_over_png),
    KELVO_UNLISTED (save_clicked_png),
    KELVO_UNLISTED (delete_off_png),
    KELVO_UNLISTED (delete_clicked_png),
};

#undef KELVO_LISTED
#undef KELVO_UNLISTED

// Resource names are C++ identifiers, so they are valid gtest test names as they stand.
std::string testName (const ::testing::TestParamInfo<Resource>& info)
{
    return info.param.name;
}

//==============================================================================
class EveryResource : public ::testing::TestWithParam<Resource>
{
};

TEST_P (EveryResource, HasBytesFollowedByOneZeroByte)
{
    const auto& r = GetParam();
    // The null and size checks come first so the read of the byte after the data has a buffer to
    // land in.
    ASSERT_NE (*r.data, nullptr);
    ASSERT_GT (r.size, 0);
    EXPECT_EQ ((*r.data)[r.size], 0) << "the byte after the resource must be a terminating zero";
}

TEST_P (EveryResource, IsFoundByNameExactlyWhenListed)
{
    const auto& r = GetParam();
    // Starts at -1 so the test can tell that the lookup itself writes 0 on a miss.
    int size = -1;
    const auto* found = BinaryData::getNamedResource (r.name, size);

    if (r.tableIndex < 0)
    {
        // An unlisted resource must be invisible to both lookups, even though its constant is
        // linked in.
        EXPECT_EQ (found, nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (r.name), nullptr);
        return;
    }

    // The lookup must hand back the very pointer the constant holds, not merely equal bytes.
    EXPECT_EQ (found, *r.data);
    EXPECT_EQ (size, r.size);
    EXPECT_STREQ (BinaryData::namedResourceList[r.tableIndex], r.name);
    EXPECT_STREQ (BinaryData::originalFilenames[r.tableIndex], r.fileName);
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (r.name), r.fileName);
}

INSTANTIATE_TEST_SUITE_P (BinaryData, EveryResource, ::testing::ValuesIn (allResources), testName);

TEST (NameTable, ListsTwentyFourResources)
{
    // Matches the 24 listed entries in `allResources`, indices 0 to 23.
    EXPECT_EQ (BinaryData::namedResourceListSize, 24);
}

// For `"toggle_01.png"` the last point is at 9, giving `"toggle_01" + "_" + "png"` =
// `"toggle_01_png"`; only the last point changes, so `"a.b.png"` would become `"a.b_png"`.
TEST (NameTable, NamesAreTheFileNamesWithTheirLastPointAsUnderscore)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String fileName (BinaryData::originalFilenames[i]);
        const auto point = fileName.lastIndexOfChar ('.');
        // A point at index 0 or none at all (-1) fails here before the substring arithmetic runs.
        ASSERT_GT (point, 0) << fileName;
        EXPECT_EQ (juce::String (BinaryData::namedResourceList[i]),
                   fileName.substring (0, point) + "_" + fileName.substring (point + 1));
    }
}

//==============================================================================
struct LookupCase
{
    const char* description;
    const char* name;
    // On a miss the lookup is expected to give a null pointer and a size of 0.
    const char* const* expectedData; // null: not found
    int expectedSize;
    // Null when no original file name should be found.
    const char* expectedFileName;
};

std::ostream& operator<< (std::ostream& os, const LookupCase& c)
{
    return os << c.description;
}

class LookupByName : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P (LookupByName, ReturnsDataAndSizeOrNullAndZero)
{
    const auto& c = GetParam();
    // -1 so a lookup that leaves the size untouched cannot pass as a miss.
    int size = -1;
    const auto* data = BinaryData::getNamedResource (c.name, size);

    // `expectedData` is dereferenced only when set, since a null entry stands for "not found".
    EXPECT_EQ (data, c.expectedData != nullptr ? *c.expectedData : nullptr);
    EXPECT_EQ (size, c.expectedSize);
}

TEST_P (LookupByName, FindsTheOriginalFileName)
{
    const auto& c = GetParam();
    const auto* fileName = BinaryData::getNamedResourceOriginalFilename (c.name);

    if (c.expectedFileName == nullptr)
        EXPECT_EQ (fileName, nullptr);
    else
        EXPECT_STREQ (fileName, c.expectedFileName);
}

// The misses cover a file name with its point, a wrong letter case, an unlisted resource and the
// empty string; each must yield null and 0.
INSTANTIATE_TEST_SUITE_P (
    BinaryData, LookupByName,
    ::testing::Values (LookupCase {"factory presets by resource name", "FactoryPresets_xml",
                                   &BinaryData::FactoryPresets_xml, BinaryData::FactoryPresets_xmlSize,
                                   "FactoryPresets.xml"},
                       LookupCase {"a file name is not a resource name", "FactoryPresets.xml", nullptr, 0, nullptr},
                       LookupCase {"names are case sensitive", "factorypresets_xml", nullptr, 0, nullptr},
                       LookupCase {"a large toggle picture", "toggle_01_png", &BinaryData::toggle_01_png,
                                   BinaryData::toggle_01_pngSize, "toggle_01.png"},
                       LookupCase {"the text face", "OpenSansLight_ttf", &BinaryData::OpenSansLight_ttf,
                                   BinaryData::OpenSansLight_ttfSize, "OpenSansLight.ttf"},
                       LookupCase {"an unlisted picture", "buttonOn_png", nullptr, 0, nullptr},
                       LookupCase {"an unlisted icon", "save_clicked_png", nullptr, 0, nullptr},
                       LookupCase {"an empty name", "", nullptr, 0, nullptr}));

// The file-name lookup compares strings and is not made for a null name; the data lookup is.
TEST (LookupByName, NullNameFindsNoData)
{
    int size = -1;
    // Only the data lookup is called with null here; the file-name lookup is not.
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

//==============================================================================
struct ImageCase
{
    Resource resource;
    int width;
    int height;
    // True for an RGBA PNG (colour type 6), false for RGB (colour type 2).
    bool hasAlpha;
    int frames;
};

std::ostream& operator<< (std::ostream& os, const ImageCase& c)
{
    // Prints, for example, `"SliderThumb_png 13 x 14 RGBA"`.
    return os << c.resource.name << " " << c.width << " x " << c.height << (c.hasAlpha ? " RGBA" : " RGB");
}

// Linear search of `allResources`, which is defined earlier in this file and so is already built
// when the instantiations below call this. An unknown name throws `std::invalid_argument`. In an
// instantiation list that happens while tests are registered, before `main`, so a misspelled name
// ends the program rather than failing one test.
const Resource& resource (const char* name)
{
    for (const auto& r : allResources)
        if (std::strcmp (r.name, name) == 0)
            return r;

    throw std::invalid_argument (name);
}

class EmbeddedImage : public ::testing::TestWithParam<ImageCase>
{
protected:
    // Bytes are viewed as unsigned so comparisons with values above 127, such as 0x89, work
    // whether `char` is signed or not.
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*> (*GetParam().resource.data); }
};

TEST_P (EmbeddedImage, IsAnEightBitNonInterlacedPngOfItsKind)
{
    const auto& c = GetParam();
    // The 8-byte signature plus the 25-byte IHDR chunk (4 length, 4 type, 13 data, 4 CRC) make 33
    // bytes, so every offset read below lies within the data.
    ASSERT_GT (c.resource.size, 33);

    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_EQ (std::memcmp (bytes(), signature, sizeof (signature)), 0);
    // In the PNG layout the chunk type follows the 8-byte signature and 4-byte length, so it
    // starts at 12. Width and height fill 16 to 23, which puts bit depth at 24, colour type at 25
    // and the interlace method at 28.
    EXPECT_EQ (std::memcmp (bytes() + 12, "IHDR", 4), 0);
    EXPECT_EQ (bytes()[24], 8) << "bit depth";
    EXPECT_EQ (bytes()[25], c.hasAlpha ? 6 : 2) << "colour type: 6 is RGBA, 2 is RGB";
    EXPECT_EQ (bytes()[28], 0) << "interlace";
}

TEST_P (EmbeddedImage, DecodesAtItsPixelSize)
{
    const auto& c = GetParam();
    // Decodes through JUCE's image formats; an invalid image means the bytes are not a readable
    // picture.
    const auto image = juce::ImageFileFormat::loadFrom (*c.resource.data, (size_t)c.resource.size);

    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), c.width);
    EXPECT_EQ (image.getHeight(), c.height);
    EXPECT_EQ (image.hasAlphaChannel(), c.hasAlpha);
}

TEST_P (EmbeddedImage, IsDecodedOnceThroughTheImageCache)
{
    const auto& c = GetParam();
    const auto first = juce::ImageCache::getFromMemory (*c.resource.data, c.resource.size);
    const auto second = juce::ImageCache::getFromMemory (*c.resource.data, c.resource.size);

    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getWidth(), c.width);
    // Equal pixel-data pointers show that the second call returned the cached image instead of
    // decoding again.
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
}

std::string imageTestName (const ::testing::TestParamInfo<ImageCase>& info)
{
    return info.param.resource.name;
}

// The four panel pictures are RGB at 4000 x 1080; every other picture has alpha. The filmstrip
// heights are frame count times width, for example 180 × 128 = 23040 for `Analog_Slider_128_png`.
INSTANTIATE_TEST_SUITE_P (BinaryData, EmbeddedImage,
                          ::testing::Values (ImageCase {resource ("KelvoCompBackground_png"), 4000, 1080, false, 1},
                                             ImageCase {resource ("KelvoCompMid_png"), 4000, 1080, false, 1},
                                             ImageCase {resource ("KelvoCompSide_png"), 4000, 1080, false, 1},
                                             ImageCase {resource ("KelvoCompStereo_png"), 4000, 1080, false, 1},
                                             ImageCase {resource ("xySliderBackground_png"), 199, 1, true, 1},
                                             ImageCase {resource ("Analog_Slider_128_png"), 180, 23040, true, 128},
                                             ImageCase {resource ("SliderThumb_png"), 13, 14, true, 1},
                                             ImageCase {resource ("analog_down_png"), 250, 250, true, 1},
                                             ImageCase {resource ("analog_up_png"), 250, 250, true, 1},
                                             ImageCase {resource ("big_kelvo_png"), 250, 15250, true, 61},
                                             ImageCase {resource ("deletePreset_png"), 108, 40, true, 1},
                                             ImageCase {resource ("deletePresetHighlight_png"), 108, 40, true, 1},
                                             ImageCase {resource ("medium_kelvo_png"), 150, 19200, true, 128},
                                             ImageCase {resource ("nextPreset_png"), 42, 40, true, 1},
                                             ImageCase {resource ("nextPresetOver_png"), 42, 40, true, 1},
                                             ImageCase {resource ("prevPreset_png"), 42, 40, true, 1},
                                             ImageCase {resource ("prevPresetOver_png"), 42, 40, true, 1},
                                             ImageCase {resource ("savePreset_png"), 96, 40, true, 1},
                                             ImageCase {resource ("savePresetHighlight_png"), 96, 40, true, 1},
                                             ImageCase {resource ("savePresetOver_png"), 96, 40, true, 1},
                                             ImageCase {resource ("toggle_01_png"), 180, 181, true, 1},
                                             ImageCase {resource ("toggle_02_png"), 180, 181, true, 1},
                                             ImageCase {resource ("buttonOn_png"), 22, 19, true, 1},
                                             ImageCase {resource ("buttonOff_png"), 22, 19, true, 1},
                                             ImageCase {resource ("save_off_png"), 36, 36, true, 1},
                                             ImageCase {resource ("save_over_png"), 36, 36, true, 1},
                                             ImageCase {resource ("save_clicked_png"), 36, 36, true, 1},
                                             ImageCase {resource ("delete_off_png"), 36, 36, true, 1},
                                             ImageCase {resource ("delete_clicked_png"), 36, 36, true, 1}),
                          imageTestName);

// `frameSize` is both the strip width and each frame's height.
struct FilmstripCase
{
    const char* name;
    int frames;
    int frameSize;
};

std::ostream& operator<< (std::ostream& os, const FilmstripCase& c)
{
    return os << c.name << " " << c.frames << " frames of " << c.frameSize;
}

class Filmstrip : public ::testing::TestWithParam<FilmstripCase>
{
};

TEST_P (Filmstrip, HoldsItsFramesAsAVerticalStripOfSquares)
{
    const auto& c = GetParam();
    const auto& r = resource (c.name);
    const auto image = juce::ImageCache::getFromMemory (*r.data, r.size);

    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), c.frameSize);
    // Height must be a whole number of square frames, for example 15250 / 250 = 61 frames with no
    // remainder for `big_kelvo_png`.
    EXPECT_EQ (image.getHeight() % image.getWidth(), 0);
    EXPECT_EQ (image.getHeight() / image.getWidth(), c.frames);
}

INSTANTIATE_TEST_SUITE_P (BinaryData, Filmstrip,
                          ::testing::Values (FilmstripCase {"big_kelvo_png", 61, 250},
                                             FilmstripCase {"medium_kelvo_png", 128, 150},
                                             FilmstripCase {"Analog_Slider_128_png", 128, 180}),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (EmbeddedImage, IconsLoadAsDrawables)
{
    for (const auto* name :
         {"save_off_png", "save_over_png", "save_clicked_png", "delete_off_png", "delete_clicked_png"})
    {
        const auto& r = resource (name);
        // Shows that the icons also load through the drawable path, which builds a drawable from
        // image bytes; its bounds must keep the 36-pixel width.
        const auto drawable = juce::Drawable::createFromImageData (*r.data, (size_t)r.size);
        ASSERT_NE (drawable, nullptr) << name;
        EXPECT_EQ (drawable->getDrawableBounds().getWidth(), 36.0f) << name;
    }
}

//==============================================================================
TEST (EmbeddedTypeface, IsOpenSansLight)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (BinaryData::OpenSansLight_ttf);
    // The four bytes that open a TrueType (sfnt) font file.
    const unsigned char trueTypeSignature[] = {0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ (std::memcmp (bytes, trueTypeSignature, 4), 0) << "a TrueType font file";

    const auto face = juce::Typeface::createSystemTypefaceFor (BinaryData::OpenSansLight_ttf,
                                                               (size_t)BinaryData::OpenSansLight_ttfSize);
    ASSERT_NE (face, nullptr);
    // Family and style come from the font's own name table, so these checks fail if other font
    // data were embedded.
    EXPECT_EQ (face->getName(), "Open Sans");
    EXPECT_TRUE (face->getStyle().containsIgnoreCase ("Light")) << face->getStyle();
}

TEST (EmbeddedTypeface, HasOutlinesForTheTextItDraws)
{
    const auto face = juce::Typeface::createSystemTypefaceFor (BinaryData::OpenSansLight_ttf,
                                                               (size_t)BinaryData::OpenSansLight_ttfSize);
    ASSERT_NE (face, nullptr);

    const juce::Font font (face);
    juce::GlyphArrangement glyphs;
    // The sample mixes letters, digits, points, a minus sign and spaces at height 27.
    glyphs.addLineOfText (font.withHeight (27.0f), "Save Delete 1.0.2 -12.0 dB", 0.0f, 0.0f);

    juce::Path outlines;
    glyphs.createPath (outlines);
    // A non-empty path shows the laid-out glyphs carry outlines.
    EXPECT_FALSE (outlines.isEmpty());
    // A width above 40 at height 27 shows the glyphs have real advances, not zero widths.
    EXPECT_GT (font.withHeight (27.0f).getStringWidthFloat ("Delete"), 40.0f);
}

//==============================================================================
TEST (FactoryPresetsXml, ReadsAsAZeroTerminatedStringOfItsSize)
{
    // `strlen` stops at the first zero, so equality means no zero byte occurs inside the data and
    // the terminator is the only one. The text can then be read as a C string without losing any
    // of it.
    EXPECT_EQ (std::strlen (BinaryData::FactoryPresets_xml), (size_t)BinaryData::FactoryPresets_xmlSize);

    const auto text = juce::String::fromUTF8 (BinaryData::FactoryPresets_xml);
    EXPECT_TRUE (text.trimEnd().endsWith ("</Presets>"));
}

TEST (FactoryPresetsXml, ParsesWithRootPresetsHoldingFourteenPresets)
{
    const auto xml = juce::parseXML (juce::String::fromUTF8 (BinaryData::FactoryPresets_xml));

    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Presets");
    // The factory set is expected to hold exactly 14 presets, each a `KelvoComp` element directly
    // under the root.
    EXPECT_EQ (xml->getNumChildElements(), 14);

    for (auto* preset : xml->getChildIterator())
        EXPECT_EQ (preset->getTagName(), "KelvoComp");
}
} // namespace
