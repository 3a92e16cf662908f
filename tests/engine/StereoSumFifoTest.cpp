#include "engine/StereoSumFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using Buffer = juce::AudioBuffer<float>;

constexpr int blockSize = 8;

/** A prepared feed and a helper to give it stereo blocks. */
struct Feed
{
    Feed() { fifo.prepare (blockSize); }

    /** Gives numSamples samples whose left channel counts up from `first` and whose right
        channel is `rightScale` times the left. */
    void give (int numSamples, float first = 1.0f, float rightScale = 1.0f)
    {
        Buffer block (2, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            block.setSample (0, i, first + static_cast<float> (i));
            block.setSample (1, i, rightScale * (first + static_cast<float> (i)));
        }

        fifo.update (block);
    }

    StereoSumFifo<Buffer> fifo;
};

TEST (StereoSumFifo, NothingWaitsBeforePreparingOrFeeding)
{
    StereoSumFifo<Buffer> fifo;
    EXPECT_EQ (fifo.getNumReady(), 0);
    Buffer destination (1, 3);
    destination.setSample (0, 0, 42.0f);
    EXPECT_FALSE (fifo.pull (destination));
    EXPECT_EQ (destination.getNumSamples(), 3);
    EXPECT_EQ (destination.getSample (0, 0), 42.0f);
}

TEST (StereoSumFifo, ABlockIsQueuedOnlyWhenTheNextSampleArrives)
{
    Feed feed;
    feed.give (blockSize);
    EXPECT_EQ (feed.fifo.getNumReady(), 0);
    feed.give (1, 100.0f);
    EXPECT_EQ (feed.fifo.getNumReady(), 1);
}

TEST (StereoSumFifo, BlocksHaveThePreparedSizeWhateverTheHostBlocks)
{
    Feed feed;

    for (int size : { 3, 0, 5, 1, 7, 9 })
        feed.give (size);

    // 25 samples: three complete blocks, the third completed by the 25th sample.
    EXPECT_EQ (feed.fifo.getNumReady(), 3);
    Buffer out;
    ASSERT_TRUE (feed.fifo.pull (out));
    EXPECT_EQ (out.getNumChannels(), 1);
    EXPECT_EQ (out.getNumSamples(), blockSize);
}

TEST (StereoSumFifo, SumsToMonoAtHalfTheSum)
{
    struct Case
    {
        const char* description;
        float rightScale;
        float expectedScale;
    };

    const Case cases[] = { { "left equals right", 1.0f, 1.0f }, { "left is minus right", -1.0f, 0.0f },
                           { "right silent", 0.0f, 0.5f } };

    for (const auto& c : cases)
    {
        Feed feed;
        feed.give (blockSize + 1, 1.0f, c.rightScale);
        Buffer out;
        ASSERT_TRUE (feed.fifo.pull (out)) << c.description;

        for (int i = 0; i < blockSize; ++i)
            EXPECT_FLOAT_EQ (out.getSample (0, i), c.expectedScale * (1.0f + static_cast<float> (i))) << c.description;
    }
}

TEST (StereoSumFifo, HoldsTwentyNineBlocksAndDropsNewOnes)
{
    Feed feed;

    for (int block = 0; block < 30; ++block)
        feed.give (blockSize, static_cast<float> (block * 100));

    feed.give (1); // completes the 30th block, which finds the ring full
    EXPECT_EQ (feed.fifo.getNumReady(), 29);

    // The oldest blocks survive, in order; the dropped one was the newest.
    Buffer out;

    for (int block = 0; block < 29; ++block)
    {
        ASSERT_TRUE (feed.fifo.pull (out));
        EXPECT_EQ (out.getSample (0, 0), static_cast<float> (block * 100)) << block;
    }

    EXPECT_FALSE (feed.fifo.pull (out));
}

TEST (StereoSumFifo, PreparingAgainKeepsWaitingBlocksAsSilenceOfTheNewSize)
{
    Feed feed;
    feed.give (2 * blockSize + 1);
    ASSERT_EQ (feed.fifo.getNumReady(), 2);

    feed.fifo.prepare (16);
    EXPECT_EQ (feed.fifo.getNumReady(), 2);
    Buffer out;
    ASSERT_TRUE (feed.fifo.pull (out));
    EXPECT_EQ (out.getNumSamples(), 16);
    EXPECT_EQ (out.getMagnitude (0, 0, 16), 0.0f);

    // The block being filled restarted too.
    feed.fifo.pull (out);
    feed.give (16);
    EXPECT_EQ (feed.fifo.getNumReady(), 0);
    feed.give (1);
    EXPECT_EQ (feed.fifo.getNumReady(), 1);
}

TEST (StereoSumFifo, ConsumerAndPrepareNeverSeeAHalfResizedSlot)
{
    // The consumer drains 29 waiting blocks while another thread keeps re-preparing with other
    // sizes (a host changing its block size): every block arrives whole, at one of the sizes.
    Feed feed;
    feed.give (29 * blockSize + 1);
    ASSERT_EQ (feed.fifo.getNumReady(), 29);
    std::atomic<bool> running { true };

    std::thread preparer ([&]
    {
        for (int round = 0; round < 300; ++round)
        {
            feed.fifo.prepare (round % 2 == 0 ? 8 : 32);
            std::this_thread::yield();
        }

        running = false;
    });

    Buffer out;
    int pulled = 0;

    while (running.load() || feed.fifo.getNumReady() > 0)
    {
        if (feed.fifo.pull (out))
        {
            ++pulled;
            ASSERT_TRUE (out.getNumSamples() == 8 || out.getNumSamples() == 32) << out.getNumSamples();
            ASSERT_EQ (out.getNumChannels(), 1);
        }
    }

    preparer.join();
    EXPECT_EQ (pulled, 29);
}
} // namespace
