#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <mutex>

/** Hands audio from the audio thread to the analyser on the message thread.

    Each stereo sample pair is summed to one mono sample, 0.5 x (left + right); the mono stream is
    cut into blocks of the prepared size, and each complete block is queued in a ring of 30
    slots, of which at most 29 hold waiting blocks. A full ring drops the new block.

    update() runs on the audio thread and never locks or allocates. prepare() (a host
    re-preparing) and the consumer's pull() share a mutex, so that no slot is resized while the
    consumer copies out of it; the audio thread never takes it. */
template <typename BlockType>
class StereoSumFifo
{
public:
    static constexpr int numSlots = 30;

    StereoSumFifo() = default;

    /** Sizes and clears every slot for blocks of blockSize samples and restarts the block being
        filled. Blocks already waiting stay waiting (and read out as silence of the new size). */
    void prepare (int blockSize)
    {
        const std::lock_guard<std::mutex> guard (slotResizeMutex);

        bufferToFill.setSize (1, blockSize, false, true, true);

        for (auto& slot : buffers)
        {
            slot.setSize (1, blockSize, false, true, true);
            slot.clear();
        }

        fifoIndex = 0;
    }

    /** Adds the block's samples to the mono stream. Audio thread only. */
    void update (const BlockType& block) noexcept
    {
        const auto numSamples = block.getNumSamples();

        if (numSamples == 0 || block.getNumChannels() < 2 || bufferToFill.getNumSamples() == 0)
            return;

        const auto* left = block.getReadPointer (0);
        const auto* right = block.getReadPointer (1);
        auto* filling = bufferToFill.getWritePointer (0);
        const auto blockSize = bufferToFill.getNumSamples();

        for (int i = 0; i < numSamples; ++i)
        {
            const auto sum = left[i] + right[i];

            if (fifoIndex == blockSize)
            {
                push();
                fifoIndex = 0;
            }

            filling[fifoIndex++] = sum * 0.5f;
        }
    }

    /** The number of complete blocks waiting, 0 to 29. */
    int getNumReady() const noexcept { return fifo.getNumReady(); }

    /** Copies the oldest waiting block into destination (which takes its size) and frees its
        slot; false, with destination untouched, when nothing waits. Message thread. */
    bool pull (BlockType& destination)
    {
        const std::lock_guard<std::mutex> guard (slotResizeMutex);
        const auto read = fifo.read (1);

        if (read.blockSize1 == 0)
            return false;

        destination.makeCopyOf (buffers[static_cast<size_t> (read.startIndex1)]);
        return true;
    }

private:
    void push() noexcept
    {
        const auto write = fifo.write (1);

        if (write.blockSize1 == 0)
            return; // ring full: the new block is dropped

        auto& slot = buffers[static_cast<size_t> (write.startIndex1)];
        slot.copyFrom (0, 0, bufferToFill, 0, 0, bufferToFill.getNumSamples());
    }

    int fifoIndex = 0;
    std::array<BlockType, numSlots> buffers;
    juce::AbstractFifo fifo { numSlots };
    BlockType bufferToFill;
    std::mutex slotResizeMutex;

    JUCE_DECLARE_NON_COPYABLE (StereoSumFifo)
};
