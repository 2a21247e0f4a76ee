// Harness commands over the field.
#include "app/Commands.h"
#include "data/DataManager.h"
#include "farm/AnimalManager.h"
#include "farm/FarmManager.h"
#include "farm/FishPondManager.h"
#include "farm/ForestManager.h"
#include "farm/GrainFarmManager.h"
#include "farm/HiddenObjectManager.h"
#include "farm/MineManager.h"

namespace app {

using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

void AddFarmCommands(engine::harness::CommandTable& t) {
    t.Add("endofday",
          "endofday [2]: the field's nightly pass on the records (2: the two-night pass after fainting), then "
          "the grain field's night (one either way), the barn's (animals day) and the fish pond's (one or two), "
          "the new ore, diamond and forest products; answers the number of crops lost to the season",
          [](Context& c) {
              if (c.words.size() > 1 || (c.words.size() == 1 && c.words[0] != "1" && c.words[0] != "2"))
                  return Result::Fail("usage: endofday [2]");
              if (!Brindle::DataManager::farm) return Result::Fail("the registry has not started");
              if (!c.words.empty() && c.words[0] == "2") Brindle::FarmManager::EndOfTwoDay();
              else Brindle::FarmManager::EndOfday();
              // Grain ripens after one watered night, a faint's two days included.
              Brindle::GrainFarmManager::EndOfday();
              // The barn's and the pond's steps follow the fields, as at the day end.
              const int days = !c.words.empty() && c.words[0] == "2" ? 2 : 1;
              Brindle::AnimalManager::AddGrowthPointByEndDay(days);
              Brindle::FishPondManager::CheckGrowthEndDay(days);
              // The night's new ore, diamond and forest products.
              Brindle::MineManager::GenerateNewMine();
              Brindle::HiddenObjectManager::GenerateNewHiddenObject();
              Brindle::ForestManager::SetNewForestProduct();
              Brindle::ForestManager::SetNewForest2Product();
              return Result::Value(Json(Brindle::FarmManager::countPlantDieWrongSeason));
          });
}

}  // namespace app
