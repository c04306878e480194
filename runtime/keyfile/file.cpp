// File: the record buffer, positioning and reading, changes, transactions,
// blobs and properties. Opening, creating and the other whole-file operations
// are in file_storage.cpp.

#include "runtime/keyfile/file.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "runtime/keyfile/file_impl.h"
#include "runtime/keyfile/position.h"
#include "runtime/keyfile/record.h"
#include "runtime/keyfile/text.h"

namespace rt::keyfile {
namespace {

// Statement cache ids of the writes (reads use sequence.cpp's, below 1 << 40).
constexpr std::uint64_t kInsertStatement = std::uint64_t{2} << 40;
// The low two bits pick one of four UPDATE variants (1 adds the blob, 2 adds the watched check),
// each cached under its own id because the parameter layout differs; for example, a watched update
// that also writes the blob uses (3 << 40) | 3.
constexpr std::uint64_t kUpdateStatement = std::uint64_t{3} << 40;  // | 1 blob | 2 watched
constexpr std::uint64_t kDeleteStatement = std::uint64_t{4} << 40;  // | 2 watched

// Upper bound that SetProperty enforces for kPropReadAhead; 0 is accepted, and Next() and
// Previous() then fetch std::max(1, 0) = 1 row at a time.
constexpr int kMaxReadAhead = 1000;

// Parameters are numbered in binding order: image ?1, then the blob if with_blob, then one per key
// column, then the id, then the change counter if watched. With two key columns, a blob and a
// watch, that is image ?1, blob ?2, keys ?3 and ?4, id ?5, counter ?6. Put() binds in exactly this
// order, and the counter increment is what a later watched write compares against.
std::string UpdateSql(const Layout& layout, bool with_blob, bool watched) {
  std::string sql =
      std::string("UPDATE ") + kRecordsTable + " SET image = ?1, changes = changes + 1";
  int param = 2;
  if (with_blob) sql += ", blob = ?" + std::to_string(param++);
  for (const std::string& column : layout.key_columns) {
    sql += ", " + column + " = ?" + std::to_string(param++);
  }
  sql += " WHERE id = ?" + std::to_string(param++);
  if (watched) sql += " AND changes = ?" + std::to_string(param);
  return sql;
}

// Image is ?1, blob ?2, the change counter starts at literal 0, and the key columns follow from
// ?3; with three key columns they are ?3 to ?5. Insert() binds them in the same order.
std::string InsertSql(const Layout& layout) {
  std::string sql = std::string("INSERT INTO ") + kRecordsTable + "(image, blob, changes" +
                    KeyColumnList(layout) + ") VALUES(?1, ?2, 0";
  for (std::size_t i = 0; i < layout.key_columns.size(); ++i) {
    sql += ", ?" + std::to_string(i + 3);
  }
  return sql + ")";
}

// One value per entry of layout.key_fields, taken from the record image; the callers bind them
// right after the image (and blob), so this order has to match layout.key_columns as used by the
// SQL builders.
std::vector<KeyValue> KeyColumnValues(const Layout& layout, std::span<const std::byte> record) {
  std::vector<KeyValue> values;
  values.reserve(layout.key_fields.size());
  for (int f : layout.key_fields) values.push_back(ExtractKeyValue(*layout.declaration, f, record));
  return values;
}

// The key values of record `rowid` as its key columns hold them.
Status StoredKey(Connection* db, const Layout& layout, int key, std::int64_t rowid,
                 std::vector<KeyValue>* values) {
  // Reads the key straight from the stored key columns, because a damaged image cannot be parsed.
  // A row that is absent (SQLITE_DONE) is reported as SQLITE_CORRUPT, since the caller has just
  // fetched that row. Integer columns become integer values; every other type is read as text.
  const KeyPlan& plan = layout.keys[static_cast<std::size_t>(key)];
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < plan.columns.size(); ++i) {
    sql += (i > 0 ? ", " : "") + plan.columns[i];
  }
  sql += std::string(" FROM ") + kRecordsTable + " WHERE id = ?1";
  Statement stmt;
  KEYFILE_RETURN_IF_ERROR(db->Prepare(sql, &stmt));
  stmt.BindInt(1, rowid);
  const int rc = stmt.Step();
  if (rc != SQLITE_ROW) return db->Error(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
  values->clear();
  for (std::size_t i = 0; i < plan.columns.size(); ++i) {
    const int column = static_cast<int>(i);
    if (sqlite3_column_type(stmt.get(), column) == SQLITE_INTEGER) {
      values->emplace_back(stmt.ColumnInt(column));
    } else {
      values->emplace_back(std::string(stmt.ColumnText(column)));
    }
  }
  return Status::Ok();
}

// Trailing text is clipped and leading spaces skipped, and then the whole remainder must be a
// number: " 25" gives 25, while "25x" and "" fail.
bool ParseInt(std::string_view text, int* out) {
  text = ClipText(text);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

// ---------------------------------------------------------------- Impl

File::Impl::Impl(std::shared_ptr<const FileDeclaration> d)
    : declaration(std::move(d)),
      invalid(declaration->Validate()),
      layout(*declaration),
      own_record(declaration->record_length),
      record(own_record) {}

// The declaration is validated once in the constructor; a non-empty message makes every check
// built on this one fail with 75.
Status File::Impl::RequireUsable() const {
  if (!invalid.empty()) return Status::Error(kInvalidRequest, "invalid declaration: " + invalid);
  return Status::Ok();
}

Status File::Impl::RequireOpen() const {
  KEYFILE_RETURN_IF_ERROR(RequireUsable());
  if (!open) return Status::Error(kFileNotOpen, "the file is not open");
  return Status::Ok();
}

// Checks run in order: usable, open, write access, then a live transaction. Without the last
// check, a write made after SQLite had rolled the handle's transaction back would run in
// autocommit and be kept on its own.
Status File::Impl::RequireWrite() const {
  KEYFILE_RETURN_IF_ERROR(RequireOpen());
  if (!mode.write) return Status::Error(kAccessDenied, "the file is open for reading only");
  return RequireLiveTransaction();
}

Status File::Impl::RequireLiveTransaction() const {
  // The handle thinks a transaction or stream is active, but the connection is back in autocommit
  // mode, so SQLite has already rolled it back.
  if (txn == Txn::kNone || !db.is_open() || sqlite3_get_autocommit(db.get()) == 0) {
    return Status::Ok();
  }
  return Status::Error(kDriverError,
                       std::string("the ") + (txn == Txn::kStream ? "stream" : "transaction") +
                           " was rolled back after an earlier failure; none of its writes "
                           "is kept");
}

// Valid keys run from 0 to keys.size() - 1; with three keys, key 3 gives 75. This does not check
// that the file is open.
Status File::Impl::RequireKey(int key) const {
  KEYFILE_RETURN_IF_ERROR(RequireUsable());
  if (key < 0 || static_cast<std::size_t>(key) >= layout.keys.size()) {
    return Status::Error(kInvalidRequest, "no key number " + std::to_string(key));
  }
  return Status::Ok();
}

std::string File::Impl::FileName() const {
  // A set override wins even when blank; otherwise the shared variable is read at call time. With
  // no name variable the result is "".
  if (name_override) return std::string(ClipText(*name_override));
  return declaration->file_name ? std::string(ClipText(declaration->file_name->Get())) : "";
}

std::string File::Impl::Password() const {
  if (password_override) return std::string(ClipText(*password_override));
  return declaration->password ? std::string(ClipText(declaration->password->Get())) : "";
}

// The message reports the id, the file, the stored length and the expected record length.
Status File::Impl::Damaged(const Row& row) const {
  return Status::Error(kRecordDamaged, "record " + std::to_string(row.id) + " of " + open_name +
                                           " has " + std::to_string(row.image.size()) +
                                           " bytes, not " + std::to_string(record.size()) +
                                           ": it is damaged and was skipped");
}

Status File::Impl::Load(const Row& row) {
  // The length is checked before any copy, so a damaged row leaves the buffer and the current
  // record as they were. A pending Watch() is used up by this read.
  if (row.image.size() != record.size()) return Damaged(row);
  std::memcpy(record.data(), row.image.data(), record.size());
  has_current = true;
  current_id = row.id;
  current_changes = row.changes;
  watched = watch_pending;
  watch_pending = false;
  blob = row.blob;
  blob_changed = false;
  return Status::Ok();
}

Status File::Impl::ReadFrom(int read_order, const std::vector<KeyValue>& fixed, Anchor* from,
                            ReadAhead* rows, bool forward, int batch,
                            const std::function<bool(const Row&)>& accept) {
  // Prefetched rows are reused only while they run in the same direction; a change of direction
  // discards them and refetches from the anchor.
  if (!rows->Has(forward)) rows->Clear();
  rows->forward = forward;
  while (true) {
    if (rows->next >= rows->rows.size()) {
      rows->Clear();
      KEYFILE_RETURN_IF_ERROR(
          FetchRows(&db, layout, read_order, fixed, *from, forward, batch, &rows->rows));
      // An empty batch leaves the anchor, the buffer and the current record untouched.
      if (rows->rows.empty()) return Status::Error(kRecordNotAvailable, "no more records");
    }
    const Row& row = rows->rows[rows->next++];
    // The anchor moves past every row handed out, damaged or filtered ones included, so the next
    // read continues after it rather than meeting it again.
    from->kind = Anchor::Kind::kAfterRecord;
    from->rowid = row.id;
    if (row.image.size() != record.size()) {
      // Stepped past: its key comes from the stored key columns, not from the image.
      if (read_order != kFileOrder) {
        KEYFILE_RETURN_IF_ERROR(StoredKey(&db, layout, read_order, row.id, &from->values));
      }
      return Damaged(row);
    }
    if (read_order != kFileOrder) ExtractKeyInto(layout, read_order, row.image, &from->values);
    // A row the filter rejects is passed over, but the anchor has already moved past it.
    if (accept && !accept(row)) continue;
    return Load(row);
  }
}

// Inside the handle's transaction or stream, a savepoint undoes only this body's work on failure
// and leaves the outer unit running. Otherwise the body gets its own BEGIN IMMEDIATE and COMMIT,
// with a rollback if either fails. Rollback results are ignored, and the body's or commit's status
// is returned.
Status File::Impl::Atomically(const std::function<Status()>& body) {
  if (txn != Txn::kNone) {
    KEYFILE_RETURN_IF_ERROR(db.Exec("SAVEPOINT twiq_unit"));
    Status status = body();
    if (status.ok()) return db.Exec("RELEASE twiq_unit");
    db.Exec("ROLLBACK TO twiq_unit; RELEASE twiq_unit");
    return status;
  }
  KEYFILE_RETURN_IF_ERROR(db.Exec("BEGIN IMMEDIATE"));
  Status status = body();
  if (status.ok()) status = db.Exec("COMMIT");
  if (!status.ok()) db.Exec("ROLLBACK");
  return status;
}

// Resets every piece of per-open state, including the sequence, the current record, the watch and
// the transaction. The generation is bumped here as it is after every write and transaction end.
void File::Impl::CloseNow() {
  db.Close();
  lock.Release();
  open = false;
  open_name.clear();
  info = DatabaseInfo();
  txn = Txn::kNone;
  has_current = false;
  watched = false;
  watch_pending = false;
  order = kFileOrder;
  anchor = Anchor();
  ahead.Clear();
  ++generation;
}

// ---------------------------------------------------------------- File

File::File(std::shared_ptr<const FileDeclaration> declaration)
    : impl_(std::make_unique<Impl>(std::move(declaration))) {}

File::~File() {
  // impl_ is null in a moved-from File, so this test keeps its destruction harmless.
  if (impl_ != nullptr && impl_->open) Close();
}

File::File(File&& other) noexcept = default;

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The target's open file is closed first, releasing its connection and lock, before the other
    // handle's state is taken over.
    if (impl_ != nullptr && impl_->open) Close();
    impl_ = std::move(other.impl_);
  }
  return *this;
}

const FileDeclaration& File::declaration() const { return *impl_->declaration; }

bool File::is_open() const { return impl_->open; }

int File::Bind(std::span<std::byte> record) {
  // The buffer is checked against the declared record length and kept by reference, not copied;
  // the old buffer's contents are not carried over.
  if (record.size() != impl_->declaration->record_length) {
    return Publish(Status::Error(
        kInvalidRequest, "the buffer has " + std::to_string(record.size()) + " bytes, the record " +
                             std::to_string(impl_->record.size())));
  }
  impl_->record = record;
  return Publish(Status::Ok());
}

std::span<std::byte> File::RecordBlock() { return impl_->record; }

// ---- Positioning.

int File::Set(int key) {
  Impl& f = *impl_;
  Status status = f.RequireOpen();
  if (status.ok()) status = f.RequireKey(key);
  if (status.ok()) {
    // A default anchor means the start of the key, and clearing the read-ahead stops rows fetched
    // under the old order from being served.
    f.order = key;
    f.anchor = Anchor();
    f.ahead.Clear();
  }
  return Publish(status);
}

int File::SetToValue(int key) {
  Impl& f = *impl_;
  Status status = f.RequireOpen();
  if (status.ok()) status = f.RequireKey(key);
  if (status.ok()) {
    f.order = key;
    // The key value is captured from the buffer now, so later changes to the buffer do not move
    // the sequence.
    f.anchor = Anchor{Anchor::Kind::kValue, ExtractKey(f.layout, key, f.record), 0};
    f.ahead.Clear();
  }
  return Publish(status);
}

int File::SetFileOrder() {
  Impl& f = *impl_;
  Status status = f.RequireOpen();
  if (status.ok()) {
    f.order = kFileOrder;
    f.anchor = Anchor();
    f.ahead.Clear();
  }
  return Publish(status);
}

int File::Next() {
  Impl& f = *impl_;
  Status status = f.RequireOpen();
  if (status.ok()) {
    // The batch is at least 1 even when the read-ahead property is 0.
    status = f.ReadFrom(f.order, {}, &f.anchor, &f.ahead, true, std::max(1, f.read_ahead), nullptr);
  }
  return Publish(status);
}

int File::Previous() {
  Impl& f = *impl_;
  Status status = f.RequireOpen();
  if (status.ok()) {
    status =
        f.ReadFrom(f.order, {}, &f.anchor, &f.ahead, false, std::max(1, f.read_ahead), nullptr);
  }
  return Publish(status);
}

int File::Get(int key) {
  Impl& f = *impl_;
  Status status = f.RequireOpen();
  if (status.ok()) status = f.RequireKey(key);
  if (!status.ok()) return Publish(status);
  // The first of the records with that key, passing over damaged ones, so that a damaged
  // record never hides a sound one with the same key.
  constexpr int kCandidates = 16;
  // Fetches up to 16 rows with this key value from the start, into scratch, so the sequence and
  // read-ahead stay untouched. The first sound row is loaded; when none of the candidates is
  // sound, the first is passed to Load, which returns 91 and changes nothing.
  status = FetchRows(&f.db, f.layout, key, ExtractKey(f.layout, key, f.record), Anchor(), true,
                     kCandidates, &f.scratch);
  if (status.ok() && f.scratch.empty()) {
    status = Status::Error(kRecordNotFound, "no record has that key");
  }
  if (status.ok()) {
    std::size_t sound = 0;
    while (sound < f.scratch.size() && f.scratch[sound].image.size() != f.record.size()) ++sound;
    status = f.Load(f.scratch[sound < f.scratch.size() ? sound : 0]);
  }
  return Publish(status);
}

std::string File::Position(int key) {
  Impl& f = *impl_;
  Status status = f.RequireKey(key);
  if (!status.ok()) {
    Publish(status);
    return "";
  }
  Publish(Status::Ok());
  // This works without an open file. Without a current record the rowid is 0, and Reset() then
  // treats the position as a bare key value.
  return EncodePosition({PositionValue::Kind::kKey, key, f.has_current ? f.current_id : 0,
                         ExtractKey(f.layout, key, f.record)});
}

std::string File::Position() {
  Impl& f = *impl_;
  // In a key order this is the same as Position(order); file-order positions carry no key values.
  if (f.order != kFileOrder) return Position(f.order);
  Publish(Status::Ok());
  return EncodePosition(
      {PositionValue::Kind::kFileOrder, -1, f.has_current ? f.current_id : 0, {}});
}

int File::Reget(std::string_view position) {
  Impl& f = *impl_;
  Status status = f.RequireOpen();
  if (!status.ok()) return Publish(status);
  std::optional<PositionValue> decoded = DecodePosition(position);
  // A rowid of 0 or less comes from a position taken without a current record, which names no
  // record to read.
  if (!decoded || decoded->rowid <= 0) {
    return Publish(Status::Error(kRecordNotFound, "not a position of a record"));
  }
  f.scratch.Clear();
  Row& row = f.scratch.Append();
  bool found = false;
  status = FetchRowById(&f.db, decoded->rowid, &row, &found);
  if (status.ok() && !found) status = Status::Error(kRecordNotFound, "the record is gone");
  if (status.ok()) status = f.Load(row);
  return Publish(status);
}

int File::Reset(std::string_view position) {
  Impl& f = *impl_;
  Status status = f.RequireOpen();
  if (!status.ok()) return Publish(status);
  std::optional<PositionValue> decoded = DecodePosition(position);
  if (!decoded) return Publish(Status::Error(kRecordNotFound, "not a position"));
  Anchor anchor;
  // With a rowid the sequence resumes at that record; without one it resumes at the stored key
  // values.
  anchor.kind = decoded->rowid > 0 ? Anchor::Kind::kRecord : Anchor::Kind::kValue;
  anchor.rowid = decoded->rowid;
  int order = kFileOrder;
  if (decoded->kind != PositionValue::Kind::kFileOrder) {
    status = f.RequireKey(decoded->key);
    // The value count must equal the key's field count; a position from a two-field key given for
    // a one-field key gives 35.
    if (status.ok() && decoded->values.size() != f.layout.keys[decoded->key].fields.size()) {
      status = Status::Error(kRecordNotFound, "the position does not belong to this key");
    }
    if (!status.ok()) return Publish(status);
    order = decoded->key;
    anchor.values = std::move(decoded->values);
  } else if (decoded->rowid <= 0) {
    // A file-order position with no record restarts from the beginning.
    anchor.kind = Anchor::Kind::kStart;
  }
  f.order = order;
  f.anchor = std::move(anchor);
  f.ahead.Clear();
  return Publish(Status::Ok());
}

void File::ClearCurrent() {
  // The watch is dropped with the record, but a pending Watch() stays armed for the next read.
  impl_->has_current = false;
  impl_->watched = false;
}

// ---- Changes.

namespace {

// Binds the key columns from `values` starting at parameter `first`.
void BindKeyColumns(Statement* stmt, int first, const std::vector<KeyValue>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    BindKeyValue(stmt, first + static_cast<int>(i), values[i]);
  }
}

}  // namespace

