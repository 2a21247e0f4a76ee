#pragma once
// How much a stored record may hold. Text from the device, the cloud copy or
// another player is read against these limits (LIMITS in each record and
// row): a list longer than its limit makes the whole text unreadable, so a
// corrupt save can never grow into millions of rows. Each limit leaves wide
// room over what the game itself can make; a limit the game could reach
// would refuse its own save.
#include <cstddef>

namespace Brindle {

// A design table's list, and a saved list made from one (the tool shop's
// stock, quests, villagers, skills, collections, hidden spots, rooms, letters
// from the dated, event and gift tables): the packaged tables hold at most
// 133 rows.
inline constexpr size_t kTableRows = 10000;
// A list inside one row of a design table (a villager's likes, a plant's
// stages, an order's requests): the packaged rows hold at most 6.
inline constexpr size_t kRowParts = 1000;
// A list the game fills a few at a time with no rule of its own on its size
// (tools, seeds, consumables, the seasoning cupboard, boosters, orders on
// offer, firewood spots met, grain plots, achievements): the game makes at
// most a few dozen.
inline constexpr size_t kOpenRows = 1000;
// The places of one barn (AnimalConfig.maxChickenStable / maxCowStable), and
// so the rows of its list.
inline constexpr int kBarnPlaces = 1000;
// The fish pond's places: the pond panel sells them up to 100.
inline constexpr int kPondPlaces = 1000;

}  // namespace Brindle
