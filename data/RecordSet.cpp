#include "data/RecordSet.h"

#include "data/RecordList.h"
#include "data/records/PlayerProfile.h"
#include "data/records/FarmWorldProfiles.h"
#include "data/records/GoodsProfiles.h"
#include "data/records/ItemConfigs.h"
#include "data/records/WorldConfigs.h"
#include "data/records/ServiceConfigs.h"

namespace Brindle {

namespace {
template <class T>
RecordClass entry() {
    // Text from outside is read into every record: none of its lists may grow without bound.
    static_assert(engine::UnlimitedList<T>() == nullptr,
                  "a list of this record, or of a row it holds, has no row limit (LIMITS with engine::Rows)");
    return RecordClass{T::kClassName, [] { return std::unique_ptr<PantrelObject>(std::make_unique<T>()); }};
}
}  // namespace

#define BRINDLE_ENTRY(Type, ...) entry<Type>(),
const std::vector<RecordClass>& ProfileClasses() {
    static const std::vector<RecordClass> classes = {BRINDLE_PROFILE_RECORDS(BRINDLE_ENTRY)};
    return classes;
}

const std::vector<RecordClass>& ConfigClasses() {
    static const std::vector<RecordClass> classes = {BRINDLE_SERVICE_RECORDS(BRINDLE_ENTRY)
                                                         BRINDLE_CONFIG_RECORDS(BRINDLE_ENTRY)};
    return classes;
}
#undef BRINDLE_ENTRY

}  // namespace Brindle