Status File::Impl::Insert() {
  Impl* f = this;
  Status status;
  // The SQL is built only the first time; ScopedReset resets the statement on every return so its
  // next use starts clean.
  Statement* stmt = f->db.Cached(
      kInsertStatement, [f] { return InsertSql(f->layout); }, &status);
  if (stmt == nullptr) return status;
  ScopedReset reset(stmt);
  const std::vector<KeyValue> keys = KeyColumnValues(f->layout, f->record);
  stmt->BindBlob(1, f->record);
  // An empty blob is stored as NULL.
  if (f->blob.empty()) {
    stmt->BindNull(2);
  } else {
    stmt->BindBlob(2, f->blob);
  }
  BindKeyColumns(stmt, 3, keys);
  const int rc = stmt->Step();
  if (rc != SQLITE_DONE) return f->db.Error(rc);
  // The new row becomes the current record with change counter 0 and no watch. The read-ahead is
  // cleared because it may lack the new row.
  f->has_current = true;
  f->current_id = sqlite3_last_insert_rowid(f->db.get());
  f->current_changes = 0;
  f->watched = false;
  f->blob_changed = false;
  f->ahead.Clear();
  ++f->generation;
  return Status::Ok();
}

// Called when an UPDATE or DELETE matched no row. For a watched record that still exists, only the
// counter condition can have failed, so 89; otherwise the row is gone, so 33.
Status File::Impl::Missed() {
  Impl* f = this;
  if (f->watched) {
    Row row;
    bool found = false;
    KEYFILE_RETURN_IF_ERROR(FetchRowById(&f->db, f->current_id, &row, &found));
    if (found) return Status::Error(kRecordChanged, "another station changed the record");
  }
  return Status::Error(kRecordNotAvailable, "the record is no longer in the file");
}

