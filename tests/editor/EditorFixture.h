#pragma once

#include "MessageLoop.h"
#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "gui/TestWindow.h"

#include <gtest/gtest.h>

namespace kelvo::test
{

/** A processor with its window open, as a host opens it: through createEditorIfNeeded, with the
    first asynchronous update (the panel of the current mode) delivered. */
class OpenEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 512);
        editorHolder.reset (processor.createEditorIfNeeded());
        editor = dynamic_cast<PluginEditor*> (editorHolder.get());
        ASSERT_NE (editor, nullptr);
        runMessageLoopFor (40);
    }

    void TearDown() override
    {
        editorHolder.reset();
        processor.releaseResources();
    }

    PluginProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editorHolder;
    PluginEditor* editor = nullptr;
};

/** OpenEditor's window in a real top-level window on the display, which takes input through its
    peer. A popup menu a test leaves open is closed before the window goes. */
class EditorInWindow : public OpenEditor
{
protected:
    void SetUp() override
    {
        OpenEditor::SetUp();
        window = std::make_unique<TestWindow> (*editor);
        window->settle (60);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        window.reset();
        OpenEditor::TearDown();
    }

    std::unique_ptr<TestWindow> window;
};

} // namespace kelvo::test
