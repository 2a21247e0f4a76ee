#pragma once
// Loads records from the packaged resources of the running test's engine.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/RecordSet.h"
#include "engine/io/Resources.h"

namespace testing_support {

// A record of class T filled from "<folder>/<class name>"; fails the test when
// the resource is missing.
template <class T>
T LoadRecord(const std::string& folder = "Pantrel") {
    T record;
    auto text = engine::Resources::LoadText(folder + "/" + T::kClassName);
    EXPECT_TRUE(text.has_value()) << "no resource " << folder << "/" << T::kClassName;
    if (text) record.Init(*text);
    return record;
}

}  // namespace testing_support
