/*
 * Keeps keyed files as SQLite databases on disk. OpenDatabase tells a plain file from a
 * password-protected one by its first bytes, keys the connection when it is protected, registers
 * the driver's function and collation through PrepareConnection, and then checks the metadata
 * table for the format and the layout signature. CreateDatabase and ExportDatabase write new files
 * with the same page size and WAL journaling. MakeTempFile, then LinkNewFile or ReplaceFile, put a
 * finished replacement in place, syncing both the file and its folder. RebuildKeys computes key
 * columns with the registered twiq_key_value function, so its connection must already have been
 * prepared.
 */
#include "runtime/keyfile/database.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "runtime/keyfile/cipher_key.h"
#include "runtime/keyfile/record.h"
#include "runtime/keyfile/text.h"

namespace rt::keyfile {
namespace {

// An unprotected file begins with this text and its terminating zero, so comparing the first 16
// bytes separates it from a protected file, whose first bytes hold the salt instead.
constexpr char kPlainHeader[] = "SQLite format 3";  // 16 bytes with its terminator.
constexpr std::size_t kHeaderBytes = 100;

// SQLite stores its header integers most significant byte first; e.g. the bytes 00 00 01 00 give
// 256.
std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// twiq_key_value(image, offset, type, width): a key column's value computed
// from a record image, as ExtractKeyValue() does.
void KeyValueFunction(sqlite3_context* context, int, sqlite3_value** args) {
  const auto* image = static_cast<const std::byte*>(sqlite3_value_blob(args[0]));
  const auto size = static_cast<std::size_t>(sqlite3_value_bytes(args[0]));
  Field field;
  field.offset = static_cast<std::size_t>(sqlite3_value_int64(args[1]));
  field.type = static_cast<FieldType>(sqlite3_value_int(args[2]));
  field.width = static_cast<std::size_t>(sqlite3_value_int64(args[3]));
  // Gives NULL instead of reading outside the blob. Testing offset > size first keeps size -
  // offset from wrapping around; e.g. size 10, offset 8, width 4: 4 > 2, so the result is NULL.
  if (image == nullptr || field.offset > size || FieldWidth(field) > size - field.offset) {
    sqlite3_result_null(context);
    return;
  }
  std::span<const std::byte> record(image, size);
  if (field.type == FieldType::kString) {
    std::string_view text = ClipText(ReadText(record, field));
    // SQLITE_TRANSIENT makes SQLite copy the text, because `text` points into the argument blob,
    // which is not kept after the call returns.
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  } else {
    sqlite3_result_int64(context, ReadNumber(record, field));
  }
}

// Both steps must come before the first read. The cipher page size must equal the one files are
// created with, or no page can be decrypted.
Status ApplyKey(Connection* db, const std::string& key_text) {
  const int rc = sqlite3_key(db->get(), key_text.data(), static_cast<int>(key_text.size()));
  if (rc != SQLITE_OK) return db->Error(rc);
  return db->Exec("PRAGMA cipher_page_size = " + std::to_string(kCipherPageSize));
}

Status SyncPath(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return Status::Os(kDriverError, errno, "cannot open " + path + " to sync it");
  const int rc = fsync(fd);
  // errno is saved before close(), which may overwrite it.
  const int err = errno;
  close(fd);
  if (rc != 0) return Status::Os(kDriverError, err, "cannot sync " + path);
  return Status::Ok();
}

// "/a/b" gives "/a", "/a" gives "/", and "b" gives ".": the folder to sync after a file is renamed
// or linked into it.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// `path` as a file: URI (the characters a URI gives a meaning escaped).
std::string UriOf(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    // These characters would otherwise be read as an escape, the start of the query or a fragment;
    // e.g. "a?b" becomes "file:a%3Fb", so that "?immutable=1" is the only query.
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

void RemoveSideFiles(const std::string& path) {
  // Failures are ignored, so side files that do not exist are not an error.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) unlink((path + suffix).c_str());
}

Status PrepareConnection(sqlite3* db) {
  // Each connection that runs the driver's statements needs this. The function takes four
  // arguments, matching args[0] to args[3] of KeyValueFunction.
  KEYFILE_RETURN_IF_ERROR(RegisterCollation(db));
  const int rc =
      sqlite3_create_function(db, "twiq_key_value", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                              KeyValueFunction, nullptr, nullptr);
  if (rc != SQLITE_OK) return Status::Sqlite(db, rc);
  // Lock contention waits up to this long before SQLITE_BUSY, which Status::Sqlite turns into
  // kFileLocked.
  sqlite3_busy_timeout(db, kDefaultBusyMilliseconds);
  return Status::Ok();
}

Status OpenDatabase(const std::string& path, const std::string& password, const Layout& layout,
                    Connection* db, DatabaseInfo* info, bool read_only) {
  *info = DatabaseInfo();
  // An immutable open takes no locks and ignores the -wal, so its content would be invisible. A
  // non-empty -wal is therefore refused here instead of showing stale data.
  if (read_only) {
    struct stat wal = {};
    if (stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0) {
      return Status::Error(kAccessDenied, path + " has changes not yet merged into it (" + path +
                                              "-wal); reading it needs write access to it");
    }
    KEYFILE_RETURN_IF_ERROR(
        db->Open(UriOf(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI));
  } else {
    KEYFILE_RETURN_IF_ERROR(db->Open(path, SQLITE_OPEN_READWRITE));
  }
  // Look at the raw bytes through SQLite's own descriptor: a second descriptor
  // of the database, once closed, would drop SQLite's locks on it.
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db->get(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
      file == nullptr || file->pMethods == nullptr) {
    return Status::Error(kDriverError, "cannot inspect " + path);
  }
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) {
    return Status::Error(kDriverError, "cannot read the size of " + path);
  }
  if (size == 0) return Status::Error(kDriverError, path + " is empty: not a keyed file");
  // Zeroed, so that a file shorter than 100 bytes leaves zeros in the part that was not read; a
  // short read is accepted for the same reason.
  unsigned char header[kHeaderBytes] = {};
  const int rc = file->pMethods->xRead(file, header, sizeof(header), 0);
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
    return Status(kDriverError, rc, "cannot read " + path);
  }
  const bool plain = size >= 16 && std::memcmp(header, kPlainHeader, 16) == 0;
  if (plain) {
    // A plain file opened with a password is refused, not opened without it.
    if (!ClipText(password).empty()) {
      return Status::Error(kBadPassword, path + " is not protected by a password");
    }
    // A truncated database would only fail later, part way through a read. (Its
    // WAL may still hold the missing pages after a crash mid-checkpoint.)
    struct stat wal = {};
    const bool wal_pending = stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
    // The page size is the two bytes at offset 16, and 1 stands for 65536; e.g. 10 00 gives 4096.
    const std::uint32_t raw_page = (std::uint32_t{header[16]} << 8) | header[17];
    const std::uint64_t page_size = raw_page == 1 ? 65536 : raw_page;
    const std::uint32_t pages = BigEndian32(header + 28);
    // The page count at offset 28 is trusted only when the valid-for number at 92 equals the
    // change counter at 24.
    const bool pages_valid = BigEndian32(header + 92) == BigEndian32(header + 24);
    // E.g. 10 pages of 4096 bytes need 40960 bytes, and a file of 40000 is refused. A pending
    // -wal, a zeroed page size or an untrusted count skips the check.
    if (!wal_pending && page_size >= 512 && pages_valid && pages > 0 &&
        static_cast<std::uint64_t>(size) < pages * page_size) {
      return Status::Error(kDriverError, path + " is truncated");
    }
  } else {
    // A protected file is a whole number of cipher pages; a file of one and a half pages is
    // refused before any key is derived.
    if (size < kCipherPageSize || size % kCipherPageSize != 0) {
      return Status::Error(kDriverError, path + " is damaged or not a keyed file");
    }
    if (ClipText(password).empty()) {
      return Status::Error(kBadPassword, path + " is protected by a password");
    }
    Salt salt;
    std::memcpy(salt.data(), header, salt.size());
    info->encrypted = true;
    // Kept so that ExportDatabase can key its copy with the same specification.
    info->key_spec = KeySpec(ClipText(password), salt);
    KEYFILE_RETURN_IF_ERROR(ApplyKey(db, info->key_spec));
  }
  KEYFILE_RETURN_IF_ERROR(PrepareConnection(db->get()));

  Statement meta;
  // The first statement that reads the file. A wrong key decrypts to garbage, which SQLite reports
  // as SQLITE_NOTADB; only the low byte is compared because driver_code() holds the extended code.
  // SQLITE_ERROR here means the metadata table is missing, as in a database that is not a keyed
  // file.
  Status status = db->Prepare(std::string("SELECT name, value FROM ") + kMetaTable, &meta);
  if (!status.ok()) {
    if ((status.driver_code() & 0xff) == SQLITE_NOTADB) {
      return info->encrypted
                 ? Status(kBadPassword, status.driver_code(), "wrong password for " + path)
                 : Status(kDriverError, status.driver_code(), path + " is not a database");
    }
    if ((status.driver_code() & 0xff) == SQLITE_ERROR) {
      return Status(kDriverError, status.driver_code(), path + " is not a keyed file");
    }
    return status;
  }
  std::string format;
  std::string signature;
  std::string keys_valid;
  // Names other than these three are ignored, and a missing row leaves its string empty, so a
  // missing format fails the version check.
  while (true) {
    const int step = meta.Step();
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) return db->Error(step);
    const std::string_view name = meta.ColumnText(0);
    const std::string_view value = meta.ColumnText(1);
    if (name == "format") format = value;
    if (name == "layout") signature = value;
    if (name == "keys_valid") keys_valid = value;
  }
  if (format != kFormatVersion) {
    return Status::Error(kDriverError, path + " is a keyed file of an unknown format");
  }
  if (signature != layout.signature) {
    return Status::Error(kLayoutMismatch, path + " holds another record layout");
  }
  // Only "1" counts; a missing row leaves the keys marked unbuilt.
  info->keys_valid = keys_valid == "1";
  return Status::Ok();
}

Status CreateDatabase(const std::string& path, const std::string& password, const Layout& layout) {
  Connection db;
  KEYFILE_RETURN_IF_ERROR(db.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
  if (!ClipText(password).empty()) {
    Salt salt;
    KEYFILE_RETURN_IF_ERROR(NewSalt(&salt));
    // A new file gets a fresh salt, stored by the cipher in its first bytes, where OpenDatabase
    // reads it back.
    KEYFILE_RETURN_IF_ERROR(ApplyKey(&db, KeySpec(ClipText(password), salt)));
  } else {
    // Set before the schema is written, while the page size can still change, so plain files use
    // the same page size as protected ones.
    KEYFILE_RETURN_IF_ERROR(db.Exec("PRAGMA page_size = " + std::to_string(kCipherPageSize)));
  }
  KEYFILE_RETURN_IF_ERROR(PrepareConnection(db.get()));
  KEYFILE_RETURN_IF_ERROR(db.Exec("BEGIN;\n" + CreateSchemaSql(layout) + "COMMIT;"));
  // Readers never wait for a writer, and a writer never waits for readers.
  return db.Exec("PRAGMA journal_mode = WAL");
}

Status ExportDatabase(Connection* source, const DatabaseInfo& info, const std::string& path) {
  Statement attach;
  KEYFILE_RETURN_IF_ERROR(source->Prepare("ATTACH DATABASE ?1 AS twiq_copy KEY ?2", &attach));
  attach.BindText(1, path);
  attach.BindText(2, info.key_spec);
  const int rc = attach.Step();
  // Reset so the finished statement is not left active while the copy is later detached.
  attach.Reset();
  if (rc != SQLITE_DONE) return source->Error(rc);
  Status status = source->Exec(std::string(info.encrypted ? "PRAGMA twiq_copy.cipher_page_size = "
                                                          : "PRAGMA twiq_copy.page_size = ") +
                               std::to_string(kCipherPageSize));
  // Each step runs only if the one before it succeeded.
  if (status.ok()) status = source->Exec("SELECT sqlcipher_export('twiq_copy')");
  if (status.ok()) status = source->Exec("PRAGMA twiq_copy.journal_mode = WAL");
  // Runs even after a failure, so the connection is not left with the copy attached; the first
  // error is returned, and otherwise the result of detaching.
  Status detach = source->Exec("DETACH DATABASE twiq_copy");
  return status.ok() ? detach : status;
}

Status RebuildKeys(Connection* db, const Layout& layout) {
  const FileDeclaration& d = *layout.declaration;
  Statement check;
  KEYFILE_RETURN_IF_ERROR(db->Prepare(
      std::string("SELECT count(*) FROM ") + kRecordsTable + " WHERE length(image) <> ?1", &check));
  // Records of any other length are refused before any index is dropped, so a damaged file keeps
  // its indexes.
  check.BindInt(1, static_cast<std::int64_t>(d.record_length));
  const int rc = check.Step();
  if (rc != SQLITE_ROW) return db->Error(rc);
  if (check.ColumnInt(0) != 0) {
    return Status::Error(kDriverError, "the file holds records of the wrong length");
  }
  check.Reset();
  std::string sql = DropIndexesSql(layout);
  if (!layout.key_fields.empty()) {
    // Only rows whose key columns differ from their image are written: after a bulk copy
    // (appends compute the columns as they insert) that is none, and rewriting every record
    // would cost as much again as the copy.
    std::string set;
    std::string differs;
    for (std::size_t i = 0; i < layout.key_fields.size(); ++i) {
      // E.g. a key field at offset 4 builds "k1 = twiq_key_value(image, 4, t, w)" for the SET
      // clause and "k1 IS NOT twiq_key_value(...)" for the WHERE clause, where t and w are the
      // field's type and width. IS NOT also compares NULLs, which <> would not.
      const Field& field = d.fields[static_cast<std::size_t>(layout.key_fields[i])];
      const std::string value = "twiq_key_value(image, " + std::to_string(field.offset) + ", " +
                                std::to_string(static_cast<int>(field.type)) + ", " +
                                std::to_string(FieldWidth(field)) + ")";
      set += (i > 0 ? ", " : "") + layout.key_columns[i] + " = " + value;
      differs += (i > 0 ? " OR " : "") + layout.key_columns[i] + " IS NOT " + value;
    }
    sql += std::string("UPDATE ") + kRecordsTable + " SET " + set + " WHERE " + differs + ";\n";
  }
  sql += CreateIndexesSql(layout);
  // Comes after the index creation in the same script, so the flag is set only once the indexes
  // have been built.
  sql += std::string("UPDATE ") + kMetaTable + " SET value = '1' WHERE name = 'keys_valid';";
  db->ClearCache();
  return db->Exec(sql);
}

Status MakeTempFile(const std::string& path, std::string* temp_path) {
  // Not mkstemp(): its files are private (0600) whatever the umask.
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  // The process id, the shared counter and a random number make names from different threads and
  // processes unlikely to clash. O_EXCL never reuses an existing file, and EEXIST simply tries
  // another name, up to 100 times.
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".new-%d-%u-%08x", static_cast<int>(getpid()),
                  counter.fetch_add(1), random());
    const std::string name = path + suffix;
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      *temp_path = name;
      return Status::Ok();
    }
    const int err = errno;
    if (err != EEXIST) {
      return Status::Os(err == EACCES   ? kAccessDenied
                        : err == ENOENT ? kFileNotFound
                                        : kDriverError,
                        err, "cannot create a file beside " + path);
    }
  }
  return Status::Error(kDriverError, "cannot find a free temporary name beside " + path);
}

