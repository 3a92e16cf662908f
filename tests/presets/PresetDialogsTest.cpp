// The save dialog and the delete question in a real window, wired as the plug-in window wires
// them; files are checked in the test's preset folder.

#include "PresetBarFixture.h"

#include "gui/ImageProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace kelvo::test
{
namespace
{
    // Reference colours that the image probes compare painted pixels against: boxColour fills a
    // dialog's box, messageColour is the message text and fieldColour is the name field's
    // background strip.
    const juce::Colour boxColour { 0xFF3D434E };
    const juce::Colour messageColour { 0xFFFF6400 };
    const juce::Colour fieldColour { 0xFF14161A };

    // The four messages the delete question can carry: deleteAsked is what every opening shows,
    // and the other three are the refusals RefusedDelete expects to replace it after OK.
    const juce::String deleteAsked { "Delete preset?" };
    const juce::String factoryPresetKept { "Factory presets cannot be deleted" };
    const juce::String noUserPreset { "No user preset to delete" };
    const juce::String deleteFailed { "Could not delete preset" };

    /** The strip of the save dialog's box between the name field and the buttons. */
    const juce::Rectangle<int> belowTheField { 413, 188, 438, 57 };

    /** Where a question's box writes its message, and the part of the whole box above the
        buttons, where nothing else has the message's colour. */
    const juce::Rectangle<int> messageArea { 402, 109, 457, 134 };
    // Spans from the box's left edge at x 380 and top at y 50 down to y 245, where the buttons'
    // bounds begin, so it covers the title, field and message but no button label.
    const juce::Rectangle<int> boxAboveTheButtons { 380, 50, 490, 195 };

    // Gives the tests named handles on the editor's dialogs and on files in the preset folder,
    // plus helpers that drive the save dialog by keyboard and mouse as a user would.
    class PresetDialogTest : public PresetBarTest
    {
    protected:
        SavePresetOverlay& saveDialog() { return *editor().savePresetOverlay; }
        // The overwrite question is a member of the save dialog, while the delete question is the
        // editor's own; DialogsLieWhereTheWindowPutsThem checks that the former fills the save
        // dialog exactly.
        PresetActionOverlay& overwriteQuestion() { return saveDialog().overwriteOverlay; }
        PresetActionOverlay& deleteQuestion() { return *editor().deleteOverlay; }
        juce::String fieldText() { return saveDialog().presetNameEditor.getText(); }

        // A failing ASSERT here ends only this helper, not the calling test. The focus check
        // matters because window().type sends keys to the focused component, and saveAs relies on
        // them reaching the name field.
        void openSaveDialog()
        {
            click (bar().saveButton);
            ASSERT_TRUE (saveDialog().isVisible());
            ASSERT_TRUE (saveDialog().presetNameEditor.hasKeyboardFocus (false));
        }

        /** Opens the save dialog, replaces the name and clicks OK. */
        void saveAs (const juce::String& typed)
        {
            openSaveDialog();
            // Ctrl+A then Delete clear whatever the field opened with (the current preset name, as
            // OpensWithTheCurrentPresetName shows), so the typed text replaces it rather than
            // being appended.
            window().pressKey (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
            window().pressKey (juce::KeyPress (juce::KeyPress::deleteKey));
            window().type (typed);
            click (saveDialog().okButton);
        }

        // The name is used unchanged, so "Stuck" maps to Stuck.preset, the path SaveDialogFailure
        // blocks with a folder.
        juce::File presetFile (const juce::String& name) const { return presetFolder().getChildFile (name + ".preset"); }

        // Reads the saved XML back and takes the value of the child whose id is stereoThreshold,
        // which tells the tests whether a save reached the disk: saveDrumsAt writes -20 and the
        // overwrite tests then set -12 live.
        float thresholdInFile (const juce::String& name) const
        {
            const auto state = juce::ValueTree::fromXml (presetFile (name).loadFileAsString());
            return static_cast<float> (state.getChildWithProperty ("id", "stereoThreshold").getProperty ("value"));
        }

        // Paints the overlay off-screen and counts pixels in area that countPixelsNearer classes
        // with messageColour rather than boxColour; the tests read a count above 20 as a message
        // shown and 0 as none.
        static int messagePixels (PresetActionOverlay& overlay, juce::Rectangle<int> area)
        {
            return countPixelsNearer (paintToImage (overlay), area, messageColour, boxColour);
        }

        // Saves through the store directly, not through the dialog, so a Drums file exists on disk
        // before the dialog is used, or appears while it is open.
        void saveDrumsAt (float threshold)
        {
            setValue ("stereoThreshold", threshold);
            ASSERT_TRUE (store().savePreset ("Drums"));
        }
    };
} // namespace

// Fixed geometry: both buttons are 188 wide with a 46 px gap (416 + 188 = 604, next at 650), the
// field spans 413 to 851, its bottom at 150 + 38 = 188 is where belowTheField starts, and 188 + 57
// = 245 is where the buttons start.
TEST_F (PresetDialogTest, DialogsLieWhereTheWindowPutsThem)
{
    openWindow();

    auto& save = saveDialog();
    EXPECT_EQ (save.cancelButton.getBounds(), juce::Rectangle<int> (416, 245, 188, 38));
    EXPECT_EQ (save.okButton.getBounds(), juce::Rectangle<int> (650, 245, 188, 38));
    EXPECT_EQ (save.presetNameEditor.getBounds(), juce::Rectangle<int> (413, 150, 438, 38));
    EXPECT_EQ (overwriteQuestion().getBounds(), save.getLocalBounds());
    EXPECT_EQ (deleteQuestion().okButton.getBounds(), juce::Rectangle<int> (650, 245, 188, 38));

    const auto image = paintToImage (save);
    EXPECT_TRUE (coloursMatch (image.getPixelAt (700, 60), boxColour));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (385, 187), boxColour));
    // The box's left edge is at x 380, so x 379 lies outside it while x 385 is inside; (381, 51)
    // lies just inside the top-left corner and stays transparent because that corner is rounded.
    EXPECT_EQ (image.getPixelAt (379, 187).getAlpha(), 0) << "nothing is drawn beside the box";
    EXPECT_EQ (image.getPixelAt (381, 51).getAlpha(), 0) << "rounded corner";
    EXPECT_EQ (image.getPixelAt (700, 40).getAlpha(), 0);

    // The field's own background stands 3 px above it, and the field draws none.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (420, 148), fieldColour));
    // y 146 lies above that 3 px background strip (147 to 149), and y 186 lies inside the field's
    // own bounds (150 to 188), which still show the box colour because the field paints nothing.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (420, 146), boxColour));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (420, 186), boxColour));

    // Looks for white pixels, within a tolerance of 40, in the band above the field (y 50 to 150)
    // and requires the title to lie in a field-wide strip from y 65 to 103.
    const auto title = boundsOfColour (image, { 380, 50, 490, 100 }, juce::Colours::white, 40);
    EXPECT_FALSE (title.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (413, 65, 438, 38).contains (title)) << title.toString();

    // Shown directly rather than through the Delete button, so the question paints whatever
    // message it holds without any click handling; its text must stay inside messageArea.
    deleteQuestion().setVisible (true);
    const auto question = boundsOfColour (paintToImage (deleteQuestion()), deleteQuestion().getLocalBounds(), messageColour, 40);
    EXPECT_FALSE (question.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (402, 109, 457, 134).contains (question)) << question.toString();
}

