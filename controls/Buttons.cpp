/*
 * Builds the preset bar's push buttons and the image toggle switches from embedded resources. Next
 * and Previous load two embedded pictures; Save and Delete render three 126 x 54 panels while the
 * constructor runs, one per mouse state. Each panel is drawn by first loading that state's colours
 * and icons into members and then painting the frame, the background, the icon and the word. All
 * pictures are wrapped as drawable images for DrawableButton. An ImageToggleButton pairs an off
 * picture with an on picture and binds to a parameter only when it is given an id.
 */
#include "Buttons.h"

#include "resources/KelvoBinaryData.h"

namespace
{
    // The panel size in pixels. The word area below spans the full height and ends at the right
    // edge (44.1 + 81.9 = 126).
    constexpr int panelWidth = 126;
    constexpr int panelHeight = 54;
    constexpr float cornerSize = 6.75f;
    constexpr float borderWidth = 2.0f;
    constexpr float textHeight = 27.0f;

    // Icon boxes in panel pixels: the delete icon sits 4 px further left and 2 px higher than the
    // save icon.
    const juce::Rectangle<float> saveIconArea { 14.0f, 10.0f, 24.1f, 34.0f };
    const juce::Rectangle<float> deleteIconArea { 10.0f, 8.0f, 24.1f, 34.0f };
    const juce::Rectangle<float> wordArea { 44.1f, 0.0f, 81.9f, 54.0f };

