// twiqfile reset: removes a variant's records, so its windows open as designed again.
#include <cstdint>
#include <vector>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "runtime/keyfile/record.h"
#include "runtime/keyfile/text.h"
#include "tools/twiqfile/commands.h"
#include "tools/twiqfile/record_table.h"
#include "tools/twiqfile/settings_access.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

namespace twiqfile {

namespace kf = rt::keyfile;

namespace {

// How long Begin waits for another program's lock before the reset gives up.
constexpr int kTransactionWaitSeconds = 10;

std::string Variant(const ResetRequest& request) {
  return "procedure \"" + request.procedure + "\", marker \"" + request.marker + "\"";
}

// Finds the record with `uid` and deletes it.
int DeleteByUid(OpenedFile& f, int64_t uid) {
  const kf::FileDeclaration& d = f.file->declaration();
  kf::ClearRecord(d, f.record);
  kf::WriteNumber(f.record, d.fields[static_cast<size_t>(d.FindField("UID"))], uid);
  const int rc = f.file->Get(twiq::kKeyUid);
  return rc == kf::kOk ? f.file->Delete() : rc;
}

}  // namespace

int Reset(const CommonOptions& options, const ResetRequest& request, std::ostream& out,
          std::ostream& err) {
  // A blank marker is refused before the file is opened.
  if (kf::ClipText(request.marker).empty()) {
    err << "twiqfile: reset needs a marker that is not blank\n";
    return kExitUsage;
  }
  // Compared with CompareKeyText, the key comparison, not byte equality.
  if (kf::CompareKeyText(request.marker, twiq::kOriginalMarker) == 0 && !request.originals) {
    err << "twiqfile: " << twiq::kOriginalMarker
        << " holds the windows' design-time state; add --originals to remove it\n";
    return kExitUsage;
  }
  OpenedFile f;
  std::string message;
  // A dry run opens for shared reading and takes no transaction.
  const int mode = request.dry_run ? kModeReadShared : kf::kModeShared;
  if (!OpenSettings(options.file, options.password, mode, true, f, message)) {
    err << "twiqfile: " << message << "\n";
    return kExitCannotOpen;
  }
  // Listing and removing in one transaction: a host adding a record of the variant meanwhile
  // waits, and its record is either removed too or added after the reset.
  if (!request.dry_run && f.file->Begin(kTransactionWaitSeconds) != kf::kOk) {
    err << "twiqfile: " << options.file << ": locked by another program\n";
    return kExitCannotOpen;
  }
  std::vector<ListedRecord> rows;
  std::vector<int64_t> uids;
  // UIDs are collected during the walk, and deleting happens only after ForEachRecordOf returns.
  int rc = ForEachRecordOf(f, request.procedure, request.marker, [&] {
    rows.push_back(ListedFrom(f));
    uids.push_back(f.Number("UID"));
  });
  std::string failure;
  if (rc != kf::kOk) {
    failure = "reading failed: " + kf::ErrorText() + " (" + std::to_string(rc) + ")";
  } else if (uids.empty()) {
    failure = "no records of " + Variant(request);
  }
  if (failure.empty() && request.dry_run) {
    WriteRecordTable(rows, out);
    out << options.file << ": would remove " << uids.size()
        << (uids.size() == 1 ? " record" : " records") << " of " << Variant(request)
        << " (dry run: nothing changed)\n";
    return kExitOk;
  }
  // Stops at the first failed delete; the rollback below then undoes the deletes already done,
  // which is why the message says nothing was removed.
  for (size_t i = 0; failure.empty() && i < uids.size(); ++i) {
    if ((rc = DeleteByUid(f, uids[i])) != kf::kOk) {
      failure = "removing UID " + std::to_string(uids[i]) + ": " + kf::ErrorText() + " (" +
                std::to_string(rc) + ")";
    }
  }
  if (failure.empty() && (rc = f.file->Commit()) != kf::kOk) {
    failure = "commit: " + kf::ErrorText() + " (" + std::to_string(rc) + ")";
  }
  if (!failure.empty()) {
    // A dry run has no transaction to roll back.
    if (!request.dry_run) f.file->Rollback();
    err << "twiqfile: " << options.file << ": " << failure
        << (request.dry_run ? "" : "; nothing removed") << "\n";
    return kExitFailed;
  }
  out << options.file << ": removed " << uids.size() << (uids.size() == 1 ? " record" : " records")
      << " of " << Variant(request) << "\n";
  return kExitOk;
}

}  // namespace twiqfile
