// Whole files: open modes and their sharing, layouts, keys left unbuilt,
// files that are not ours, protection, copy and remove, options.

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "tests/runtime/keyfile/keyfile_test_util.h"

namespace rt::keyfile::testing {
namespace {

using FilesTest = KeyfileTest;

TEST_F(FilesTest, OpenAndCreateReportTheirErrors) {
  File file(Declaration());
  // Nothing has been created yet, so Open fails. ErrorText and DriverError report the last error,
  // so they are checked before any later call can replace it.
  EXPECT_EQ(file.Open(kModeShared), kFileNotFound);
  EXPECT_EQ(ErrorText(), "File not found");
  EXPECT_NE(DriverError().find("settings.twiq"), std::string::npos);
  // Next on a handle that never opened returns kFileNotOpen instead of reading.
  EXPECT_EQ(file.Next(), kFileNotOpen);
  // 0x99 is not an accepted open mode, so Open refuses it with kInvalidRequest.
  EXPECT_EQ(file.Open(0x99), kInvalidRequest);
  // Create makes the file but leaves the handle closed, as the next check shows, so Open is still
  // needed.
  ASSERT_EQ(file.Create(), kOk);
  EXPECT_FALSE(file.is_open()) << "create leaves the file closed";
  ASSERT_EQ(file.Open(kModeShared), kOk);
  // A second Open on the same handle returns kFileAlreadyOpen, and the first open stays in effect.
  EXPECT_EQ(file.Open(kModeShared), kFileAlreadyOpen);
  EXPECT_TRUE(file.is_open()) << "a second open leaves the first one alone";
  EXPECT_EQ(file.Create(), kFileAlreadyOpen);
  EXPECT_EQ(file.Close(), kOk);
  // Close on an already closed handle still returns kOk, so closing twice is harmless.
  EXPECT_EQ(file.Close(), kOk);

  // name_ is the shared name variable that the declaration reads. A name of spaces only counts as
  // no file, so Open returns kFileNotFound.
  name_->Set("   ");
  EXPECT_EQ(file.Open(kModeShared), kFileNotFound);
  name_->Set(Path("missing-folder/settings.twiq"));
  // Create does not make missing folders. The parent folder is absent, so Create returns
  // kFileNotFound.
  EXPECT_EQ(file.Create(), kFileNotFound);
}

TEST_F(FilesTest, CreateNeverReplacesAFileAndGivesItTheModeOfNewFiles) {
  File file = CreateOpen();
  Store(file, {1, "Main", "FLAT", "?A", 0, "kept"});
  ASSERT_EQ(file.Add(), kOk);
  file.Close();
  // These bytes are taken before the second Create, so the comparison below shows that the refused
  // Create wrote nothing.
  const std::string before = ReadBytes(name_->Get());
  File late(Declaration());
  EXPECT_EQ(late.Create(), kFileExists);
  EXPECT_EQ(ErrorText(), "File already exists");
  EXPECT_EQ(ReadBytes(name_->Get()), before);

  // Shared by the users of a host: 0666 less the umask, the lock file too.
  for (mode_t mask : {022, 002, 077}) {
    // umask is process-wide, so the old mask is restored right after CreateOpen. Examples: a mask
    // of 022 gives 0666 & ~022 = 0644, and 077 gives 0600.
    const mode_t old_mask = umask(mask);
    name_->Set(Path("mask" + std::to_string(mask) + ".twiq"));
    File shared = CreateOpen();
    umask(old_mask);
    for (const std::string& path : {name_->Get(), name_->Get() + ".lock"}) {
      struct stat st = {};
      ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
      EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << path;
    }
  }
  // No temporaries are left beside the files.
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().string().find(".new-"), std::string::npos) << entry.path();
  }
}

// One row of the sharing table: the mode the first handle holds, the mode a second handle asks
// for, and the code the second Open must return.
struct SharingCase {
  int held;
  int wanted;
  int expected;
};

