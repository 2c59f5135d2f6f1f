// Shared by the disc unit's tests: a clean source, cache and disc file for every test, a
// temporary folder, and small image files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/settings.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/disc_builder.h"
#include "driver/all_units.h"
#include "platform/drives.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace disc_testing {

class SourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_units();
    init_sector_cache();
  }
  void TearDown() override {
    unsetenv("KOT_DRIVES");
    reset_all_units();
  }

  // Writes bytes to a file of the temporary folder and returns its path.
  std::string write(const std::string& name, const disc_builder::Bytes& bytes) {
    std::string path = dir_.path() + "/" + name;
    EXPECT_EQ(disc_builder::write_file(path, bytes), 0);
    return path;
  }

  // An image whose sector i is filled with the byte (i + salt) mod 251, so that every sector is
  // recognisable.
  std::string write_counting_image(const std::string& name, uint32_t sectors, uint8_t salt = 0) {
    disc_builder::Bytes image(static_cast<size_t>(sectors) * disc_builder::kSector);
    for (size_t i = 0; i < image.size(); ++i) {
      image[i] = static_cast<uint8_t>((i / disc_builder::kSector + salt) % 251);
    }
    return write(name, image);
  }

  // Makes path the only CD-ROM drive, numbered hex.
  static void use_drive(const std::string& hex, const std::string& path) {
    setenv("KOT_DRIVES", (hex + "=" + path).c_str(), 1);
    reset_drives();
  }

  testing_support::TempDir dir_;
};

}  // namespace disc_testing
