/*
 * Implements twiqfile's dump, check, export and import commands on a settings file. Dump, Check
 * and Export open the file for reading through OpenSettings and walk it with the keyfile cursor
 * (Set, SetFileOrder or SetToValue, then Next), reading fields of the shared record buffer by
 * name. Import parses and validates the whole export document before it touches the file. It then
 * writes through the library's own per-thread file handle inside one transaction, replacing
 * records that match on procedure, marker and label and adding the rest with new UIDs, and rolls
 * back on the first failure. The exit statuses tell usage errors, unopened files, found problems
 * and failed commands apart.
 */
#include "tools/twiqfile/commands.h"

#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/record.h"
#include "runtime/keyfile/text.h"
#include "tools/twiqfile/json.h"
#include "tools/twiqfile/record_json.h"
#include "tools/twiqfile/settings_access.h"
#include "twiqlib/bindings/message_box.h"
#include "twiqlib/store/add_with_new_uid.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

namespace twiqfile {

namespace kf = rt::keyfile;

namespace {

// Every reading command here passes this to OpenSettings; Import opens with kModeShared instead.
constexpr int kModeRead = 0x40;  // read, nothing denied to others
// Export writes both values into the document's header, and Import accepts only documents that
// carry exactly these two values.
constexpr std::string_view kExportFormat = "twiqfile export";
constexpr int64_t kExportVersion = 1;

// Precondition: `name` is a field of `d`, because FindField's result is cast and used directly as
// an index; the callers pass fixed field names.
const kf::Field& FieldNamed(const kf::FileDeclaration& d, std::string_view name) {
  return d.fields[static_cast<size_t>(d.FindField(name))];
}

std::string Text(const OpenedFile& f, std::string_view name) {
  const kf::Field& field = FieldNamed(f.file->declaration(), name);
  return std::string(kf::ClipText(kf::ReadText(f.record, field)));
}

int64_t Number(const OpenedFile& f, std::string_view name) {
  return kf::ReadNumber(f.record, FieldNamed(f.file->declaration(), name));
}

// The key named on the command line: a short name or a key's own name; -1 for none.
int ResolveKey(const std::string& name) {
  // The four short names match in any letter case, so "uid" and "Uid" both work; any other name
  // goes to FindKey unchanged.
  const std::string upper = kf::UpperText(name);
  if (upper == "UID") return twiq::kKeyUid;
  if (upper == "LABEL") return twiq::kKeyProcedureMarkerLabel;
  if (upper == "FEQ") return twiq::kKeyProcedureMarkerFeq;
  if (upper == "ORDER") return twiq::kOrderKey;
  return twiq::WinDeclaration()->FindKey(name);
}

// <0, 0, >0 as the key orders records `a` and `b`.
int CompareByKey(const kf::FileDeclaration& d, const kf::Key& key, std::span<const std::byte> a,
                 std::span<const std::byte> b) {
  // Components are compared in the key's order, strings with CompareKeyText and numbers
  // numerically; the first difference decides, and equality on every component gives 0.
  for (const std::string& component : key.components) {
    const kf::Field& field = FieldNamed(d, component);
    int c;
    if (field.type == kf::FieldType::kString) {
      c = kf::CompareKeyText(kf::ReadText(a, field), kf::ReadText(b, field));
    } else {
      const int64_t x = kf::ReadNumber(a, field), y = kf::ReadNumber(b, field);
      c = x < y ? -1 : x > y ? 1 : 0;
    }
    if (c != 0) return c;
  }
  return 0;
}

// Why the last write failed, in the user's terms where the driver's error says it.
std::string WriteFailure() {
  // SQLite's extended result codes carry the primary code in their low 8 bits, hence the mask
  // below: a read-only variant still reads as 8.
  constexpr int kSqliteReadOnly = 8;  // SQLite's primary result codes
  constexpr int kSqliteFull = 13;
  const int sqlite = kf::DriverErrorCode() & 0xff;
  if (sqlite == kSqliteFull) return "the disk is full";
  // Access denied from the keyfile layer and a read-only database both count as an unwritable
  // file, with the driver's text appended.
  if (kf::ErrorCode() == kf::kAccessDenied || sqlite == kSqliteReadOnly) {
    return "the file cannot be written (" + kf::DriverError() + ")";
  }
  if (kf::ErrorCode() == kf::kDriverError || kf::ErrorCode() == kf::kRecordDamaged) {
    return kf::DriverError();
  }
  // Any other error falls back to the keyfile layer's text and number.
  return kf::ErrorText() + " (" + std::to_string(kf::ErrorCode()) + ")";
}

std::string ReadFailure(const std::string& name, int rc) {
  // A driver error while reading is reported as damage, with the driver's text; other codes show
  // the keyfile layer's explanation and number.
  if (rc == kf::kDriverError) {
    return name + ": damaged: " + kf::DriverError();
  }
  return name + ": reading failed: " + kf::ErrorText() + " (" + std::to_string(rc) + ")";
}

}  // namespace

int Dump(const CommonOptions& options, const std::string& key, std::ostream& out,
         std::ostream& err) {
  // An unknown key name is a usage error, caught before the file is opened.
  const int key_index = ResolveKey(key);
  if (key_index < 0) {
    err << "twiqfile: unknown key \"" << key << "\" (uid, label, feq or order)\n";
    return kExitUsage;
  }
  OpenedFile f;
  std::string message;
  if (!OpenSettings(options.file, options.password, kModeRead, true, f, message)) {
    err << "twiqfile: " << message << "\n";
    return kExitCannotOpen;
  }
  f.file->Set(key_index);
  int rc;
  while ((rc = f.file->Next()) == kf::kOk) {
    out << RecordToJson(f.file->declaration(), f.record) << "\n";
  }
  // Next ends a key with kRecordNotAvailable; any other code stops the dump after the lines
  // already printed, so partial output comes with kExitCannotOpen.
  if (rc != kf::kRecordNotAvailable) {
    err << "twiqfile: " << ReadFailure(options.file, rc) << "\n";
    return kExitCannotOpen;
  }
  return kExitOk;
}

int Check(const CommonOptions& options, std::ostream& out, std::ostream& err) {
  OpenedFile f;
  std::string message;
  if (!OpenSettings(options.file, options.password, kModeRead, true, f, message)) {
    err << "twiqfile: " << message << "\n";
    return kExitCannotOpen;
  }
  const kf::FileDeclaration& d = f.file->declaration();
  const std::string& name = options.file;
  std::vector<std::string> problems;
  // The older layout is only reported and is not counted as a problem, so on its own it still
  // gives kExitOk.
  if (f.older_layout) {
    out << name << ": records of the older 3021-byte layout; the library converts the file "
        << "when it next uses it\n";
  }

  // Every record in file order.
  std::map<int64_t, std::vector<int64_t>> by_uid;  // UID -> positions in file order
  // Keyed by upper-cased procedure, marker and label, so controls that differ only in letter case
  // fall together; each entry collects UIDs in file order.
  std::map<std::tuple<std::string, std::string, std::string>, std::vector<int64_t>> by_control;
  int64_t count = 0;
  // The file-order pass counts records without relying on any key, so that each key can then be
  // compared against that count.
  f.file->SetFileOrder();
  int rc;
  // A damaged record is reported and passed over; the records after it are still checked.
  while ((rc = f.file->Next()) == kf::kOk || rc == kf::kRecordDamaged) {
    if (rc == kf::kRecordDamaged) {
      problems.push_back(kf::DriverError());
      continue;
    }
    ++count;
    // `count` also serves as the record's 1-based position in file order.
    by_uid[Number(f, "UID")].push_back(count);
    by_control[{kf::UpperText(Text(f, "PROCEDURENAME")), kf::UpperText(Text(f, "UNIQUEMARKER")),
                kf::UpperText(Text(f, "CONTROLLABEL"))}]
        .push_back(Number(f, "UID"));
  }
  // The keys are checked only after a complete file-order pass; after a failed one, count would be
  // short and every key would seem to miss records.
  const bool complete = rc == kf::kRecordNotAvailable;
  if (!complete)
    problems.push_back(ReadFailure(name, rc) + " (after record " + std::to_string(count) +
                       " in file order)");

  // Each key lists every record once, in its order.
  for (size_t k = 0; complete && k < d.keys.size(); ++k) {
    const kf::Key& key = d.keys[k];
    std::vector<std::byte> previous;
    int64_t listed = 0;
    bool disorder = false;
    f.file->Set(static_cast<int>(k));
    while ((rc = f.file->Next()) == kf::kOk || rc == kf::kRecordDamaged) {
      if (rc == kf::kRecordDamaged) continue;  // reported above
      ++listed;
      if (!previous.empty()) {
        const int c = CompareByKey(d, key, previous, f.record);
        // Out of order means a record sorts before its predecessor or, for a unique key, equals
        // it: a unique key listing 5 and then 5 sets disorder.
        if (c > 0 || (c == 0 && key.unique)) disorder = true;
      }
      // A copy is needed because Next overwrites the record buffer.
      previous = f.record;
    }
    if (rc != kf::kRecordNotAvailable) {
      problems.push_back(ReadFailure(name, rc) + " (key " + key.name + ")");
      continue;
    }
    // A damaged record is skipped in both passes and counted in neither, so it does not cause a
    // mismatch on its own.
    if (listed != count) {
      problems.push_back("key " + key.name + " lists " + std::to_string(listed) +
                         " records; the file holds " + std::to_string(count));
    }
    if (disorder) problems.push_back("key " + key.name + " is out of order");
  }

  for (const auto& [uid, positions] : by_uid) {
    // UID 0 is reported once, with its number of records, even if only one record has it; any
    // other UID is reported only when it is shared.
    if (uid == 0) {
      problems.push_back(std::to_string(positions.size()) + " record(s) with UID 0");
    } else if (positions.size() > 1) {
      problems.push_back("UID " + std::to_string(uid) + " is used by " +
                         std::to_string(positions.size()) + " records");
    }
  }
  for (const auto& [control, uids] : by_control) {
    if (uids.size() < 2) continue;
    const auto& [procedure, marker, label] = control;
    // The first in the key's order (the first added) is the one every reader and writer uses.
    std::string list = std::to_string(uids[0]) + " in use; not ";
    // UIDs 12, 30 and 41 give "12 in use; not 30, 41".
    for (size_t i = 1; i < uids.size(); ++i) {
      list += (i > 1 ? ", " : "") + std::to_string(uids[i]);
    }
    // Records under the original marker are reported as duplicate originals, without showing the
    // marker.
    if (marker == twiq::kOriginalMarker) {
      problems.push_back("duplicate originals: procedure " + procedure + ", label " + label +
                         " (UID " + list + ")");
    } else {
      problems.push_back("duplicate records: procedure " + procedure + ", marker " + marker +
                         ", label " + label + " (UID " + list + ")");
    }
  }

  for (const std::string& p : problems) out << name << ": " << p << "\n";
  out << name << ": " << count << " records, " << problems.size()
      << (problems.size() == 1 ? " problem" : " problems") << "\n";
  // Any problem, including a damaged record or a read failure, gives kExitProblems.
  return problems.empty() ? kExitOk : kExitProblems;
}

int Export(const CommonOptions& options, const std::string& procedure, const std::string& marker,
           std::ostream& out, std::ostream& err) {
  OpenedFile f;
  std::string message;
  if (!OpenSettings(options.file, options.password, kModeRead, true, f, message)) {
    err << "twiqfile: " << message << "\n";
    return kExitCannotOpen;
  }
  const kf::FileDeclaration& d = f.file->declaration();
  // The cleared buffer, with only procedure and marker filled in, is the value SetToValue starts
  // the key from.
  kf::ClearRecord(d, f.record);
  kf::WriteText(f.record, FieldNamed(d, "PROCEDURENAME"), procedure);
  kf::WriteText(f.record, FieldNamed(d, "UNIQUEMARKER"), marker);
  f.file->SetToValue(twiq::kKeyProcedureMarkerLabel);
  std::string records;
  int64_t count = 0;
  int rc;
  while ((rc = f.file->Next()) == kf::kOk) {
    // The loop stops at the first record of another procedure, or of another marker when one was
    // given, so it relies on the key grouping records by procedure and then by marker; an empty
    // marker exports every marker of the procedure.
    if (kf::CompareKeyText(Text(f, "PROCEDURENAME"), procedure) != 0) break;
    if (!marker.empty() && kf::CompareKeyText(Text(f, "UNIQUEMARKER"), marker) != 0) break;
    // UIDs are left out; Import gives added records new UIDs, and replaced records keep their own.
    records += (count++ == 0 ? "\n" : ",\n") + RecordToJson(d, f.record, /*skip_uid=*/true);
  }
  // The records are gathered in a string, so a read error or an empty result fails the export
  // before anything reaches `out`.
  if (rc != kf::kOk && rc != kf::kRecordNotAvailable) {
    err << "twiqfile: " << ReadFailure(options.file, rc) << "\n";
    return kExitFailed;
  }
  if (count == 0) {
    err << "twiqfile: " << options.file << ": no records of procedure \"" << procedure << "\""
        << (marker.empty() ? std::string() : " with marker \"" + marker + "\"") << "\n";
    return kExitFailed;
  }
  out << "{\"format\":" << JsonString(kExportFormat) << ",\"version\":" << kExportVersion
      << ",\"procedure\":" << JsonString(procedure) << ",\"records\":[" << records << "\n]}\n";
  return kExitOk;
}

int Import(const CommonOptions& options, const std::string& document, const std::string& source,
           bool create, std::ostream& out, std::ostream& err) {
  JsonValue root;
  std::string error;
  if (!ParseJson(document, root, error)) {
    err << "twiqfile: " << source << ": not JSON: " << error << "\n";
    return kExitFailed;
  }
  const JsonValue* format = root.Find("format");
  const JsonValue* version = root.Find("version");
  const JsonValue* procedure = root.Find("procedure");
  const JsonValue* list = root.Find("records");
  // Find is called before the root's kind is checked; all header checks share one condition and
  // one message.
  if (root.kind != JsonValue::Kind::kObject || format == nullptr ||
      format->kind != JsonValue::Kind::kString || format->text != kExportFormat ||
      version == nullptr || version->kind != JsonValue::Kind::kNumber ||
      version->number != kExportVersion || procedure == nullptr ||
      procedure->kind != JsonValue::Kind::kString || list == nullptr ||
      list->kind != JsonValue::Kind::kArray) {
    err << "twiqfile: " << source << ": not an export of twiqfile (version " << kExportVersion
        << ")\n";
    return kExitFailed;
  }

  // Every record is checked before the file is touched.
  const auto declaration = twiq::WinDeclaration();
  std::vector<twiq::WinRecord> records(list->items.size());
  std::set<std::pair<std::string, std::string>> controls;
  for (size_t i = 0; i < list->items.size(); ++i) {
    const std::string where = source + ": record " + std::to_string(i + 1) + ": ";
    twiq::WinRecord& r = records[i];
    // Each record is decoded into its own WinRecord, so an error in any record stops the import
    // before the file is opened.
    if (!RecordFromJson(*declaration, list->items[i], twiq::RecordBytes(r), false, error)) {
      err << "twiqfile: " << where << error << "\n";
      return kExitFailed;
    }
    // Every record must belong to the document's procedure, compared the way keys compare text.
    if (kf::CompareKeyText(r.procedure_name.View(), procedure->text) != 0) {
      err << "twiqfile: " << where << "PROCEDURENAME \"" << r.procedure_name.str()
          << "\" is not the exported procedure \"" << procedure->text << "\"\n";
      return kExitFailed;
    }
    // Two records with the same marker and label (in any letter case) would match the same stored
    // record, so the second one is refused.
    if (!controls
             .insert({kf::UpperText(r.unique_marker.Clipped()),
                      kf::UpperText(r.control_label.Clipped())})
             .second) {
      err << "twiqfile: " << where << "a second record for marker \"" << r.unique_marker.str()
          << "\", label \"" << r.control_label.str() << "\"\n";
      return kExitFailed;
    }
  }

  // The library's own handle and numbering, so UIDs are taken as every station takes them.
  twiq::SettingsFileNameVariable()->Set(options.file);
  twiq::SettingsPasswordVariable()->Set(options.password);
  twiq::StoreThreadContext& store = twiq::Store();
  kf::File& file = store.win_file;
  int rc = file.Open(kf::kModeShared);
  // --create applies only to a missing file; any other failure to open is reported as it is.
  if (rc == kf::kFileNotFound && create) {
    rc = file.Create();
    // Created by another program meanwhile: that file is used, never replaced.
    if (rc == kf::kOk || rc == kf::kFileExists) rc = file.Open(kf::kModeShared);
  }
  if (rc != kf::kOk) {
    err << "twiqfile: " << OpenErrorMessage(options.file, rc)
        << (rc == kf::kFileNotFound ? " (--create makes one)" : "") << "\n";
    return kExitCannotOpen;
  }
  // The whole import is one transaction; if it cannot begin, the file is reported as locked.
  if (file.Begin(10) != kf::kOk) {
    err << "twiqfile: " << options.file << ": locked by another program\n";
    return kExitCannotOpen;
  }
  std::vector<std::string> boxes;
  // Message boxes the library would show while records are written are captured instead: their
  // text goes to `boxes`, and each answers Cancel when Cancel is offered, otherwise its default
  // button.
  twiq::MessageBoxHandler previous =
      twiq::SetMessageBoxHandler([&boxes](const twiq::MessageBoxRequest& request) {
        boxes.push_back(request.caption + ": " + request.text);
        return twiq::kButtonCancel & request.buttons ? twiq::kButtonCancel : request.default_button;
      });
  int added = 0, replaced = 0;
  std::string failure;
  for (const twiq::WinRecord& r : records) {
    store.win = r;
    // Get fills store.win with the stored record whose procedure, marker and label match; the
    // imported record is copied back over it but keeps the stored UID, so a replacement never
    // renumbers.
    if (file.Get(twiq::kKeyProcedureMarkerLabel) == kf::kOk) {
      const uint32_t uid = store.win.uid;
      store.win = r;
      store.win.uid = uid;
      if (file.Put() != kf::kOk) {
        failure = "writing UID " + std::to_string(uid) + ": " + WriteFailure();
        break;
      }
      ++replaced;
    } else {
      twiq::AddWithNewUid();
      // AddWithNewUid returns nothing to check here, so a captured message box counts as that
      // add's failure, explained by the keyfile error when one is set.
      if (!boxes.empty()) {
        failure =
            "adding a record: " + (kf::ErrorCode() != kf::kOk ? WriteFailure() : boxes.front());
        break;
      }
      ++added;
    }
  }
  // The previous handler is restored before the commit or rollback, on success and on failure
  // alike.
  twiq::SetMessageBoxHandler(std::move(previous));
  if (failure.empty() && file.Commit() != kf::kOk) failure = "commit: " + WriteFailure();
  if (!failure.empty()) {
    // On any failure, including a failed commit, the rollback discards every record written in
    // this run.
    file.Rollback();
    file.Close();
    err << "twiqfile: " << options.file << ": nothing imported: " << failure << "\n";
    return kExitFailed;
  }
  file.Close();
  // `records.size()` equals added plus replaced, because any failure returns above.
  out << options.file << ": imported " << records.size() << " records of procedure \""
      << procedure->text << "\" (" << added << " added, " << replaced << " replaced)\n";
  return kExitOk;
}

}  // namespace twiqfile