int File::Add() {
  Impl& f = *impl_;
  Status status = f.RequireWrite();
  if (status.ok() && !f.info.keys_valid) {
    status = Status::Error(kKeysMustBeRebuilt, "the keys are not built");
  }
  if (status.ok()) status = f.Insert();
  return Publish(status);
}

int File::Append() {
  Impl& f = *impl_;
  Status status = f.RequireWrite();
  if (!status.ok()) return Publish(status);
  // Once the keys are already unbuilt, a plain insert is enough.
  if (!f.info.keys_valid) return Publish(f.Insert());
  // The first append drops the indexes and marks the keys unbuilt, in the same
  // unit as the record, so that no file holds records its indexes miss.
  f.db.ClearCache();
  status = f.Atomically([&f] {
    KEYFILE_RETURN_IF_ERROR(f.db.Exec(DropIndexesSql(f.layout) + "UPDATE " + kMetaTable +
                                      " SET value = '0' WHERE name = 'keys_valid'"));
    return f.Insert();
  });
  // The flag is cleared only after the unit succeeded, so it matches the file.
  if (status.ok()) f.info.keys_valid = false;
  return Publish(status);
}

int File::Put() {
  Impl& f = *impl_;
  Status status = f.RequireWrite();
  if (status.ok() && !f.has_current) {
    status = Status::Error(kRecordNotAvailable, "there is no current record");
  }
  if (!status.ok()) return Publish(status);
  // Flags are captured to pick the cached variant; an unchanged blob is neither bound nor
  // rewritten.
  const bool with_blob = f.blob_changed;
  const bool watched = f.watched;
  Statement* stmt = f.db.Cached(
      kUpdateStatement | (with_blob ? 1 : 0) | (watched ? 2 : 0),
      [&] { return UpdateSql(f.layout, with_blob, watched); }, &status);
  if (stmt == nullptr) return Publish(status);
  {
    ScopedReset reset(stmt);
    const std::vector<KeyValue> keys = KeyColumnValues(f.layout, f.record);
    int param = 1;
    stmt->BindBlob(param++, f.record);
    if (with_blob) {
      if (f.blob.empty()) {
        stmt->BindNull(param++);
      } else {
        stmt->BindBlob(param++, f.blob);
      }
    }
    BindKeyColumns(stmt, param, keys);
    param += static_cast<int>(keys.size());
    stmt->BindInt(param++, f.current_id);
    if (watched) stmt->BindInt(param, f.current_changes);
    const int rc = stmt->Step();
    if (rc != SQLITE_DONE) return Publish(f.db.Error(rc));
  }
  // Zero changed rows means the id is gone or, under a watch, the counter differed. The local
  // counter follows the SQL changes + 1: a record read with 4 stores 5 in the file and in
  // current_changes, so a second watched Put() still matches.
  if (sqlite3_changes(f.db.get()) == 0) return Publish(f.Missed());
  ++f.current_changes;
  f.blob_changed = false;
  f.ahead.Clear();
  ++f.generation;
  return Publish(Status::Ok());
}