Status LinkNewFile(const std::string& temp_path, const std::string& path) {
  // Synced before it gets its name, so after a crash `path` never names a file whose data never
  // reached the disk.
  KEYFILE_RETURN_IF_ERROR(SyncPath(temp_path, O_RDONLY));
  // One step that fails when the name is taken: two stations creating the file at once both
  // end up with the one that came first.
  int rc = renameat2(AT_FDCWD, temp_path.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
  int err = rc == 0 ? 0 : errno;
  if (rc != 0 && (err == EINVAL || err == ENOSYS)) {
    // A file system without that rename: a hard link is refused the same way.
    rc = link(temp_path.c_str(), path.c_str());
    err = rc == 0 ? 0 : errno;
    // Only a successful link removes the temporary name; on EEXIST it is left for the caller.
    if (rc == 0) unlink(temp_path.c_str());
  }
  if (rc != 0) {
    if (err == EEXIST) return Status::Os(kFileExists, err, path + " exists");
    return Status::Os(err == EACCES ? kAccessDenied : kDriverError, err,
                      "cannot put the new file at " + path);
  }
  // Syncing the folder makes the new name itself survive a crash.
  return SyncPath(FolderOf(path), O_RDONLY | O_DIRECTORY);
}

Status ReplaceFile(const std::string& temp_path, const std::string& path) {
  KEYFILE_RETURN_IF_ERROR(SyncPath(temp_path, O_RDONLY));
  // SQLite's side files belong to the old file; left behind they would be
  // applied to the new one.
  RemoveSideFiles(path);
  if (rename(temp_path.c_str(), path.c_str()) != 0) {
    const int err = errno;
    return Status::Os(err == EACCES ? kAccessDenied : kDriverError, err,
                      "cannot put the new file in place of " + path);
  }
  return SyncPath(FolderOf(path), O_RDONLY | O_DIRECTORY);
}

int RemoveDatabaseFiles(const std::string& path) {
  // errno is taken before RemoveSideFiles, whose unlink calls may change it.
  const int err = unlink(path.c_str()) == 0 ? 0 : errno;
  RemoveSideFiles(path);
  return err;
}

}  // namespace rt::keyfile
