/*
 * Lists every picture the artwork tool can produce, each as an `Artwork` holding its file name,
 * pixel size, a true-or-false flag, a frame count and a render function that draws it only when
 * called. `findArtwork` picks one entry by file name. `renderChecked` runs its render function and
 * reports a size or alpha mismatch. `writePng` stores the result through a temporary file. Several
 * render functions keep a reference or pointer to the `ArtworkFonts` passed to `createCatalogue`,
 * so those fonts must outlive the returned catalogue.
 */
#include "ArtworkCatalogue.h"

#include "KnobRenderer.h"
#include "MainPanelRenderer.h"
#include "PresetBarArt.h"
#include "SliderArt.h"
#include "ToggleArt.h"

namespace kelvo::artwork
{
namespace
{
    constexpr int panelPictureWidth = 4000;
    constexpr int panelPictureHeight = 1080;

    // `fonts` is captured by reference and `mode` by value. This is the one helper that passes
    // `true` in the fourth position; the others pass `false`.
    Artwork panelPicture (const juce::String& fileName, const ArtworkFonts& fonts, layout::PanelMode mode)
    {
        return {fileName, panelPictureWidth, panelPictureHeight, true, 1, [&fonts, mode] {
                    return MainPanelRenderer (fonts, mode).render (panelPictureWidth, panelPictureHeight);
                }};
    }

    // The strip height is frame size times frame count, for example 180 × 128 = 23040. The style
    // function pointer is copied into the lambda and called on each render.
    Artwork filmstrip (const juce::String& fileName, int frameSize, int frames, KnobStyle (*style)())
    {
        return {fileName, frameSize, frameSize * frames,
                false,    frames,    [=] { return KnobRenderer (style()).renderFilmstrip (frameSize, frames); }};
    }

    // Single-frame entry with the flag `false`; `render` is moved into the entry.
    Artwork picture (const juce::String& fileName, int width, int height, std::function<juce::Image()> render)
    {
        return {fileName, width, height, false, 1, std::move (render)};
    }
} // namespace

std::vector<Artwork> createCatalogue (const ArtworkFonts& fonts)
{
    // Lambdas capture this pointer rather than a reference, which is still valid only while
    // `fonts` lives.
    const auto* f = &fonts;

    return {
        panelPicture ("KelvoCompBackground.png", fonts, layout::PanelMode::neutral),
        panelPicture ("KelvoCompMid.png", fonts, layout::PanelMode::mid),
        panelPicture ("KelvoCompSide.png", fonts, layout::PanelMode::side),
        panelPicture ("KelvoCompStereo.png", fonts, layout::PanelMode::stereo),
        picture ("xySliderBackground.png", 199, 1, [] { return renderPadStrip (199, 1); }),
        filmstrip ("Analog_Slider_128.png", 180, 128, analogKnobStyle),
        picture ("SliderThumb.png", 13, 14, [] { return renderSliderThumb (13, 14); }),
        picture ("analog_down.png", 250, 250, [] { return KnobRenderer (analogKnobStyle()).renderCap (250, true); }),
        picture ("analog_up.png", 250, 250, [] { return KnobRenderer (analogKnobStyle()).renderCap (250, false); }),
        filmstrip ("big_kelvo.png", 250, 61, bigKnobStyle),
        picture ("deletePreset.png", 108, 40,
                 [f] { return renderPresetButton (108, 40, false, ButtonState::normal, *f); }),
        picture ("deletePresetHighlight.png", 108, 40,
                 [f] { return renderPresetButton (108, 40, false, ButtonState::down, *f); }),
        filmstrip ("medium_kelvo.png", 150, 128, mediumKnobStyle),
        picture ("nextPreset.png", 42, 40, [] { return renderArrowButton (42, 40, ArrowDirection::next, false); }),
        picture ("nextPresetOver.png", 42, 40, [] { return renderArrowButton (42, 40, ArrowDirection::next, true); }),
        picture ("prevPreset.png", 42, 40, [] { return renderArrowButton (42, 40, ArrowDirection::previous, false); }),
        picture ("prevPresetOver.png", 42, 40,
                 [] { return renderArrowButton (42, 40, ArrowDirection::previous, true); }),
        picture ("savePreset.png", 96, 40, [f] { return renderPresetButton (96, 40, true, ButtonState::normal, *f); }),
        picture ("savePresetHighlight.png", 96, 40,
                 [f] { return renderPresetButton (96, 40, true, ButtonState::down, *f); }),
        picture ("savePresetOver.png", 96, 40,
                 [f] { return renderPresetButton (96, 40, true, ButtonState::over, *f); }),
        picture ("toggle_01.png", 180, 181, [] { return renderLargeToggle (180, 181, true); }),
        picture ("toggle_02.png", 180, 181, [] { return renderLargeToggle (180, 181, false); }),

        picture ("buttonOn.png", 22, 19, [] { return renderSmallToggle (22, 19, true); }),
        picture ("buttonOff.png", 22, 19, [] { return renderSmallToggle (22, 19, false); }),
        picture ("save_off.png", 36, 36, [] { return renderSaveIcon (36, ButtonState::normal); }),
        picture ("save_over.png", 36, 36, [] { return renderSaveIcon (36, ButtonState::over); }),
        picture ("save_clicked.png", 36, 36, [] { return renderSaveIcon (36, ButtonState::down); }),
        picture ("delete_off.png", 36, 36, [] { return renderDeleteIcon (36, ButtonState::normal); }),
        picture ("delete_clicked.png", 36, 36, [] { return renderDeleteIcon (36, ButtonState::down); }),
    };
}

// Returns the first entry whose file name matches exactly, or null if none does. The pointer
// refers into `catalogue` and is valid only while that vector is not resized or destroyed.
const Artwork* findArtwork (const std::vector<Artwork>& catalogue, const juce::String& fileName)
{
    for (const auto& artwork : catalogue)
        if (artwork.fileName == fileName)
            return &artwork;

    return nullptr;
}

// Returns an empty string when the rendered image is correct, otherwise a message. `result` holds
// the rendered image in both cases.
juce::String renderChecked (const Artwork& artwork, juce::Image& result)
{
    result = artwork.render();

    // For example, a panel that renders at 3999 x 1080 yields `"… came out 3999 x 1080 instead of
    // 4000 x 1080"`.
    if (result.getWidth() != artwork.width || result.getHeight() != artwork.height)
        return artwork.fileName + " came out " + juce::String (result.getWidth()) + " x " +
               juce::String (result.getHeight()) + " instead of " + juce::String (artwork.width) + " x " +
               juce::String (artwork.height);

    // Alpha must be the opposite of `opaque`: an opaque entry fails if it has an alpha channel,
    // any other entry fails if it has none.
    if (result.hasAlphaChannel() == artwork.opaque)
        return artwork.fileName + (artwork.opaque ? " has an alpha channel" : " has no alpha channel");

    return {};
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // Writing goes to a temporary file beside the target. A failed write then leaves any existing
    // target untouched, and the temporary file is removed when this object is destroyed.
    juce::TemporaryFile temporary (file);

    {
        // The stream lives in its own block so it is closed before the temporary file replaces the
        // target.
        auto stream = temporary.getFile().createOutputStream();

        if (stream == nullptr || ! juce::PNGImageFormat().writeImageToStream (image, *stream))
            return false;

        stream->flush();

        // Checked after `flush` so that errors from writing out the buffered bytes are also
        // caught.
        if (stream->getStatus().failed())
            return false;
    }

    // True only if the finished temporary file replaced the target.
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace kelvo::artwork