TEST_F(FilesTest, ModesShareBetweenHandles) {
  const SharingCase cases[] = {
      {kModeShared, kModeShared, kOk},             // Two writers, fully shared.
      {kModeShared, kModeDenyWrite, kFileLocked},  // 22h while another writes.
      {kModeDenyWrite, kModeShared, kFileLocked},  // and the reverse.
      {kModeDenyWrite, kModeDenyWrite, kFileLocked},
      {0x40, kModeDenyWrite, kOk},  // A reader does not stop 22h...
      {kModeDenyWrite, 0x40, kOk},  // ...nor 22h a reader.
      {0x12, 0x40, kFileLocked},    // Deny all.
  };
  // The file is created once, and each case opens it with two new handles.
  File creator(Declaration());
  ASSERT_EQ(creator.Create(), kOk);
  for (const SharingCase& c : cases) {
    File first(Declaration());
    File second(Declaration());
    ASSERT_EQ(first.Open(c.held), kOk);
    // std::hex prints both modes in hex, the way the table writes them, so a failure names its
    // pair.
    EXPECT_EQ(second.Open(c.wanted), c.expected) << std::hex << c.held << " then " << c.wanted;
    // The holder closing frees the file.
    first.Close();
    // second is closed whether or not its Open succeeded. Otherwise the reopen below would fail
    // with kFileAlreadyOpen.
    second.Close();
    // Once the holder is gone, the wanted mode alone must succeed in every case.
    EXPECT_EQ(second.Open(c.wanted), kOk);
  }
}

TEST_F(FilesTest, ModesShareBetweenThreadsAndErrorsArePerThread) {
  // This thread holds the file in kModeDenyWrite for the whole test.
  File mine = CreateOpen(kModeDenyWrite);
  int theirs = -1;
  int their_error = -1;
  // The lambda captures by reference and the thread is joined at once, so theirs and their_error
  // are read only after the thread ends.
  std::thread([&] {
    File other(Declaration());
    theirs = other.Open(kModeShared);
    their_error = ErrorCode();
  }).join();
  EXPECT_EQ(theirs, kFileLocked);
  EXPECT_EQ(their_error, kFileLocked);
  // This thread made no failing call, so its error stays kOk even though the other thread's Open
  // failed.
  EXPECT_EQ(ErrorCode(), kOk) << "another thread's error is not this thread's";
  // The holding handle keeps working after the other open is refused. The file is empty, so Next
  // returns kRecordNotAvailable at once.
  ASSERT_EQ(mine.Set(kKeyUid), kOk);
  EXPECT_EQ(mine.Next(), kRecordNotAvailable);
}

TEST_F(FilesTest, ReadOnlyAccessRefusesWrites) {
  File file(Declaration());
  ASSERT_EQ(file.Create(), kOk);
  // The sharing table calls 0x40 a reader. Add on a handle opened that way must fail with
  // kAccessDenied.
  ASSERT_EQ(file.Open(0x40), kOk);
  Store(file, {1, "Main", "FLAT", "a", 0, ""});
  EXPECT_EQ(file.Add(), kAccessDenied);
}

TEST_F(FilesTest, AnotherLayoutIsRefusedAndAnAliasIsNot) {
  File file(Declaration());
  ASSERT_EQ(file.Create(), kOk);

  auto longer = Declaration();
  // Any change to record_length makes the stored layout differ, so Open returns kLayoutMismatch.
  longer->record_length += 48;  // Like the older 3021-byte layout against the current one.
  File other(longer);
  EXPECT_EQ(other.Open(kModeDenyWrite), kLayoutMismatch);
  auto rekeyed = Declaration();
  // Only the uniqueness of one key changes, and that alone also counts as a different layout.
  rekeyed->keys[kKeyLabel].unique = true;
  EXPECT_EQ(File(rekeyed).Open(kModeDenyWrite), kLayoutMismatch);

  // The same layout under another prefix and other field names is the same file.
  auto alias = TestDeclaration(name_, password_, "REC2");
  alias->fields[kText].name = "DESCRIPTION";
  File second(alias);
  EXPECT_EQ(second.Open(kModeShared), kOk);
}

