#include "data/RecordSet.h"

#include <cstring>
#include <type_traits>

#include "engine/io/JsonText.h"

#include "data/RecordList.h"
#include "data/records/PlayerProfile.h"
#include "data/records/FarmWorldProfiles.h"
#include "data/records/GoodsProfiles.h"
#include "data/records/ItemConfigs.h"
#include "data/records/WorldConfigs.h"
#include "data/records/ServiceConfigs.h"

namespace Brindle {

namespace {
// Field by field, as the JSON form would write them: a float is the same only
// bit for bit (0 and -0 are written apart; a NaN is written as the last saved
// value, so it matches itself).
template <class T>
bool same(const T& a, const T& b) {
    using U = std::remove_cv_t<T>;
    if constexpr (engine::JsonForm<U>::enabled) {
        return engine::DumpJson(engine::to_json_value(a)) == engine::DumpJson(engine::to_json_value(b));
    } else if constexpr (std::is_floating_point_v<U> || engine::detail::is_glm_vec<U>::value ||
                         std::is_same_v<U, glm::quat>) {
        return std::memcmp(&a, &b, sizeof(U)) == 0;
    } else if constexpr (engine::detail::is_vector<U>::value) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    } else if constexpr (engine::is_reflected_v<U>) {
        // The field lists visit one object; the other's field sits at the same
        // offset, both being of the one class.
        bool equal = true;
        const char* base = reinterpret_cast<const char*>(&a);
        const char* other = reinterpret_cast<const char*>(&b);
        engine::visit_fields(a, [&](const char*, const auto& field) {
            if (!equal) return;
            using F = std::remove_cvref_t<decltype(field)>;
            const auto* mirror = reinterpret_cast<const F*>(other + (reinterpret_cast<const char*>(&field) - base));
            equal = same(field, *mirror);
        });
        return equal;
    } else {
        return a == b;
    }
}

template <class T>
RecordClass entry() {
    // Text from outside is read into every record: none of its lists may grow without bound.
    static_assert(engine::UnlimitedList<T>() == nullptr,
                  "a list of this record, or of a row it holds, has no row limit (LIMITS with engine::Rows)");
    return RecordClass{T::kClassName, [] { return std::unique_ptr<PantrelObject>(std::make_unique<T>()); },
                       [](const PantrelObject& a, const PantrelObject& b) {
                           return same(static_cast<const T&>(a), static_cast<const T&>(b));
                       }};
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