int File::Delete() {
  Impl& f = *impl_;
  Status status = f.RequireWrite();
  if (status.ok() && !f.has_current) {
    status = Status::Error(kRecordNotAvailable, "there is no current record");
  }
  if (!status.ok()) return Publish(status);
  const bool watched = f.watched;
  Statement* stmt = f.db.Cached(
      kDeleteStatement | (watched ? 2 : 0),
      [&] {
        return std::string("DELETE FROM ") + kRecordsTable + " WHERE id = ?1" +
               (watched ? " AND changes = ?2" : "");
      },
      &status);
  if (stmt == nullptr) return Publish(status);
  {
    ScopedReset reset(stmt);
    stmt->BindInt(1, f.current_id);
    if (watched) stmt->BindInt(2, f.current_changes);
    const int rc = stmt->Step();
    if (rc != SQLITE_DONE) return Publish(f.db.Error(rc));
  }
  // A missing match is classified by Missed() exactly as for Put().
  if (sqlite3_changes(f.db.get()) == 0) return Publish(f.Missed());
  f.has_current = false;
  f.watched = false;
  f.ahead.Clear();
  ++f.generation;
  return Publish(Status::Ok());
}

int File::Watch() {
  Status status = impl_->RequireOpen();
  // This only arms the watch; Load() turns it into a watch on the next record read successfully.
  if (status.ok()) impl_->watch_pending = true;
  return Publish(status);
}

