#pragma once

#include "standin/writers/memory_storage.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-data/game_data.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace veldra::data {

/// Game data over just the tables and columns that a test spells out.
class TableFixture : public testing::Test {
protected:
    /// Sets a table. Rows end at ";" and hold the record id and then a value for each column. The first row fixes the
    /// types: "1" is an integer, "1.0" a float, "1,2" an array and anything else a text.
    void table(const std::string& name, std::string_view columns = "Unused", std::string_view rows = "");

    /// A fresh handle on the tables as they are now.
    [[nodiscard]] GameData open() const;

    TempFolder definitions;
    std::map<std::string, standin::MemoryFile> files;
};

/// The text of a result's error, or "no error".
template <typename T>
std::string error_of(const DataResult<T>& result) {
    return result ? "no error" : result.error().text();
}

} // namespace veldra::data
