#pragma once
// The registry over the packaged defaults with a fresh 70-plot field, all
// untilled and empty; blocks 2 to 4 locked; no disaster due.
#include "data/DataManager.h"
#include "tests/support/EngineFixture.h"

namespace farm_testing {

class FieldTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(Brindle::DataManager::Boot(), nullptr);
        auto& tiles = Brindle::DataManager::farm->tiles;
        tiles.clear();
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 10; ++y) tiles.emplace_back(x, y, "None", "None", "None", "None", 0, "None", 0, 0);
        slot().NoneDisaster = 0;
        slot().Season = 0;
        slot().Weather = "None";
    }
    Brindle::ProfileSlot& slot() { return *Brindle::DataManager::Slot(); }
    Brindle::FarmTile& tile(int index) { return Brindle::DataManager::farm->tiles.at(index); }
    void sow(int index, const std::string& crop) {
        auto& t = tile(index);
        t.status = "Dug";
        t.type = "Seed";
        t.obj = crop;
        t.objectName = crop + "Seed";
    }
};

}  // namespace farm_testing