// ---- Transactions.

int File::Begin(int timeout_seconds) {
  Impl& f = *impl_;
  Status status = f.RequireOpen();
  if (status.ok() && f.txn != Impl::Txn::kNone) {
    status = Status::Error(kTransactionActive, "a transaction or stream is already active");
  }
  // The wait is in whole seconds, 0 to 3600, and is passed in milliseconds: 30 becomes 30000. The
  // default busy wait is restored afterwards whatever the outcome. BEGIN IMMEDIATE takes the write
  // lock at once, so a conflict surfaces here rather than at the first write.
  if (status.ok() && (timeout_seconds < 0 || timeout_seconds > 3600)) {
    status = Status::Error(kInvalidRequest, "invalid transaction timeout");
  }
  if (!status.ok()) return Publish(status);
  sqlite3_busy_timeout(f.db.get(), timeout_seconds * 1000);
  status = f.db.Exec("BEGIN IMMEDIATE");
  sqlite3_busy_timeout(f.db.get(), kDefaultBusyMilliseconds);
  if (status.code() == kFileLocked) {
    status = Status(kFileLocked, status.driver_code(),
                    "another station's transaction outlasted " + std::to_string(timeout_seconds) +
                        " s: " + status.message());
  }
  if (status.ok()) f.txn = Impl::Txn::kTransaction;
  return Publish(status);
}