//==============================================================================
struct TypingCase
{
    const char* description;
    const char* typed;
    const char* expectedField;
    bool okEnabled;
};

std::ostream& operator<< (std::ostream& os, const TypingCase& c)
{
    return os << c.description;
}

class SaveDialogTyping : public PresetDialogTest,
                         public ::testing::WithParamInterface<TypingCase>
{
};

// The field starts empty because no preset is loaded. Slashes are dropped as they are typed, OK is
// enabled only when the text holds more than blanks, and clicking a disabled OK must neither close
// the dialog nor write a preset.
TEST_P (SaveDialogTyping, KeepsSlashesOutAndEnablesOkForANameThatIsNotBlank)
{
    const auto& typing = GetParam();
    openWindow();
    openSaveDialog();

    EXPECT_EQ (fieldText(), "") << "no preset is loaded";
    EXPECT_FALSE (saveDialog().okButton.isEnabled());

    window().type (typing.typed);
    EXPECT_EQ (fieldText(), typing.expectedField);
    EXPECT_EQ (saveDialog().okButton.isEnabled(), typing.okEnabled);

    click (saveDialog().okButton);
    EXPECT_EQ (saveDialog().isVisible(), ! typing.okEnabled);
    EXPECT_EQ (store().getUserPresets().size(), typing.okEnabled ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (
    SavePresetOverlay, SaveDialogTyping,
    ::testing::Values (TypingCase { "a slash is removed where it stands", "a/b", "ab", true },
                       TypingCase { "slashes only leave an empty field", "//", "", false },
                       TypingCase { "blanks only", "   ", "   ", false },
                       TypingCase { "blanks around a name stay in the field", "  Drums ", "  Drums ", true }));

// The field kept "  Drums " with its blanks, but the file and the current name are "Drums". Being
// the only user preset, it takes combo index 0, ahead of the factory list.
TEST_F (PresetDialogTest, SavesTheTrimmedNameClosesAndSelectsIt)
{
    openWindow();
    saveAs ("  Drums ");

    EXPECT_TRUE (presetFile ("Drums").existsAsFile());
    EXPECT_EQ (store().getUserPresets(), juce::StringArray { "Drums" });
    EXPECT_FALSE (saveDialog().isVisible());
    EXPECT_EQ (store().getCurrentPresetName(), "Drums");
    EXPECT_EQ (bar().comboBox.getSelectedItemIndex(), 0);
    EXPECT_EQ (selectedText(), "Drums");
}

// The factory preset is loaded before the window opens, so the dialog is prefilled with its name
// and OK starts enabled.
TEST_F (PresetDialogTest, OpensWithTheCurrentPresetName)
{
    store().loadPreset ({ "Jazz", true });
    openWindow();
    openSaveDialog();

    EXPECT_EQ (fieldText(), "Jazz");
    EXPECT_TRUE (saveDialog().okButton.isEnabled());
}

// Neither key is bound in the dialog: it stays open, keeps its text and writes no file.
TEST_F (PresetDialogTest, ReturnAndEscapeNeitherSaveNorClose)
{
    openWindow();
    openSaveDialog();
    window().type ("Keys");

    window().pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    window().pressKey (juce::KeyPress (juce::KeyPress::escapeKey));

    EXPECT_TRUE (saveDialog().isVisible());
    EXPECT_EQ (fieldText(), "Keys");
    EXPECT_FALSE (presetFile ("Keys").exists());
}

// Cancel hides the dialog without resetting the field and without saving anything.
TEST_F (PresetDialogTest, CancelClosesAndTheFieldKeepsItsText)
{
    openWindow();
    openSaveDialog();
    window().type ("Keys");

    click (saveDialog().cancelButton);

    EXPECT_FALSE (saveDialog().isVisible());
    EXPECT_EQ (fieldText(), "Keys");
    EXPECT_TRUE (store().getUserPresets().isEmpty());
}

//==============================================================================
struct OverwriteCase
{
    const char* description;
    const char* typed;
    bool confirm;
};

std::ostream& operator<< (std::ostream& os, const OverwriteCase& c)
{
    return os << c.description;
}

class SaveDialogOverwrite : public PresetDialogTest,
                            public ::testing::WithParamInterface<OverwriteCase>
{
};

// Drums is saved at -20 and the live threshold is then moved to -12, so the file's value shows the
// answer: -12 after a confirmation, -20 after a cancel. " Drums  " trims to the same name and
// raises the same question.
TEST_P (SaveDialogOverwrite, AsksBeforeReplacingAUserPreset)
{
    const auto& overwrite = GetParam();
    saveDrumsAt (-20.0f);
    setValue ("stereoThreshold", -12.0f);
    openWindow();

    saveAs (overwrite.typed);

    ASSERT_TRUE (overwriteQuestion().isVisible());
    EXPECT_TRUE (saveDialog().isVisible()) << "the dialog stays beneath the question";
    EXPECT_EQ (overwriteQuestion().message, "Overwrite preset?");
    EXPECT_GT (messagePixels (overwriteQuestion(), messageArea), 20);
    EXPECT_FLOAT_EQ (thresholdInFile ("Drums"), -20.0f) << "nothing is written before the answer";

    // Either answer closes both the question and the dialog beneath it.
    click (overwrite.confirm ? overwriteQuestion().okButton : overwriteQuestion().cancelButton);

    EXPECT_FALSE (overwriteQuestion().isVisible());
    EXPECT_FALSE (saveDialog().isVisible());
    EXPECT_FLOAT_EQ (thresholdInFile ("Drums"), overwrite.confirm ? -12.0f : -20.0f);
    EXPECT_EQ (store().getUserPresets(), juce::StringArray { "Drums" });
}

INSTANTIATE_TEST_SUITE_P (
    SavePresetOverlay, SaveDialogOverwrite,
    ::testing::Values (OverwriteCase { "confirmed", "Drums", true },
                       OverwriteCase { "cancelled", "Drums", false },
                       OverwriteCase { "confirmed for a name typed with blanks", " Drums  ", true }));

struct NoQuestionCase
{
    const char* description;
    const char* typed;
    const char* expectedUserPresets;
};

std::ostream& operator<< (std::ostream& os, const NoQuestionCase& c)
{
    return os << c.description;
}

class SaveDialogWithoutQuestion : public PresetDialogTest,
                                  public ::testing::WithParamInterface<NoQuestionCase>
{
};

// The question appears only when a user file of that name is already on disk: a factory name such
// as "Bass" simply creates a user preset beside Drums, and Drums keeps its -20 either way.
TEST_P (SaveDialogWithoutQuestion, SavesANewUserPresetWhenNoFileOfThatNameIsOnDisk)
{
    const auto& saving = GetParam();
    saveDrumsAt (-20.0f);
    openWindow();

    saveAs (saving.typed);

    EXPECT_FALSE (overwriteQuestion().isVisible());
    EXPECT_FALSE (saveDialog().isVisible());
    EXPECT_EQ (store().getUserPresets().joinIntoString (","), saving.expectedUserPresets);
    EXPECT_FLOAT_EQ (thresholdInFile ("Drums"), -20.0f);
}

// This platform's volumes tell case apart, so a name in another case is another file here.
INSTANTIATE_TEST_SUITE_P (
    SavePresetOverlay, SaveDialogWithoutQuestion,
    ::testing::Values (NoQuestionCase { "a factory preset's name", "Bass", "Bass,Drums" },
                       NoQuestionCase { "a user preset's name in another case", "drums", "Drums,drums" }));

// The name is typed before any Drums file exists, so the check must happen when OK is clicked, not
// when the dialog opens.
TEST_F (PresetDialogTest, AsksAboutAFileThatAppearedWhileTheDialogWasOpen)
{
    openWindow();
    openSaveDialog();
    window().type ("Drums");

    saveDrumsAt (-20.0f); // another instance saves under that name meanwhile
    click (saveDialog().okButton);

    EXPECT_TRUE (overwriteQuestion().isVisible());
}

//==============================================================================
struct FailedSaveCase
{
    const char* description;
    const char* typed;
};

std::ostream& operator<< (std::ostream& os, const FailedSaveCase& c)
{
    return os << c.description;
}

class SaveDialogFailure : public PresetDialogTest,
                          public ::testing::WithParamInterface<FailedSaveCase>
{
};

// Either name makes the write fail. The dialog stays open with a message in the strip below the
// field, the factory preset stays current, and the folder does not appear as a user preset. Typing
// one more letter clears the message.
TEST_P (SaveDialogFailure, StaysOpenAndSaysSo)
{
    const auto& failing = GetParam();
    // A folder now sits exactly where the save for "Stuck" would write its file.
    presetFile ("Stuck").createDirectory();
    store().loadPreset ({ "Jazz", true });
    openWindow();

    saveAs (failing.typed);

    EXPECT_TRUE (saveDialog().isVisible());
    EXPECT_FALSE (overwriteQuestion().isVisible());
    EXPECT_GT (messagePixels (saveDialog(), belowTheField), 20) << "Could not save preset";
    EXPECT_EQ (store().getCurrentPresetName(), "Jazz");
    EXPECT_TRUE (store().getUserPresets().isEmpty());

    window().type ("x");
    EXPECT_EQ (messagePixels (saveDialog(), belowTheField), 0) << "a changed name clears the message";
}

INSTANTIATE_TEST_SUITE_P (
    SavePresetOverlay, SaveDialogFailure,
    ::testing::Values (FailedSaveCase { "a folder stands where the file would go", "Stuck" },
                       FailedSaveCase { "a name no file can carry", ".." }));

// The file is swapped for a folder after the question appears, so the confirmed write fails: the
// question closes but the dialog returns with its message, and the message is gone after Cancel
// and a fresh opening.
TEST_F (PresetDialogTest, AConfirmedOverwriteThatFailsKeepsTheDialogOpen)
{
    saveDrumsAt (-20.0f);
    openWindow();
    saveAs ("Drums");
    ASSERT_TRUE (overwriteQuestion().isVisible());

    // The file is replaced by a folder before the answer comes.
    ASSERT_TRUE (presetFile ("Drums").deleteFile());
    ASSERT_TRUE (presetFile ("Drums").createDirectory());
    click (overwriteQuestion().okButton);

    EXPECT_FALSE (overwriteQuestion().isVisible());
    EXPECT_TRUE (saveDialog().isVisible());
    EXPECT_GT (messagePixels (saveDialog(), belowTheField), 20);

    click (saveDialog().cancelButton);
    openSaveDialog();
    EXPECT_EQ (messagePixels (saveDialog(), belowTheField), 0) << "a new opening starts without the message";
}

//==============================================================================
TEST_F (PresetDialogTest, DeleteQuestionCancelKeepsThePreset)
{
    // addUserPreset writes A with the given threshold, and pick selects it in the bar, so it is
    // current when Delete is clicked.
    addUserPreset ("A", -32.0f);
    openWindow();
    pick ("A");

    click (bar().deleteButton);
    ASSERT_TRUE (deleteQuestion().isVisible());
    EXPECT_GT (messagePixels (deleteQuestion(), messageArea), 20);

    click (deleteQuestion().cancelButton);

    EXPECT_FALSE (deleteQuestion().isVisible());
    EXPECT_TRUE (presetFile ("A").existsAsFile());
    EXPECT_EQ (selectedText(), "A");
}

// Deleting the only user preset leaves nothing selected (index -1, empty text), and the factory
// preset Bass moves up to item 0.
TEST_F (PresetDialogTest, DeleteQuestionOkRemovesTheFileAndTheSelection)
{
    addUserPreset ("A", -32.0f);
    openWindow();
    pick ("A");

    click (bar().deleteButton);
    click (deleteQuestion().okButton);

    EXPECT_FALSE (deleteQuestion().isVisible());
    EXPECT_FALSE (presetFile ("A").exists());
    EXPECT_EQ (bar().comboBox.getSelectedItemIndex(), -1);
    EXPECT_EQ (selectedText(), "");
    EXPECT_EQ (bar().comboBox.getItemText (0), "Bass");
}

//==============================================================================
/** What is current when Delete is clicked, and what stands in the way of deleting it. */
enum class DeleteObstacle
{
    factoryPreset,
    factoryPresetNamedLikeAUserPreset,
    noPreset,
    // Set directly on the state and round-tripped through a host save, so the store reports
    // "../Elsewhere" as current although a name with a slash can never come from the dialog or
    // match a file in the folder.
    restoredNameNoPresetCanCarry,
    userPresetFileReplacedByAFolder,
    userPresetInAReadOnlyFolder
};

// reason is the message expected after OK is clicked on the first question; closeWithOk chooses
// which button then dismisses the refusal.
struct RefusedDeleteCase
{
    const char* description;
    DeleteObstacle obstacle;
    juce::String reason;
    bool closeWithOk;
};

std::ostream& operator<< (std::ostream& os, const RefusedDeleteCase& c)
{
    return os << c.description;
}

/** Makes the preset folder read-only for as long as it lives. */
struct ScopedReadOnlyFolder
{
    // EXPECT is used rather than ASSERT because gtest's fatal assertions need a function that
    // returns void, which a constructor is not. The destructor restores write permission when the
    // guard goes out of scope at the end of the test.
    explicit ScopedReadOnlyFolder (const juce::File& f) : folder (f) { EXPECT_TRUE (folder.setReadOnly (true)); }
    ~ScopedReadOnlyFolder() { folder.setReadOnly (false); }

    juce::File folder;
};

class RefusedDelete : public PresetDialogTest,
                      public ::testing::WithParamInterface<RefusedDeleteCase>
{
protected:
    /** Opens the window with the case's preset current; returns the obstacle's guard, if any. */
    std::unique_ptr<ScopedReadOnlyFolder> arrange (DeleteObstacle obstacle)
    {
        // Makes the case's preset current before the window opens, so the bar shows it as the user
        // would see it.
        switch (obstacle)
        {
            case DeleteObstacle::factoryPreset:
                store().loadPreset ({ "Jazz", true });
                break;

            case DeleteObstacle::factoryPresetNamedLikeAUserPreset:
                // A user file named Bass exists, but the factory Bass is what gets loaded; the
                // refusal shows that the delete goes by the preset's kind and not by a file
                // matching the name.
                addUserPreset ("Bass", -29.0f);
                store().loadPreset ({ "Bass", true });
                break;

            case DeleteObstacle::noPreset:
                break;

            case DeleteObstacle::restoredNameNoPresetCanCarry:
                parameters().state.setProperty (PresetManager::presetNameProperty, "../Elsewhere", nullptr);
                restoreHostState (hostState());
                EXPECT_EQ (store().getCurrentPresetName(), "../Elsewhere");
                break;

            case DeleteObstacle::userPresetFileReplacedByAFolder:
            case DeleteObstacle::userPresetInAReadOnlyFolder:
                addUserPreset ("A", -32.0f);
                store().loadPreset ({ "A", false });
                break;
        }

        openWindow();

        // The swap happens after the window opens, so the bar still lists A as a user preset; the
        // store then finds a folder at the file's path and, removing only files, fails.
        if (obstacle == DeleteObstacle::userPresetFileReplacedByAFolder)
        {
            // Another instance put a folder where the file was; the store removes files only.
            EXPECT_TRUE (presetFile ("A").deleteFile());
            EXPECT_TRUE (presetFile ("A").createDirectory());
        }

        // The guard is handed back to the test, which keeps it in a local, so the folder stays
        // read-only until the test ends.
        if (obstacle == DeleteObstacle::userPresetInAReadOnlyFolder)
            return std::make_unique<ScopedReadOnlyFolder> (presetFolder());

        return {};
    }

    /** Where the message is written, looked for in the whole box so that a message that
        strays out of its area is seen. */
    juce::Rectangle<int> messageBounds()
    {
        return boundsOfColour (paintToImage (deleteQuestion()), boxAboveTheButtons, messageColour, 40);
    }

    int messageWidth() { return messageBounds().getWidth(); }

    /** How wide a question's box writes `message` where it has all the room it could want: in
        an overlay far wider than the window, which squeezes no text. */
    static int unsqueezedWidthOf (const juce::String& message)
    {
        PresetActionOverlay roomy;
        roomy.setMessage (message);
        roomy.setSize (4000, 375);
        return boundsOfColour (paintToImage (roomy), { 0, 0, 4000, 245 }, messageColour, 40).getWidth();
    }
};

TEST_P (RefusedDelete, SaysWhyThenEitherButtonClosesAndTheNextOpeningAsksAgain)
{
    const auto& c = GetParam();

    // geteuid comes from unistd.h; a process with effective user id 0 ignores folder permissions,
    // so the read-only case would not fail there.
    if (c.obstacle == DeleteObstacle::userPresetInAReadOnlyFolder && geteuid() == 0)
        GTEST_SKIP() << "running as root, whom folder permissions do not stop; "
                        "the folder in place of the file makes the delete fail instead";

    const auto obstacle = arrange (c.obstacle);
    // Every file in the folder is recorded here and compared after the refusal and again after
    // closing, so nothing on disk may change.
    const auto presetsBefore = snapshotOf (presetFolder());

    click (bar().deleteButton);
    ASSERT_TRUE (deleteQuestion().isVisible());
    EXPECT_EQ (deleteQuestion().message, deleteAsked);
    const auto askedWidth = messageWidth();

    click (deleteQuestion().okButton);

    ASSERT_TRUE (deleteQuestion().isVisible());
    EXPECT_EQ (deleteQuestion().message, c.reason);
    const auto refused = messageBounds();
    // Each refusal reason is longer than "Delete preset?", so a box still painting the old message
    // would fail this width check.
    EXPECT_GT (refused.getWidth(), askedWidth) << "the box shows the longer message";
    EXPECT_TRUE (messageArea.contains (refused)) << refused.toString() << " strays out of the message area";
    EXPECT_NEAR (refused.getWidth(), unsqueezedWidthOf (c.reason), 1) << "the message is squeezed into its area";
    EXPECT_EQ (snapshotOf (presetFolder()), presetsBefore);

    click (c.closeWithOk ? deleteQuestion().okButton : deleteQuestion().cancelButton);

    EXPECT_FALSE (deleteQuestion().isVisible());
    EXPECT_EQ (snapshotOf (presetFolder()), presetsBefore);

    // The refusal must not carry over: the next click on Delete asks the plain question again at
    // its original width.
    click (bar().deleteButton);
    ASSERT_TRUE (deleteQuestion().isVisible());
    EXPECT_EQ (deleteQuestion().message, deleteAsked);
    EXPECT_EQ (messageWidth(), askedWidth);
}

INSTANTIATE_TEST_SUITE_P (
    PresetDialogs, RefusedDelete,
    ::testing::Values (RefusedDeleteCase { "a factory preset", DeleteObstacle::factoryPreset,
                                           factoryPresetKept, true },
                       RefusedDeleteCase { "a factory preset, closed with Cancel", DeleteObstacle::factoryPreset,
                                           factoryPresetKept, false },
                       RefusedDeleteCase { "a factory preset that a user preset is named like",
                                           DeleteObstacle::factoryPresetNamedLikeAUserPreset,
                                           factoryPresetKept, true },
                       RefusedDeleteCase { "no preset", DeleteObstacle::noPreset, noUserPreset, true },
                       RefusedDeleteCase { "a restored name that no preset can carry", DeleteObstacle::restoredNameNoPresetCanCarry,
                                           noUserPreset, true },
                       RefusedDeleteCase { "a user preset whose file became a folder",
                                           DeleteObstacle::userPresetFileReplacedByAFolder, deleteFailed, true },
                       RefusedDeleteCase { "a user preset in a read-only folder", DeleteObstacle::userPresetInAReadOnlyFolder,
                                           deleteFailed, true }));

// A refusal for the factory preset must leave the question able to delete afterwards: A then goes,
// and no preset is current.
TEST_F (PresetDialogTest, AfterARefusalTheNextQuestionDeletesAgain)
{
    addUserPreset ("A", -32.0f);
    store().loadPreset ({ "Jazz", true });
    openWindow();

    click (bar().deleteButton);
    click (deleteQuestion().okButton);
    ASSERT_EQ (deleteQuestion().message, factoryPresetKept);
    click (deleteQuestion().okButton);
    ASSERT_FALSE (deleteQuestion().isVisible());

    pick ("A");
    click (bar().deleteButton);
    click (deleteQuestion().okButton);

    EXPECT_FALSE (deleteQuestion().isVisible());
    EXPECT_FALSE (presetFile ("A").exists());
    EXPECT_EQ (store().getCurrentPresetName(), "");
}

//==============================================================================
TEST_F (PresetDialogTest, ClicksOutsideTheBoxDoNothing)
{
    // The next button lies under the dialog; a click that reached it would load a preset and make
    // the current name non-empty. (100, 300) lies left of the box, whose edge is at x 380.
    openWindow();
    const auto nextButton = window().centreOf (bar().nextButton);
    const auto besideTheBox = juce::Point<float> (100.0f, 300.0f);

    // Both pointers are cast to Component* so the braced list has one element type.
    for (auto* dialog : { static_cast<juce::Component*> (&saveDialog()), static_cast<juce::Component*> (&deleteQuestion()) })
    {
        click (dialog == &saveDialog() ? bar().saveButton : bar().deleteButton);
        ASSERT_TRUE (dialog->isVisible());

        window().click (nextButton);
        window().click (besideTheBox);
        window().click ({ 700.0f, 80.0f }); // inside the box, off its buttons and field

        EXPECT_TRUE (dialog->isVisible());
        EXPECT_EQ (store().getCurrentPresetName(), "") << "the next button under the dialog got no click";
        // Hidden directly so the next pass starts with no dialog open.
        dialog->setVisible (false);
    }
}

} // namespace kelvo::test
