// twiqfile list: the records as a table for people.
#include <set>
#include <utility>
#include <vector>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/text.h"
#include "tools/twiqfile/commands.h"
#include "tools/twiqfile/record_table.h"
#include "tools/twiqfile/settings_access.h"

namespace twiqfile {

namespace kf = rt::keyfile;

// Reads the file in shared mode and collects one row for each record ForEachRecordOf visits (only
// those of `procedure` when not empty). It prints the table, then a summary line.
int List(const CommonOptions& options, const std::string& procedure, std::ostream& out,
         std::ostream& err) {
  OpenedFile f;
  std::string message;
  if (!OpenSettings(options.file, options.password, kModeReadShared, true, f, message)) {
    err << "twiqfile: " << message << "\n";
    return kExitCannotOpen;
  }
  std::vector<ListedRecord> rows;
  std::set<std::pair<std::string, std::string>> variants;
  const int rc = ForEachRecordOf(f, procedure, "", [&] {
    rows.push_back(ListedFrom(f));
    // Variants are counted by their upper-cased procedure and marker, so "Main"/"a" and "MAIN"/"A"
    // count as one variant.
    variants.insert({kf::UpperText(rows.back().procedure), kf::UpperText(rows.back().marker)});
  });
  if (rc != kf::kOk) {
    err << "twiqfile: " << options.file << ": reading failed: " << kf::ErrorText() << " (" << rc
        << ")\n";
    return kExitCannotOpen;
  }
  // An empty result prints no heading, only "0 records in 0 variants".
  if (!rows.empty()) WriteRecordTable(rows, out);
  out << rows.size() << (rows.size() == 1 ? " record" : " records") << " in " << variants.size()
      << (variants.size() == 1 ? " variant" : " variants")
      << (procedure.empty() ? std::string() : " of procedure \"" + procedure + "\"") << "\n";
  return kExitOk;
}

}  // namespace twiqfile
