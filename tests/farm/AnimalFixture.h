#pragma once
// The registry over the packaged defaults with a barn of four chicken and four
// cow slots, the first of each kind empty and the others locked, as a new game
// makes it. The packaged thresholds: chickens 10/20/35/50, cows 15/30/50/70,
// "max" 999999; feed "Grain" 3, "PremiumGrain" 6, "Play" 2.
#include <random>

#include "data/DataManager.h"
#include "engine/core/Random.h"
#include "farm/AnimalManager.h"
#include "tests/support/EngineFixture.h"

namespace farm_testing {

class BarnTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(Brindle::DataManager::Boot(), nullptr);
        auto& barn = *Brindle::DataManager::animalDataProfile;
        barn.chickens.assign(4, Brindle::AnimalManager::EmptySlot("ChickenMedicine"));
        barn.cows.assign(4, Brindle::AnimalManager::EmptySlot("CowMedicine"));
        for (int i = 1; i < 4; ++i) barn.chickens[i].level = barn.cows[i].level = "-1";
        barn.chickenStable = barn.cowStable = 0;
    }
    Brindle::AnimalDataProfile& barn() { return *Brindle::DataManager::animalDataProfile; }
    Brindle::Animal& chicken(int i) { return barn().chickens.at(static_cast<size_t>(i)); }
    Brindle::Animal& cow(int i) { return barn().cows.at(static_cast<size_t>(i)); }
    // An animal of that level in the slot, healthy, unfed, not played with.
    Brindle::Animal& place(std::vector<Brindle::Animal>& slots, int i, const std::string& level, int point = 0,
                           int next = 0) {
        auto& a = slots.at(static_cast<size_t>(i));
        a.level = level;
        a.point = point;
        a.nextLevel = next;
        return a;
    }
    // The next draw of Random::Range(0, 100), without taking it.
    static int peekDraw() {
        std::mt19937_64 saved = engine::Random::generator();
        const int r = engine::Random::Range(0, 100);
        engine::Random::generator() = saved;
        return r;
    }
};

}  // namespace farm_testing