    // ImageCache returns the cached image when the same data was loaded before, so buttons built
    // from the same embedded picture decode it once.
    juce::Image imageFrom (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    // Null when the data cannot be read as an image; drawButton then draws the word without an
    // icon.
    std::unique_ptr<juce::Drawable> drawableFrom (const char* data, int size)
    {
        return juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
    }

    std::unique_ptr<juce::DrawableImage> drawableImageOf (const juce::Image& image)
    {
        auto drawable = std::make_unique<juce::DrawableImage>();
        drawable->setImage (image);
        return drawable;
    }

    juce::Font lightFont()
    {
        return juce::Font (juce::Typeface::createSystemTypefaceFor (BinaryData::OpenSansLight_ttf,
                                                                    static_cast<size_t> (BinaryData::OpenSansLight_ttfSize)));
    }

    // One picture per mouse state, in the order setImages takes them.
    struct Pictures
    {
        juce::Image normal, over, down;
    };
} // namespace

//==============================================================================
PressButton::PressButton (Type type)
    : juce::DrawableButton ("nonToggleButton", juce::DrawableButton::ImageStretched),
      textFont (lightFont())
{
    Pictures pictures;

    // Any other type leaves all three pictures null, so the button draws nothing.
    switch (type)
    {
        case Next:
            pictures.normal = imageFrom (BinaryData::nextPreset_png, BinaryData::nextPreset_pngSize);
            pictures.over = imageFrom (BinaryData::nextPresetOver_png, BinaryData::nextPresetOver_pngSize);
            // Pressing shows the normal picture again, so only hovering changes the look.
            pictures.down = pictures.normal;
            break;

        case Previous:
            pictures.normal = imageFrom (BinaryData::prevPreset_png, BinaryData::prevPreset_pngSize);
            pictures.over = imageFrom (BinaryData::prevPresetOver_png, BinaryData::prevPresetOver_pngSize);
            pictures.down = pictures.normal;
            break;

        case Save:
        case Delete:
            // Each call overwrites the shared colours and icons before drawing with them, so the
            // three calls must run one after another. After them the members hold the Down state.
            pictures.normal = drawButton (Normal, type);
            pictures.over = drawButton (Over, type);
            pictures.down = drawButton (Down, type);
            break;

        default:
            break;
    }

    const auto normal = drawableImageOf (pictures.normal);
    const auto over = drawableImageOf (pictures.over);
    const auto down = drawableImageOf (pictures.down);

    // The button keeps copies of these.
    setImages (normal.get(), over.get(), down.get());
}

// The members go in reverse order: the icons, then the font.
PressButton::~PressButton() = default;

// Fills the current colours and both icons that drawButton reads. Both icons load whatever the
// type, and Over reuses the delete picture of Normal.
void PressButton::setColoursAndIconsFor (ButtonStatus status)
{
    switch (status)
    {
        case Over:
            currentBackgroundColour = overColour;
            currentTextColour = overTextColour;
            saveIcon = drawableFrom (BinaryData::save_over_png, BinaryData::save_over_pngSize);
            deleteIcon = drawableFrom (BinaryData::delete_off_png, BinaryData::delete_off_pngSize);
            break;

        case Down:
            currentBackgroundColour = downColour;
            currentTextColour = downTextColour;
            saveIcon = drawableFrom (BinaryData::save_clicked_png, BinaryData::save_clicked_pngSize);
            deleteIcon = drawableFrom (BinaryData::delete_clicked_png, BinaryData::delete_clicked_pngSize);
            break;

        case Normal:
        default:
            currentBackgroundColour = normalColour;
            currentTextColour = normalTextColour;
            saveIcon = drawableFrom (BinaryData::save_off_png, BinaryData::save_off_pngSize);
            deleteIcon = drawableFrom (BinaryData::delete_off_png, BinaryData::delete_off_pngSize);
            break;
    }
}

juce::Image PressButton::drawButton (ButtonStatus status, Type type)
{
    // 27 px is half the 54 px panel height.
    textFont.setHeight (textHeight);

    juce::Image image (juce::Image::ARGB, panelWidth, panelHeight, true);
    juce::Graphics g (image);

    setColoursAndIconsFor (status);

    const juce::Rectangle<float> frame (0.0f, 0.0f, static_cast<float> (panelWidth), static_cast<float> (panelHeight));
    g.setColour (frameColour);
    g.fillRoundedRectangle (frame, cornerSize);

    g.setColour (currentBackgroundColour);
    // Shrinking the frame by 2 px on every side leaves a black rim of that width around the
    // background.
    g.fillRoundedRectangle (frame.reduced (borderWidth), cornerSize);

    // The colour is the word's; the icons keep their own colours.
    g.setColour (currentTextColour);

    const auto isSave = type == Save;
    auto& icon = isSave ? saveIcon : deleteIcon;

    if (icon != nullptr)
        icon->drawWithin (g, isSave ? saveIconArea : deleteIconArea, juce::RectanglePlacement::centred, 1.0f);

    g.setFont (textFont);
    g.drawText (isSave ? " Save" : "Delete", wordArea, juce::Justification::centredLeft, true);

    return image;
}

//==============================================================================
ImageToggleButton::ImageToggleButton (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID, Type type)
    : juce::DrawableButton ("imageToggleButton", juce::DrawableButton::ImageStretched)
{
    juce::Image onPicture, offPicture;

    switch (type)
    {
        case Large:
            onPicture = imageFrom (BinaryData::toggle_01_png, BinaryData::toggle_01_pngSize);
            offPicture = imageFrom (BinaryData::toggle_02_png, BinaryData::toggle_02_pngSize);
            break;

        case Small:
            onPicture = imageFrom (BinaryData::buttonOn_png, BinaryData::buttonOn_pngSize);
            offPicture = imageFrom (BinaryData::buttonOff_png, BinaryData::buttonOff_pngSize);
            break;

        default:
            break;
    }

    // With an id, the attachment sets the toggle state from the parameter and writes clicks back
    // to it.
    if (parameterID.isNotEmpty())
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (apvts, parameterID, *this);

    const auto on = drawableImageOf (onPicture);
    const auto off = drawableImageOf (offPicture);

    // Both backgrounds are transparent, so only the pictures show, whether on or off.
    setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);

    // The off picture takes the normal slot and the on picture the normal-on slot. The hover and
    // press slots stay empty.
    setImages (off.get(), nullptr, nullptr, nullptr, on.get());
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setClickingTogglesState (true);
}

// The attachment goes before the button it is bound to.
ImageToggleButton::~ImageToggleButton() = default;
