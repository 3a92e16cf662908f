#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** A single-producer, single-consumer queue of copies in 30 slots, of which at most 29 hold
    waiting items (the framework's AbstractFifo keeps one position free). A full queue drops the
    new item. */
template <typename T>
class Fifo
{
public:
    static constexpr int numSlots = 30;

    /** Gives every slot `numElements` zeros, so that copying an item of that size into a slot
        reuses its storage. For containers only. */
    void prepare (size_t numElements)
    {
        for (auto& buffer : buffers)
            buffer.assign (numElements, typename T::value_type {});
    }

    /** Copies `item` into the queue; false, dropping it, when 29 items already wait. */
    bool push (const T& item)
    {
        const auto write = fifo.write (1);

        if (write.blockSize1 == 0)
            return false;

        buffers[static_cast<size_t> (write.startIndex1)] = item;
        return true;
    }

    /** Copies the oldest item into `item` and frees its slot; false, with `item` untouched,
        when nothing waits. */
    bool pull (T& item)
    {
        const auto read = fifo.read (1);

        if (read.blockSize1 == 0)
            return false;

        item = buffers[static_cast<size_t> (read.startIndex1)];
        return true;
    }

    int getNumReady() const noexcept { return fifo.getNumReady(); }

private:
    std::array<T, numSlots> buffers;
    juce::AbstractFifo fifo { numSlots };
};
