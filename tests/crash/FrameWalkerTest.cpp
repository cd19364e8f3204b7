/*
 * Runs FrameWalker::Walk over a fake stack held in a vector, so no real stack is read. Record lays
 * out frame records inside it, and the Walk helper passes its bounds and returns just the entries
 * that were written. The expected lists start with 0x1000, the pc the helper passes in, followed
 * by the return addresses in chain order.
 */
#include "platform/FrameWalker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// A fake stack of words; frame records are [saved fp, return address] pairs
// chained by the index of the next record.
class FakeStack {
public:
    // The vector must keep its size, since records store the addresses of its words.
    FakeStack() : mWords(64, 0) {}
    uintptr_t Address(size_t index) const { return reinterpret_cast<uintptr_t>(&mWords[index]); }
    void Record(size_t index, uintptr_t savedFp, uintptr_t returnAddress) {
        mWords[index] = savedFp;
        mWords[index + 1] = returnAddress;
    }
    uintptr_t Low() const { return Address(0); }
    // One past the last word, so the upper bound is exclusive.
    uintptr_t High() const { return Address(0) + mWords.size() * sizeof(uintptr_t); }

private:
    std::vector<uintptr_t> mWords;
};

std::vector<uintptr_t> Walk(const FakeStack& stack, uintptr_t fp, size_t max = 64) {
    std::vector<uintptr_t> out(max);
    // Walk returns how many entries it wrote; the unused rest is cut off.
    out.resize(FrameWalker::Walk(0x1000, fp, stack.Low(), stack.High(), out.data(), max));
    return out;
}
}  // namespace

TEST(FrameWalkerTest, FollowsTheChainOfSavedFramePointers) {
    FakeStack stack;
    stack.Record(4, stack.Address(10), 0x2000);
    stack.Record(10, stack.Address(20), 0x3000);
    // A saved frame pointer of 0 ends the chain, but this record's return address still counts.
    stack.Record(20, 0, 0x4000);
    EXPECT_EQ(Walk(stack, stack.Address(4)), (std::vector<uintptr_t>{0x1000, 0x2000, 0x3000, 0x4000}));
}

TEST(FrameWalkerTest, StopsAtABadFramePointer) {
    FakeStack stack;
    // Each case chains two good frames and then a bad one.
    auto chain = [&](uintptr_t bad) {
        stack.Record(4, stack.Address(10), 0x2000);
        stack.Record(10, bad, 0x3000);
    };
    // A record needs two words, so one that starts a single word below the top does not fit. A
    // frame pointer that is equal or lower would let the walk go round in circles.
    const struct {
        const char* name;
        uintptr_t bad;
    } cases[] = {
        {"misaligned", stack.Address(20) + 1},
        {"not above the previous one", stack.Address(4)},
        {"the same as the previous one", stack.Address(10)},
        {"below the stack", stack.Low() - 64},
        {"record crossing the top", stack.High() - sizeof(uintptr_t)},
        {"far away", 0x10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chain(c.bad);
        // 0x3000 stays in the list because it was read from the good record that holds the bad
        // pointer.
        EXPECT_EQ(Walk(stack, stack.Address(4)), (std::vector<uintptr_t>{0x1000, 0x2000, 0x3000}));
    }
}

TEST(FrameWalkerTest, AFaultWithoutAUsableFrameGivesOnlyThePc) {
    FakeStack stack;
    EXPECT_EQ(Walk(stack, 0), (std::vector<uintptr_t>{0x1000}));
    std::vector<uintptr_t> out(4);
    // The frame pointer is good, but the stack range is empty, so no record can lie within it.
    EXPECT_EQ(FrameWalker::Walk(0x1000, stack.Address(4), 0, 0, out.data(), out.size()), 1u);
}

TEST(FrameWalkerTest, StopsAfterTheGivenNumberOfEntries) {
    FakeStack stack;
    // Builds 31 linked records, at indexes 0 to 60, so the limit ends the walk and not the chain.
    for (size_t i = 0; i + 3 < 64; i += 2) stack.Record(i, stack.Address(i + 2), 0x5000 + i);
    // The pc counts towards the limit: five entries are the pc and four return addresses.
    EXPECT_EQ(Walk(stack, stack.Address(0), 5).size(), 5u);
    EXPECT_EQ(Walk(stack, stack.Address(0), 1), (std::vector<uintptr_t>{0x1000}));
}
