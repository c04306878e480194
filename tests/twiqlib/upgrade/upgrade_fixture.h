// Test fixture for settings-file conversions: settings files of the oldest and of the current
// layout, filled with distinct records, in a fresh folder, and their contents read back as
// record images.
#ifndef TESTS_TWIQLIB_UPGRADE_UPGRADE_FIXTURE_H_
#define TESTS_TWIQLIB_UPGRADE_UPGRADE_FIXTURE_H_

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "tests/twiqlib/store/store_fixture.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

namespace twiq::testing {

using Image = std::vector<std::byte>;

// Record `i` of the current layout: every field distinct from its neighbours' and from the
// other records', the carried later fields included.
inline WinRecord CurrentRecord(int i) {
  WinRecord r = MakeRecord("Main", i % 2 ? "FLAT" : "Wide", "?CONTROL" + std::to_string(i), i);
  r.uid = static_cast<uint32_t>(i);
  r.control_text = "Text of control " + std::to_string(i);
  r.x = 10 * i;
  r.font_size = i + 7;
  r.angle = -i;
  r.tab_location = i;
  r.use_blob = 2 * i;
  return r;
}

// Record `i` of the oldest layout: the first 3021 bytes of CurrentRecord(i).
inline Win001Record OldRecord(int i) {
  const WinRecord current = CurrentRecord(i);
  Win001Record r;
  std::memcpy(static_cast<void*>(&r), &current, sizeof r);
  return r;
}

inline Image Bytes(const void* data, size_t size) {
  const auto* p = static_cast<const std::byte*>(data);
  return Image(p, p + size);
}

inline bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

class UpgradeTest : public StoreFileTest {
 protected:
  // A file of `layout` at `path` holding `records` images, protected by `password`.
  static void Write(const std::shared_ptr<const rt::keyfile::FileDeclaration>& layout,
                    const std::string& path, const std::string& password,
                    const std::vector<Image>& records) {
    namespace kf = rt::keyfile;
    kf::File file(layout);
    Image buffer(layout->record_length);
    ASSERT_EQ(file.Bind(buffer), 0);
    file.SetProperty(kf::kPropFileName, path);
    file.SetProperty(kf::kPropFilePassword, password);
    ASSERT_EQ(file.Create(), 0) << kf::DriverError();
    ASSERT_EQ(file.Open(kf::kModeShared), 0) << kf::DriverError();
    for (const Image& r : records) {
      buffer = r;
      ASSERT_EQ(file.Add(), 0) << kf::ErrorText();
    }
  }

  static std::vector<Image> OldImages(int count) {
    std::vector<Image> out;
    for (int i = 1; i <= count; ++i) {
      Win001Record r = OldRecord(i);
      out.push_back(Bytes(&r, sizeof r));
    }
    return out;
  }
  static std::vector<Image> CurrentImages(int count) {
    std::vector<Image> out;
    for (int i = 1; i <= count; ++i) {
      WinRecord r = CurrentRecord(i);
      out.push_back(Bytes(&r, sizeof r));
    }
    return out;
  }
  // What the conversion of OldImages(count) must give: each old image followed by 48 spaces.
  static std::vector<Image> ConvertedImages(int count) {
    std::vector<Image> out = OldImages(count);
    for (Image& r : out) r.resize(kWinRecordSize, std::byte{' '});
    return out;
  }

  // Every record of the file at `path` opened as `layout` with `password`, in UID order; the
  // open's error code in *rc (the list is empty unless it is 0).
  static std::vector<Image> Read(const std::shared_ptr<const rt::keyfile::FileDeclaration>& layout,
                                 const std::string& path, const std::string& password, int* rc) {
    namespace kf = rt::keyfile;
    std::vector<Image> out;
    kf::File file(layout);
    Image buffer(layout->record_length);
    file.Bind(buffer);
    file.SetProperty(kf::kPropFileName, path);
    file.SetProperty(kf::kPropFilePassword, password);
    *rc = file.Open(kf::kModeShared);
    if (*rc != 0) return out;
    file.Set(kKeyUid);
    while (file.Next() == 0) out.push_back(buffer);
    return out;
  }

  // The files of the folder, by name.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      out.push_back(entry.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace twiq::testing

#endif  // TESTS_TWIQLIB_UPGRADE_UPGRADE_FIXTURE_H_