int File::Commit() {
  Impl& f = *impl_;
  Status status = f.RequireOpen();
  if (status.ok() && f.txn != Impl::Txn::kTransaction) {
    status = Status::Error(kNoTransaction, "no transaction to commit");
  }
  if (!status.ok()) return Publish(status);
  // If SQLite had already rolled the transaction back, this reports 90 and commits nothing. Either
  // way the handle's transaction ends below.
  status = f.RequireLiveTransaction();
  if (status.ok()) {
    status = f.db.Exec("COMMIT");
    // A commit that fails part-way may leave the transaction open: it ends here either way.
    if (!status.ok() && sqlite3_get_autocommit(f.db.get()) == 0) f.db.Exec("ROLLBACK");
  }
  f.txn = Impl::Txn::kNone;
  f.ahead.Clear();
  ++f.generation;
  return Publish(status);
}

int File::Rollback() {
  Impl& f = *impl_;
  // Only a transaction is rolled back; a stream is left running. The result is always 0.
  if (f.open && f.txn == Impl::Txn::kTransaction) {
    f.db.Exec("ROLLBACK");
    f.txn = Impl::Txn::kNone;
    f.ahead.Clear();
    ++f.generation;
  }
  return Publish(Status::Ok());
}

// ---- Blobs.

std::size_t File::BlobSize() const { return impl_->blob.size(); }

