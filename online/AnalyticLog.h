#pragma once
// What the analytics agents sent in this run, in order: the agent's name, the
// event's name and its parameters (null for none). The cloud project's
// analytics has no client here, so this log is where its events end; the
// other agents record what they handed on. The last kKept are kept.
#include <string>
#include <vector>

#include "engine/io/JsonFields.h"

namespace Brindle {

class AnalyticLog {
public:
    struct Sent {
        std::string agent;
        std::string name;
        engine::Json params;
    };
    static constexpr size_t kKept = 1000;
    static void Add(const std::string& agent, const std::string& name, const engine::Json& params);
    static const std::vector<Sent>& All();
};

}  // namespace Brindle