TEST_F(FilesTest, AppendLeavesKeysToBuild) {
  {
    File file = CreateOpen(kModeDenyWrite);
    // Stream comes before the appends. Append stores records without updating keys, so the uids go
    // in as 3, 1, 2.
    ASSERT_EQ(file.Stream(), kOk);
    for (std::uint32_t uid : {3u, 1u, 2u}) {
      Store(file, {uid, "Main", "FLAT", "L" + std::to_string(uid), 0, ""});
      ASSERT_EQ(file.Append(), kOk);
    }
    // After Append the keys are stale, so Add returns kKeysMustBeRebuilt instead of updating them.
    EXPECT_EQ(file.Add(), kKeysMustBeRebuilt);
    // Flush runs before the handle leaves scope, so the appended records reach the file.
    ASSERT_EQ(file.Flush(), kOk);
  }
  File file(Declaration());
  // A fresh handle sees the unbuilt keys on open. The failed Open leaves the handle closed, so it
  // can be retried, and Build runs on it while closed.
  EXPECT_EQ(file.Open(kModeShared), kKeysMustBeRebuilt);
  EXPECT_EQ(file.Open(kModeShared), kKeysMustBeRebuilt) << "still unbuilt";
  ASSERT_EQ(file.Build(), kOk) << DriverError();
  ASSERT_EQ(file.Open(kModeShared), kOk);
  ASSERT_EQ(file.Set(kKeyUid), kOk);
  std::vector<std::int64_t> uids;
  while (file.Next() == kOk) uids.push_back(Number(file, kUid));
  // The rebuilt UID key reads the appended 3, 1, 2 back in the order 1, 2, 3.
  EXPECT_EQ(uids, (std::vector<std::int64_t>{1, 2, 3}));
  Store(file, {2, "Main", "FLAT", "dup", 0, ""});
  // uid 2 is already stored, so Add returns kDuplicateKey.
  EXPECT_EQ(file.Add(), kDuplicateKey) << "the unique key is enforced again";
}

TEST_F(FilesTest, BuildFindsDuplicatesAndLeavesKeysUnbuilt) {
  {
    File file = CreateOpen(kModeDenyWrite);
    for (int i = 0; i < 2; ++i) {
      Store(file, {7, "Main", "FLAT", "same uid", 0, ""});
      ASSERT_EQ(file.Append(), kOk);
    }
    // Both appended records have uid 7, so Build of the unique UID key returns kDuplicateKey.
    EXPECT_EQ(file.Build(), kDuplicateKey);
  }
  File file(Declaration());
  // The failed Build leaves the keys unbuilt. A later open still returns kKeysMustBeRebuilt, and
  // building again fails the same way.
  EXPECT_EQ(file.Open(kModeShared), kKeysMustBeRebuilt);
  EXPECT_EQ(file.Build(), kDuplicateKey);
}

struct DamageCase {
  const char* name;
  std::string bytes;
  const char* password;
  int code;
};

