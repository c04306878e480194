// libFuzzer target: arbitrary bytes opened as a settings file. The driver either refuses the
// file with an error or reads every record in every key; a damaged record is reported and
// stepped past. Nothing crashes, hangs or reads out of bounds.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "runtime/keyfile/record.h"

namespace {

namespace kf = rt::keyfile;

// The seed corpus's layout: UID ULONG, PROC/MARKER/LABEL STRING(20), FEQ LONG, TEXT
// STRING(40); keys UID (unique) and PROC+MARKER+LABEL.
std::shared_ptr<kf::FileDeclaration> Declaration(std::shared_ptr<kf::TextVariable> name) {
  auto d = std::make_shared<kf::FileDeclaration>();
  d->prefix = "REC";
  d->record_length = 108;
  d->fields = {
      {"UID", 0, kf::FieldType::kULong, 4},       {"PROC", 4, kf::FieldType::kString, 20},
      {"MARKER", 24, kf::FieldType::kString, 20}, {"LABEL", 44, kf::FieldType::kString, 20},
      {"FEQ", 64, kf::FieldType::kLong, 4},       {"TEXT", 68, kf::FieldType::kString, 40}};
  d->keys = {{"KEYUID", {"UID"}, true}, {"KEYLABEL", {"PROC", "MARKER", "LABEL"}, false}};
  d->blob = "IMAGEBLOB";
  d->file_name = std::move(name);
  d->password = std::make_shared<kf::TextVariable>();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/twiq-fuzz-" + std::to_string(getpid()) + ".twiq";
  for (const char* side : {"", "-wal", "-shm", "-journal", ".lock"}) {
    std::remove((path + side).c_str());
  }
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  auto name = std::make_shared<kf::TextVariable>();
  name->Set(path);
  kf::File file(Declaration(name));
  if (file.Open(kf::kModeShared) != kf::kOk) return 0;
  for (int key : {0, 1}) {
    file.Set(key);
    int budget = 10000;  // a damaged file may hold many records; each step moves on
    for (int rc = file.Next(); (rc == kf::kOk || rc == kf::kRecordDamaged) && --budget > 0;
         rc = file.Next()) {
    }
  }
  file.Set(1);
  if (file.Previous() == kf::kOk) {
    file.Get(1);
    file.Put();
  }
  file.Close();
  return 0;
}
