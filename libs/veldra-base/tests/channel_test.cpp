/*
 * A thread sends 1000 numbers and closes the channel while the test receives until it runs dry,
 * checking the order, the count and that a later send is refused.
 */
#include <thread>

#include <gtest/gtest.h>

#include "veldra-base/channel.hpp"

namespace veldra {
namespace {

TEST(Channel, DeliversInOrderWhatWasSentBeforeClosing) {
    constexpr int count = 1000;
    Channel<int> channel;
    const std::jthread sender([&] {
        for (int i = 0; i < count; ++i)
            channel.send(i);
        channel.close();
    });
    int received = 0;
    while (const auto value = channel.receive())
        ASSERT_EQ(*value, received++);
    EXPECT_EQ(received, count);
    EXPECT_FALSE(channel.send(0));
}

} // namespace
} // namespace veldra
