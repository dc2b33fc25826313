#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pc/program_end.h"

namespace printer_test {

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The exit status an action ends the run with, or -1.
template <typename Action>
int EndStatusOf(Action action) {
  try {
    action();
  } catch (const pc::ProgramEnd& end) {
    return end.status();
  }
  return -1;
}

// A test with a folder of its own, removed afterwards.
struct FolderTest : ::testing::Test {
  FolderTest() {
    directory = std::filesystem::temp_directory_path() /
                ("kelvoran_printer_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
  }
  ~FolderTest() override { std::filesystem::remove_all(directory); }

  std::filesystem::path directory;
};

}  // namespace printer_test
