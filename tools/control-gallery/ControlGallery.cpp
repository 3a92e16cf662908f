/*
 * Renders a reference sheet of the plug-in's real controls, each painted at several parameter
 * values over the part of the window that lies behind it. Gallery creates every control up front.
 * Each control is attached to the parameter state and added as a child of a hidden stage that
 * carries the window's look-and-feel, and the samples are recorded in rows. A sample pairs a
 * control with its place in the window and a prepare function that sets a parameter or a button
 * state. render sizes the sheet from the rows, then for each sample resizes the control, runs
 * prepare and paints it into its slot. Samples that share a control are therefore drawn one after
 * another from the same object.
 */
#include "ControlGallery.h"

#include "controls/Buttons.h"
#include "controls/HorizontalSlider.h"
#include "controls/RotaryKnob.h"
#include "controls/TextSlider.h"
#include "controls/ThresholdSlider.h"
#include "controls/VerticalSlider.h"
#include "controls/XYSlider.h"
#include "editor/CustomLookAndFeel.h"
#include "engine/TextConverter.h"
#include "resources/KelvoBinaryData.h"

#include <functional>

namespace kelvo::gallery
{
namespace
{
    // Sheet layout in pixels. A title column of titleWidth comes first, then the samples separated
    // by sampleGap. Each sample slot is at least minimumSampleWidth wide.
    constexpr int margin = 30;
    constexpr int titleWidth = 250;
    constexpr int sampleGap = 24;
    constexpr int minimumSampleWidth = 84;
    constexpr int captionHeight = 22;
    constexpr int rowGap = 22;
    constexpr float titleFontHeight = 15.0f;
    // The space reserved for a row's title is roundToInt (3 × 15 × 1.2) = 54 pixels.
    constexpr int titleLines = 3;
    constexpr float captionFontHeight = 13.0f;

    // As the section panel builds its text sliders.
    constexpr int textPopupXOffset = -20;

    // Where the window draws its top bar and the main panel's picture.
    constexpr int topBarHeight = 38;
    // The size at which the window draws the main panel's picture below the top bar;
    // drawWindowBehind scales windowPicture to this size.
    constexpr float mainPanelWidth = 1250.0f;
    constexpr float mainPanelHeight = 338.0f;

    const juce::Colour sheetColour { 0xFF101216 };
    const juce::Colour topBarColour { 0xFF242832 };
    const juce::Colour titleColour { 0xFFE6E8EC };
    const juce::Colour captionColour { 0xFF9AA0AC };

    /** One control shown at one value. The rectangle the window gives the control sets its
        size and the part of the window drawn behind it. */
    struct Sample
    {
        juce::String caption;
        // Not owned. The control lives in Gallery::controls, and several samples can point to the
        // same one.
        juce::Component* control;
        // The control's rectangle in the editor window. Its size becomes the control's size, and
        // its position selects the background drawn behind it.
        juce::Rectangle<int> windowBounds;
        // Runs just before painting and puts the control into the state the caption names.
        std::function<void()> prepare;
    };

    struct Row
    {
        juce::String title;
        std::vector<Sample> samples;
    };

    class Gallery
    {
    public:
        explicit Gallery (juce::AudioProcessorValueTreeState& state)
            : apvts (state),
              windowPicture (juce::ImageCache::getFromMemory (BinaryData::KelvoCompStereo_png,
                                                              BinaryData::KelvoCompStereo_pngSize)),
              typeface (juce::Typeface::createSystemTypefaceFor (BinaryData::OpenSansLight_ttf,
                                                                 BinaryData::OpenSansLight_ttfSize))
        {
            // The window's look, for the controls that take their fonts from it.
            stage.setLookAndFeel (&windowLook);
            // Rows appear on the sheet top to bottom in the order these calls add them.
            addKnobs();
            addFaders();
            addThresholdControls();
            addButtons();
        }

        ~Gallery()
        {
            // Clears the look-and-feel before windowLook is destroyed; JUCE expects components to
            // release a look-and-feel before it is deleted.
            stage.setLookAndFeel (nullptr);
        }

        // The height is the top margin plus each row's height and gap, with the last gap swapped
        // for the bottom margin. For two rows of 89 and 76, that is 30 + 111 + 98 = 239, so the
        // sheet is 239 - 22 + 30 = 247 high. The width is a margin, the title column, the widest
        // row and another margin.
        juce::Image render()
        {
            auto height = margin;

            for (const auto& row : rows)
                height += heightOf (row) + rowGap;

            auto widest = 0;

            for (const auto& row : rows)
                widest = juce::jmax (widest, widthOf (row));

            // An opaque RGB image, cleared and then filled with sheetColour.
            juce::Image sheet (juce::Image::RGB, margin + titleWidth + widest + margin, height - rowGap + margin, true);
            juce::Graphics g (sheet);
            g.fillAll (sheetColour);

            auto top = margin;

            for (const auto& row : rows)
            {
                drawRow (g, row, top);
                top += heightOf (row) + rowGap;
            }

            return sheet;
        }

