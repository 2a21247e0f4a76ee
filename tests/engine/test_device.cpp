// The device clock: the system's, or a set moment until it is released or the world resets.
#include <chrono>

#include "engine/core/World.h"
#include "engine/device/DeviceClock.h"
#include "tests/support/EngineFixture.h"

class DeviceTest : public testing_support::EngineTest {};

TEST_F(DeviceTest, TheClockStandsStillWhereItIsSet) {
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(static_cast<double>(engine::DeviceClock::Now()), static_cast<double>(now), 2.0);
    engine::DeviceClock::Set(5000000000);
    seconds(2.0f);
    EXPECT_EQ(engine::DeviceClock::Now(), 5000000000);
    engine::World::Get().Reset();
    EXPECT_FALSE(engine::DeviceClock::IsSet()) << "a world reset puts the system clock back";
}