int File::SetBlobSize(std::size_t size) {
  Impl& f = *impl_;
  // Requests are refused when the declaration has no blob.
  if (f.declaration->blob.empty()) {
    return Publish(Status::Error(kInvalidRequest, "the declaration has no blob"));
  }
  // The same size changes nothing. Growing fills the new bytes with zero, because the vector
  // value-initialises them.
  if (size != f.blob.size()) {
    f.blob.resize(size);
    f.blob_changed = true;
  }
  return Publish(Status::Ok());
}

std::span<const std::byte> File::BlobData() const { return impl_->blob; }

int File::SetBlob(std::span<const std::byte> data) {
  Impl& f = *impl_;
  if (f.declaration->blob.empty()) {
    return Publish(Status::Error(kInvalidRequest, "the declaration has no blob"));
  }
  // Equal data is not marked changed, so Put() will not rewrite it.
  if (!std::equal(data.begin(), data.end(), f.blob.begin(), f.blob.end())) {
    f.blob.assign(data.begin(), data.end());
    f.blob_changed = true;
  }
  return Publish(Status::Ok());
}

bool File::BlobChanged() const { return impl_->blob_changed; }

// ---- Properties.

std::string File::GetProperty(int code) const {
  const Impl& f = *impl_;
  // Success is published first and overwritten below only for an unknown code.
  Publish(Status::Ok());
  switch (code) {
    case kPropFileName:
      // An open handle reports the name it actually opened; a closed one reports the name it would
      // use now.
      return f.open ? f.open_name : f.FileName();
    case kPropFilePassword:
      return f.Password();
    case kPropRecordBlock:
      return std::to_string(f.record.size());
    case kPropReadAhead:
      return std::to_string(f.read_ahead);
    default:
      Publish(Status::Error(kInvalidRequest, "no file property " + std::to_string(code)));
      return "";
  }
}