    private:
        // Transfers ownership to controls and adds the control to the stage as a hidden child, so
        // it takes on the stage's look-and-feel. The returned reference stays valid when the
        // vector grows, because only the unique_ptr moves.
        template <typename Control, typename... Arguments>
        Control& make (Arguments&&... arguments)
        {
            auto& control = *controls.emplace_back (std::make_unique<Control> (std::forward<Arguments> (arguments)...));
            stage.addChildComponent (control);
            return static_cast<Control&> (control);
        }

        // The value is in the parameter's own units. convertTo0to1 maps it to the normalised
        // range, and setValueNotifyingHost announces the change to listeners such as the control's
        // attachment.
        std::function<void()> setting (const juce::String& parameterID, float value)
        {
            return [this, parameterID, value]
            {
                auto* parameter = apvts.getParameter (parameterID);
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
            };
        }

        /** A value of a control's parameter and how the sheet names it. */
        struct Setting
        {
            float value;
            const char* caption;
        };

        /** Adds samples of one control at each setting to the last row. */
        void addSamples (juce::Component& control, const juce::String& parameterID, juce::Rectangle<int> place,
                         std::initializer_list<Setting> settings)
        {
            // Each setting adds one sample that shares the same control and place. A row must
            // already exist, since samples go into rows.back().
            for (const auto& entry : settings)
                rows.back().samples.push_back ({ entry.caption, &control, place, setting (parameterID, entry.value) });
        }

        void addRow (const juce::String& title, juce::Component& control, const juce::String& parameterID,
                     juce::Rectangle<int> place, std::initializer_list<Setting> settings)
        {
            // Starts a row with no samples; addSamples then fills it.
            rows.push_back ({ title, {} });
            addSamples (control, parameterID, place, settings);
        }

        void addKnobs()
        {
            // Each place is the control's spot in the window, so the matching part of the panel is
            // drawn behind it.
            addRow ("Knob, Big (threshold, make-up)  67 x 67",
                    make<RotaryKnob> (apvts, "stereoThreshold", RotaryKnob::Big), "stereoThreshold", { 150, 104, 67, 67 },
                    { { -40.0f, "-40 dB" }, { -30.0f, "-30 dB" }, { -20.0f, "-20 dB" }, { -10.0f, "-10 dB" }, { 0.0f, "0 dB" } });

            addRow ("Knob, Medium (ratio, attack, release)  53 x 52",
                    make<RotaryKnob> (apvts, "stereoRatio", RotaryKnob::Medium), "stereoRatio", { 277, 78, 53, 52 },
                    { { 1.0f, "ratio 1:1" }, { 2.96f, "ratio 1:2.96" }, { 10.0f, "ratio 1:10" }, { qo::ratioMaximum, "ratio 1:31" } });
            // The attack knob joins the ratio row as a separate control with its own place.
            addSamples (make<RotaryKnob> (apvts, "stereoAttack", RotaryKnob::Medium), "stereoAttack", { 278, 177, 53, 52 },
                        { { 100.0f, "attack 100 ms" } });

            addRow ("Knob, Analog (wet)  63 x 57",
                    make<RotaryKnob> (apvts, "stereoWet", RotaryKnob::Analog), "stereoWet", { 1028, 280, 63, 57 },
                    { { 0.0f, "0 % wet" }, { 0.5f, "50 % wet" }, { 1.0f, "100 % wet" } });
        }

        void addFaders()
        {
            addRow ("Gain fader (input, output)  12 x 247",
                    make<VerticalSlider> (apvts, VerticalSlider::Gain, "inGain"), "inGain", { 80, 79, 12, 247 },
                    { { 0.0f, "gain 0" }, { 1.0f, "gain 1 (0 dB)" }, { 4.0f, "gain 4 (+12 dB)" } });

            addRow ("Horizontal fader (the text's pop-up)  100 x 11",
                    make<HorizontalSlider> (apvts, "stereoKnee"), "stereoKnee", { 915, 290, 100, 11 },
                    { { 0.0f, "knee 0" }, { 4.5f, "knee 4.5" }, { 9.0f, "knee 9" } });

            addRow ("Text slider (knee 140 x 26, side-chain 80 x 29)",
                    make<TextSlider> (apvts, "stereoKnee", textPopupXOffset), "stereoKnee", { 915, 259, 140, 26 },
                    { { 0.0f, "knee 0" }, { 4.5f, "knee 4.5" } });
            // The side-chain text slider joins the knee row.
            addSamples (make<TextSlider> (apvts, "stereoSidechain", textPopupXOffset), "stereoSidechain",
                        { 915, 304, 80, 29 }, { { 20.0f, "side-chain 20 Hz" }, { 291.5f, "side-chain 291.5 Hz" } });
        }

