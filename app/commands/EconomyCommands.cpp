// Harness commands over the wallet.
#include <charconv>
#include <limits>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "shell/MoneyManager.h"
#include "engine/io/PlayerPrefs.h"

namespace app {

using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

// Registers the wallet command, which can change one balance and then reports both balances and
// the ad-free flag. The words are checked in full before the wallet is touched, so a usage error
// leaves the balances as they were. Changes go through MoneyManager, and the reply reads the
// balances back from it after the change.
void AddEconomyCommands(engine::harness::CommandTable& t) {
    t.Add("wallet",
          "wallet [money N [bonus] | diamond N]: the balances {\"money\": M, \"diamond\": D, \"removeAd\": whether the ad-free product was bought}; with an amount, "
          "first adds it through the wallet (a negative amount takes it off; bonus lets the coin booster count)",
          [](Context& c) {
              if (!Brindle::DataManager::Slot()) return Result::Fail("the registry has no player");
              if (!c.words.empty()) {
                  const std::string& what = c.words[0];
                  int amount = 0;
                  const std::string n = c.words.size() > 1 ? c.words[1] : "";
                  // Parsing stops at the first character that does not fit, so the check below
                  // compares end with the end of the text: "12x" yields 12 but is refused, and so
                  // is "+5", since from_chars takes no plus sign.
                  auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), amount);
                  const bool bonus = c.words.size() == 3 && c.words[2] == "bonus";
                  // The lowest int has no positive counterpart to take off.
                  const bool ok = !n.empty() && ec == std::errc() && end == n.data() + n.size() &&
                                  amount != std::numeric_limits<int>::min() &&
                                  (c.words.size() == 2 || (bonus && what == "money"));
                  if (!ok || (what != "money" && what != "diamond"))
                      return Result::Fail("usage: wallet [money N [bonus] | diamond N]");
                  if (what == "money") {
                      // The sign picks the call and the wallet gets a positive number either way:
                      // -30 becomes RemoveMoney(30), and 0 counts as adding.
                      if (amount >= 0) Brindle::MoneyManager::AddMoney(amount, bonus);
                      else Brindle::MoneyManager::RemoveMoney(-amount);
                  } else if (amount >= 0) {
                      Brindle::MoneyManager::AddDiamond(amount);
                  } else if (!Brindle::MoneyManager::RemoveDiamond(-amount)) {
                      // RemoveDiamond answering false ends the command here, so no balances are
                      // reported for a removal that was turned down.
                      return Result::Fail("wallet: fewer than " + std::to_string(-amount) + " diamonds");
                  }
              }
              return Result::Value(Json{{"money", Brindle::MoneyManager::Money()},
                                        {"diamond", Brindle::MoneyManager::Diamond()},
                                        {"removeAd", engine::PlayerPrefs::HasKey("RemoveAd")}});
          });
}

}  // namespace app