int File::SetProperty(int code, std::string_view value) {
  Impl& f = *impl_;
  switch (code) {
    case kPropFileName:
      // Overrides are stored as given and clipped when used; a blank override still wins over the
      // shared variable.
      f.name_override = std::string(value);
      return Publish(Status::Ok());
    case kPropFilePassword:
      f.password_override = std::string(value);
      return Publish(Status::Ok());
    case kPropReadAhead: {
      int rows = 0;
      // Values from 0 to 1000 are accepted, and the read-ahead is cleared so the next fetch uses
      // the new batch size.
      if (!ParseInt(value, &rows) || rows < 0 || rows > kMaxReadAhead) {
        return Publish(Status::Error(kInvalidRequest, "invalid read-ahead"));
      }
      f.read_ahead = rows;
      f.ahead.Clear();
      return Publish(Status::Ok());
    }
    case kPropRecordBlock:
      return Publish(Status::Error(kInvalidRequest, "the record block is read-only; use Bind()"));
    default:
      return Publish(Status::Error(kInvalidRequest, "no file property " + std::to_string(code)));
  }
}

void File::UseSharedVariables() {
  // With both overrides gone, FileName() and Password() read the declaration's shared variables
  // again.
  impl_->name_override.reset();
  impl_->password_override.reset();
}

}  // namespace rt::keyfile