        void addThresholdControls()
        {
            addRow ("Threshold line with caption  345 x 172",
                    make<ThresholdSlider> (apvts, "stereoThreshold", true), "stereoThreshold", { 620, 94, 345, 172 },
                    { { 0.0f, "0 dB" }, { -16.0f, "-16 dB" }, { -40.0f, "-40 dB" } });

            addRow ("Threshold line over a meter bar  7 x 144",
                    make<ThresholdSlider> (apvts, "stereoThreshold", false), "stereoThreshold", { 404, 111, 7, 144 },
                    { { 0.0f, "0 dB" }, { -10.0f, "-10 dB" }, { -20.0f, "-20 dB" }, { -30.0f, "-30 dB" } });

            struct PadSetting
            {
                float threshold;
                float ratio;
                const char* caption;
            };

            const PadSetting padSettings[] = { { -10.0f, 1.0f, "-10 dB, 1:1" },
                                               { -20.0f, 4.0f, "-20 dB, 1:4" },
                                               { -30.0f, qo::ratioMaximum, "-30 dB, 1:31" } };
            // One pad drives two parameters, so each sample's prepare sets ratio first and then
            // threshold.
            auto& pad = make<XYSlider> (apvts, "stereoThreshold", "stereoRatio");
            rows.push_back ({ "Transfer-curve pad (threshold across, ratio as the ray)  142 x 144", {} });

            for (const auto& entry : padSettings)
                rows.back().samples.push_back ({ entry.caption, &pad, { 433, 111, 142, 144 },
                                                 [setRatio = setting ("stereoRatio", entry.ratio),
                                                  setThreshold = setting ("stereoThreshold", entry.threshold)]
                                                 {
                                                     setRatio();
                                                     setThreshold();
                                                 } });
        }

        void addPressButtons (PressButton::Type type, const juce::String& name, juce::Rectangle<int> place)
        {
            auto& button = make<PressButton> (type);
            // Each button gets three samples, forced into normal, over and down with setState; the
            // caption adds the state's suffix to the name.
            const std::pair<juce::Button::ButtonState, const char*> states[] = {
                { juce::Button::buttonNormal, "" }, { juce::Button::buttonOver, " over" }, { juce::Button::buttonDown, " down" }
            };

            for (const auto& [state, suffix] : states)
                rows.back().samples.push_back ({ name + suffix, &button, place, [&button, state = state] { button.setState (state); } });
        }

        void addButtons()
        {
            rows.push_back ({ "Press buttons (previous, next 26 x 27; save, delete 58 x 27)", {} });
            addPressButtons (PressButton::Previous, "previous", { 360, 8, 26, 27 });
            addPressButtons (PressButton::Save, "save", { 612, 8, 58, 27 });
            addPressButtons (PressButton::Delete, "delete", { 674, 8, 58, 27 });
            // Next has one sample with an empty prepare, so it paints in whatever state the button
            // already has.
            rows.back().samples.push_back ({ "next", &make<PressButton> (PressButton::Next), { 390, 8, 26, 27 }, [] {} });

            addRow ("Toggle, Large (mode switches)  81 x 73",
                    make<ImageToggleButton> (apvts, "midSideMode", ImageToggleButton::Large), "midSideMode",
                    { 1019, 79, 81, 73 }, { { 0.0f, "off" }, { 1.0f, "on" } });

            // The process switch is disabled in stereo mode and drawn dimmed there.
            auto& process = make<ImageToggleButton> (apvts, "midSideProcess", ImageToggleButton::Large);
            // Disabled before its samples are drawn, so both of them show the dimmed look.
            process.setEnabled (false);
            addSamples (process, "midSideProcess", { 1019, 178, 81, 73 }, { { 0.0f, "off, disabled" }, { 1.0f, "on, disabled" } });

            addRow ("Toggle, Small (automatic make-up)  15 x 17",
                    make<ImageToggleButton> (apvts, "stereoAutoGain", ImageToggleButton::Small), "stereoAutoGain",
                    { 135, 334, 15, 17 }, { { 0.0f, "off" }, { 1.0f, "on" } });
        }