TEST_F(FilesTest, FilesThatAreNotOursAreReportedAndLeftAlone) {
  // A good protected and a good unprotected file to cut up.
  std::string protected_bytes;
  std::string plain_bytes;
  for (bool protect : {true, false}) {
    password_->Set(protect ? "secret" : "");
    // Both files use the same name. Removing the old one first lets CreateOpen start fresh instead
    // of finding the previous file.
    std::filesystem::remove(name_->Get());
    File file = CreateOpen(kModeDenyWrite);
    for (std::uint32_t uid = 1; uid <= 40; ++uid) {
      // Forty records, each with a 40-character text, make the plain file larger than 8192 bytes.
      // The truncation and damage cases below rely on that size.
      Store(file, {uid, "Main", "FLAT", "L" + std::to_string(uid), 0, std::string(40, 'x')});
      ASSERT_EQ(file.Add(), kOk);
    }
    file.Close();
    (protect ? protected_bytes : plain_bytes) = ReadBytes(name_->Get());
  }
  // The damage loop below starts writing at byte 8192, so the plain file must be longer than that.
  ASSERT_GT(plain_bytes.size(), 8192u);

  // Each case writes the given bytes and sets the password. Open must then return the given code
  // without changing the file.
  const DamageCase cases[] = {
      {"Empty", "", "", kDriverError},
      {"Text", std::string(5000, 'g'), "", kDriverError},
      {"TruncatedProtected", protected_bytes.substr(0, 5000), "secret", kDriverError},
      {"TruncatedPlain", plain_bytes.substr(0, 4096), "", kDriverError},
      {"PlainWithPassword", plain_bytes, "secret", kBadPassword},
      // Page-sized random bytes cannot be told from a protected file.
      {"PageSizedGarbage", std::string(8192, '\x9c'), "", kBadPassword},
  };
  for (const DamageCase& c : cases) {
    WriteBytes(name_->Get(), c.bytes);
    password_->Set(c.password);
    File file(Declaration());
    EXPECT_EQ(file.Open(kModeDenyWrite), c.code) << c.name << ": " << DriverError();
    // The file must still hold exactly the bytes written, so the refused open did not repair,
    // truncate or rewrite it.
    EXPECT_EQ(ReadBytes(name_->Get()), c.bytes) << c.name;
  }

  // Another SQLite database.
  std::filesystem::remove(name_->Get());
  sqlite3* db = nullptr;
  // sqlite3_open creates an ordinary SQLite database under the file's name, holding a table of its
  // own.
  ASSERT_EQ(sqlite3_open(name_->Get().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  const std::string foreign = ReadBytes(name_->Get());
  password_->Set("");
  File file(Declaration());
  // A valid database without the expected tables fails as kDriverError, and the driver message
  // says it is not a keyed file.
  EXPECT_EQ(file.Open(kModeDenyWrite), kDriverError);
  EXPECT_NE(DriverError().find("not a keyed file"), std::string::npos) << DriverError();
  EXPECT_EQ(ReadBytes(name_->Get()), foreign);

  // Pages damaged inside a file that opens: a read fails, nothing crashes or changes.
  std::string damaged = plain_bytes;
  // Every seventh byte from offset 8192 onward is overwritten, and the first 8192 bytes stay
  // intact.
  for (std::size_t i = 8192; i < damaged.size(); i += 7) damaged[i] = '\x5a';
  WriteBytes(name_->Get(), damaged);
  File reader(Declaration());
  // The damage may show at open or at a read, depending on which pages it reached. Both outcomes
  // are accepted, as long as the error is kDriverError.
  if (reader.Open(kModeDenyWrite) == kOk) {
    ASSERT_EQ(reader.SetFileOrder(), kOk);
    int code = kOk;
    // At most 100 reads, stopping at the first code other than kOk. Forty undamaged records would
    // end with kRecordNotAvailable, which fails the check.
    for (int i = 0; i < 100 && code == kOk; ++i) code = reader.Next();
    EXPECT_EQ(code, kDriverError);
    reader.Close();
  } else {
    EXPECT_EQ(ErrorCode(), kDriverError);
  }
  // Reading the damaged pages must not write anything back to the file.
  EXPECT_EQ(ReadBytes(name_->Get()), damaged);
}

TEST_F(FilesTest, ProtectedFileNeedsItsPasswordAndHidesItsText) {
  password_->Set("s3cret pass");
  {
    File file = CreateOpen();
    Store(file, {1, "Main", "FLAT", "WINDOW", 0, "CLEAR-TEXT-MARKER-4711"});
    ASSERT_EQ(file.Add(), kOk);
  }
  const std::string bytes = ReadBytes(name_->Get());
  // None of the stored text, the label or SQLite's plain header string may appear in the bytes of
  // a protected file.
  EXPECT_EQ(bytes.find("CLEAR-TEXT-MARKER"), std::string::npos);
  EXPECT_EQ(bytes.find("WINDOW"), std::string::npos);
  EXPECT_EQ(bytes.find("SQLite format"), std::string::npos);

  // An empty string, spaces only, a prefix of the password and a change of letter case all fail.
  // The password must match in full, with its case.
  for (const char* wrong : {"", "   ", "s3cret", "S3CRET PASS"}) {
    password_->Set(wrong);
    File file(Declaration());
    EXPECT_EQ(file.Open(kModeShared), kBadPassword) << "'" << wrong << "'";
    EXPECT_EQ(ErrorText(), "Invalid or missing password");
  }
  password_->Set("s3cret pass  ");  // Trailing spaces of the variable do not count.
  File file(Declaration());
  ASSERT_EQ(file.Open(kModeShared), kOk) << DriverError();
  ASSERT_EQ(file.Get(kKeyUid), kRecordNotFound);  // The buffer holds UID 0.
  // Setting UID to 1 in the record buffer lets the key lookup find the stored record.
  WriteNumber(file.RecordBlock(), file.declaration().fields[kUid], 1);
  ASSERT_EQ(file.Get(kKeyUid), kOk);
  EXPECT_EQ(Clipped(file, kText), "CLEAR-TEXT-MARKER-4711");
  file.Close();

  // The file is plain SQLCipher: keyed with the password, it reads without us.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(name_->Get().c_str(), &db), SQLITE_OK);
  // sqlite3_key is SQLCipher's keying call. 11 is the byte length of the password without the
  // trailing spaces.
  ASSERT_EQ(sqlite3_key(db, "s3cret pass", 11), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // The page size is set to 4096 before the first query, so this connection reads the pages with
  // the size the driver used.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM twiq_records", -1, &stmt, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
  sqlite3_finalize(stmt);
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // cipher_version returns a non-empty row here, which confirms that the library linked in is
  // SQLCipher.
  EXPECT_NE(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))), "");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(FilesTest, CopyAndRemove) {
  password_->Set("pw");
  File file = CreateOpen();
  Store(file, {1, "Main", "FLAT", "a", 0, "copied"});
  ASSERT_EQ(file.Add(), kOk);
  const std::string backup = Path("settings.twiq.01bak");
  ASSERT_EQ(file.Begin(1), kOk);
  // Copy is refused while a transaction is open on the handle, and allowed again after Rollback.
  EXPECT_EQ(file.Copy(backup), kTransactionActive);
  ASSERT_EQ(file.Rollback(), kOk);
  ASSERT_EQ(file.Copy(backup), kOk) << DriverError();
  // Copying onto the handle's own file returns kOk.
  EXPECT_EQ(file.Copy(name_->Get()), kOk) << "a copy onto itself changes nothing";

  // The copy has the records and the password.
  File copy(Declaration());
  // The name is set on this handle itself, so it no longer follows the shared name variable.
  ASSERT_EQ(copy.SetProperty(kPropFileName, backup), kOk);
  EXPECT_EQ(copy.GetProperty(kPropFileName), backup);
  ASSERT_EQ(copy.Open(kModeShared), kOk) << DriverError();
  // Only UID 1 matters for the lookup, so the other fields are left blank.
  Store(copy, {1, "", "", "", 0, ""});
  ASSERT_EQ(copy.Get(kKeyUid), kOk);
  EXPECT_EQ(Clipped(copy, kText), "copied");
  // A destination in use is not replaced.
  EXPECT_EQ(file.Copy(backup), kFileLocked);
  // Remove on a handle that has its own file open returns kFileAlreadyOpen, not kFileLocked.
  EXPECT_EQ(copy.Remove(), kFileAlreadyOpen);
  copy.Close();

  // Replacing a file that exists, from a closed handle.
  file.Close();
  // copy is closed but still names the backup. Copying it over the existing original replaces that
  // file, which then opens normally.
  ASSERT_EQ(copy.Copy(name_->Get()), kOk) << DriverError();
  ASSERT_EQ(file.Open(kModeShared), kOk);
  file.Close();

  // Remove: not while another handle has it open.
  File holder(Declaration());
  ASSERT_EQ(holder.Open(kModeShared), kOk);
  // holder has the file open, so Remove through another handle returns kFileLocked.
  EXPECT_EQ(file.Remove(), kFileLocked);
  holder.Close();
  ASSERT_EQ(file.Remove(), kOk);
  EXPECT_EQ(file.Open(kModeShared), kFileNotFound);
  // A second Remove finds no file and returns kFileNotFound.
  EXPECT_EQ(file.Remove(), kFileNotFound);
  // Remove deletes the .lock file as well, and the backup stays in place.
  EXPECT_FALSE(std::filesystem::exists(name_->Get() + ".lock"));
  EXPECT_TRUE(std::filesystem::exists(backup));
}

TEST_F(FilesTest, NamesPasswordsPropertiesAndOptions) {
  // Declarations sharing the variables follow them; a handle's own name wins.
  File first(Declaration());
  File second(TestDeclaration(name_, password_, "REC2"));
  // Trailing spaces in the shared name are dropped, as the GetProperty check below shows.
  name_->Set(Path("one.twiq  "));
  ASSERT_EQ(first.Create(), kOk);
  // second was built on the same name variable, so it opens the file that first just created under
  // the changed name.
  ASSERT_EQ(second.Open(kModeShared), kOk);
  EXPECT_EQ(second.GetProperty(kPropFileName), Path("one.twiq"));
  second.Close();
  // Setting the name or password property on a handle replaces what that handle read from the
  // shared variables.
  ASSERT_EQ(second.SetProperty(kPropFileName, Path("two.twiq")), kOk);
  ASSERT_EQ(second.SetProperty(kPropFilePassword, "pw2"), kOk);
  ASSERT_EQ(second.Create(), kOk);
  // first still follows the shared name, unaffected by second's own name.
  EXPECT_EQ(first.Open(kModeShared), kOk) << "still the shared name";
  EXPECT_EQ(first.GetProperty(kPropFileName), Path("one.twiq"));
  first.Close();
  ASSERT_EQ(first.SetProperty(kPropFileName, Path("two.twiq")), kOk);
  // two.twiq was created with the password pw2, while first still uses the shared password, so
  // Open returns kBadPassword.
  EXPECT_EQ(first.Open(kModeShared), kBadPassword);
  // UseSharedVariables drops the handle's own name and follows the shared variable again.
  second.UseSharedVariables();
  EXPECT_EQ(second.GetProperty(kPropFileName), Path("one.twiq"));

  // The record block property can be read but not set: setting it returns kInvalidRequest.
  EXPECT_EQ(first.GetProperty(kPropRecordBlock), "108");
  EXPECT_EQ(first.SetProperty(kPropRecordBlock, "1"), kInvalidRequest);
  // An unknown property code returns an empty string and sets this thread's error to
  // kInvalidRequest.
  EXPECT_EQ(first.GetProperty(0x1234), "");
  EXPECT_EQ(ErrorCode(), kInvalidRequest);
  // Read-ahead refuses negative values.
  EXPECT_EQ(first.SetProperty(kPropReadAhead, "-1"), kInvalidRequest);

  // Option names are matched without regard to case, spaces around = are allowed, and 0 is
  // accepted.
  for (const char* ok : {"Recover=10", "RECOVER = 3", "recover=0"}) {
    EXPECT_EQ(first.SendOption(ok), kOk) << ok;
  }
  // Refused inputs: a missing or empty value, a negative or non-numeric value, an unknown option
  // name, and an empty string.
  for (const char* bad : {"Recover", "Recover=", "Recover=-1", "Recover=ten", "Bogus=1", ""}) {
    EXPECT_EQ(first.SendOption(bad), kInvalidRequest) << bad;
  }
}

TEST_F(FilesTest, InvalidDeclarationsFailEveryOperation) {
  auto overlong = Declaration();
  overlong->fields[kText].width = 41;  // Ends beyond the record.
  auto unknown = Declaration();
  unknown->keys[kKeyLabel].components.push_back("NOSUCHFIELD");
  auto wide = Declaration();
  wide->record_length = 1000;
  wide->fields[kText].width = 900;
  wide->keys.push_back({"WIDE", {"TEXT"}, false});  // A position could not hold it.
  for (const auto& d : {overlong, unknown, wide}) {
    // Validate returns an empty string for a valid declaration and a message otherwise. Every
    // invalid declaration must also make Create and Open return kInvalidRequest.
    EXPECT_NE(d->Validate(), "");
    File file(d);
    EXPECT_EQ(file.Create(), kInvalidRequest);
    EXPECT_EQ(file.Open(kModeShared), kInvalidRequest);
  }
  // The unchanged test declaration is valid, so each failure above comes from its own edit.
  EXPECT_EQ(Declaration()->Validate(), "");
}

}  // namespace
}  // namespace rt::keyfile::testing