        // A 15-wide toggle gets an 84-pixel slot; a 345-wide threshold line keeps its own width.
        static int widthOf (const Sample& sample)
        {
            return juce::jmax (sample.windowBounds.getWidth(), minimumSampleWidth);
        }

        static int widthOf (const Row& row)
        {
            // Starting at minus one gap means n samples add only n - 1 gaps. Three 84-wide samples
            // give 3 × 108 - 24 = 300.
            auto width = -sampleGap;

            for (const auto& sample : row.samples)
                width += widthOf (sample) + sampleGap;

            return width;
        }

        static int heightOf (const Row& row)
        {
            auto tallest = 0;

            for (const auto& sample : row.samples)
                tallest = juce::jmax (tallest, sample.windowBounds.getHeight());

            // A row of 67-high knobs is 67 + 22 = 89 high. A row of 17-high toggles gives only 39,
            // so it gets the 54 pixels the title needs.
            return juce::jmax (tallest + captionHeight, juce::roundToInt (titleLines * titleFontHeight * 1.2f));
        }

        void drawRow (juce::Graphics& g, const Row& row, int top)
        {
            g.setColour (titleColour);
            g.setFont (juce::Font (typeface).withHeight (titleFontHeight));
            // The title wraps over up to three lines within 226 pixels; a minimum scale of 1.0
            // means it is never squeezed horizontally.
            g.drawFittedText (row.title, margin, top, titleWidth - sampleGap, heightOf (row),
                              juce::Justification::centredLeft, titleLines, 1.0f);

            auto left = margin + titleWidth;

            for (const auto& sample : row.samples)
            {
                const auto width = widthOf (sample);
                const auto& place = sample.windowBounds;
                // The control is centred across its slot and aligned with the row's top. For
                // example, a 15-wide toggle in an 84 slot starts 34 pixels in.
                const auto area = place.withPosition (left + (width - place.getWidth()) / 2, top);

                // The background goes first so the control paints over it.
                drawWindowBehind (g, area, sample.windowBounds);
                drawControl (g, sample, area);

                g.setColour (captionColour);
                g.setFont (juce::Font (typeface).withHeight (captionFontHeight));
                // The caption box reaches half a gap into each neighbour's space and starts 4
                // pixels below the control.
                g.drawFittedText (sample.caption, left - sampleGap / 2, area.getBottom() + 4, width + sampleGap,
                                  captionHeight - 4, juce::Justification::centredTop, 1);
                left += width + sampleGap;
            }
        }

        /** The part of the window a control covers: the top bar's fill, or the main panel's
            picture as the window scales it. */
        void drawWindowBehind (juce::Graphics& g, juce::Rectangle<int> area, juce::Rectangle<int> windowBounds) const
        {
            // Any control whose window position starts above topBarHeight is treated as sitting on
            // the top bar and gets a flat fill.
            if (windowBounds.getY() < topBarHeight)
            {
                g.setColour (topBarColour);
                g.fillRect (area);
                return;
            }

            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (area);
            // The picture is offset so that the window point at windowBounds lands at area, with
            // the bar height added back because the picture starts below the bar. A knob at (150,
            // 104) drawn at (310, 60) places the picture at (160, -6). The clip keeps only area.
            g.drawImage (windowPicture, { static_cast<float> (area.getX() - windowBounds.getX()),
                                          static_cast<float> (area.getY() - windowBounds.getY() + topBarHeight),
                                          mainPanelWidth, mainPanelHeight });
        }

        static void drawControl (juce::Graphics& g, const Sample& sample, juce::Rectangle<int> area)
        {
            // setSize comes before prepare, and both come before painting, so the layout from
            // resized and the state set by prepare are both in place when the control paints.
            sample.control->setSize (area.getWidth(), area.getHeight());
            sample.prepare();

            const juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (area.getPosition());
            g.reduceClipRegion (sample.control->getLocalBounds());
            // false keeps the component's own alpha level when it is painted.
            sample.control->paintEntireComponent (g, false);
        }

        // A reference; the parameter state must outlive the Gallery.
        juce::AudioProcessorValueTreeState& apvts;
        juce::Image windowPicture;
        juce::Typeface::Ptr typeface;
        // Declared before stage, so stage is destroyed first.
        CustomLookAndFeel windowLook;
        juce::Component stage;
        // Owns every control; samples and prepare functions point into it.
        std::vector<std::unique_ptr<juce::Component>> controls;
        std::vector<Row> rows;
    };
} // namespace

juce::Image renderControlGallery (juce::AudioProcessorValueTreeState& apvts)
{
    // The Gallery is a temporary, so every control is created, drawn and destroyed within this
    // single call.
    return Gallery (apvts).render();
}
} // namespace kelvo::gallery
