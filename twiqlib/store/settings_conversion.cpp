#include "twiqlib/store/settings_conversion.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "twiqlib/store/win_file.h"

namespace twiq {
namespace {

namespace kf = rt::keyfile;

constexpr const char* kReadAhead = "1000";  // records fetched at once while copying

// A handle on `declaration` with its own buffer, named and protected as given.
struct OwnHandle {
  OwnHandle(std::shared_ptr<const kf::FileDeclaration> declaration, const std::string& name,
            const std::string& password)
      : buffer(declaration->record_length), file(std::move(declaration)) {
    file.Bind(buffer);
    file.SetProperty(kf::kPropFileName, name);
    file.SetProperty(kf::kPropFilePassword, password);
  }
  std::vector<std::byte> buffer;
  kf::File file;
};

// The steps of one conversion; each returns 0 or the failing operation's code, which the
// observer has heard of.
class Conversion {
 public:
  Conversion(const SettingsConversion& plan, ConversionObserver& observer)
      : plan_(plan),
        observer_(observer),
        temporary_(TemporaryPath(plan)),
        old_(plan.old_layout, plan.file_name, plan.old_password),
        new_(plan.new_layout, temporary_, plan.new_password) {}

  int Run() {
    int rc = OpenOld();
    if (rc == kf::kOk) rc = BuildNew();
    if (rc == kf::kOk) rc = Check(KeepBackup(), ConversionStep::kBackedUp);
    if (rc == kf::kOk) rc = Check(old_.file.ReplaceWith(temporary_), ConversionStep::kReplaced);
    if (rc != kf::kOk) Abandon();
    return rc;
  }

 private:
  int Check(int rc, ConversionStep step) {
    if (rc != kf::kOk) {
      observer_.Failed();
      return rc;
    }
    observer_.Reached(step);
    return kf::kOk;
  }
  int Fail(int rc) {
    observer_.Failed();
    return rc;
  }

  int OpenOld() {
    int rc = Check(old_.file.Open(kf::kModeDenyWrite), ConversionStep::kOldOpened);
    if (rc != kf::kOk) return rc;
    // Only once the old file is held: a second conversion of it must not touch the temporary
    // of the one running.
    rc = new_.file.Remove();
    if (rc != kf::kOk && rc != kf::kFileNotFound) return Fail(rc);
    observer_.Reached(ConversionStep::kLeftoverRemoved);
    return kf::kOk;
  }

  int BuildNew() {
    int rc = new_.file.Create();
    if (rc == kf::kOk) rc = new_.file.Open(kf::kModeDenyWrite);
    if (rc != kf::kOk) return Fail(rc);
    new_created_ = true;
    observer_.Reached(ConversionStep::kNewOpened);
    if ((rc = old_.file.Stream()) != kf::kOk || (rc = new_.file.Stream()) != kf::kOk) {
      return Fail(rc);
    }
    old_.file.SetProperty(kf::kPropReadAhead, kReadAhead);
    old_.file.SetFileOrder();
    observer_.Started();
    started_ = true;
    const bool blobs = !plan_.old_layout->blob.empty() && !plan_.new_layout->blob.empty();
    const size_t carried = std::min(old_.buffer.size(), new_.buffer.size());
    uint32_t count = 0;
    while (true) {
      rc = old_.file.Next();
      if (rc == kf::kRecordNotAvailable) break;
      if (rc != kf::kOk) return Fail(rc);
      // As a fixed text is assigned: the old record's bytes first, spaces after them.
      std::memcpy(new_.buffer.data(), old_.buffer.data(), carried);
      std::memset(new_.buffer.data() + carried, ' ', new_.buffer.size() - carried);
      if (blobs && old_.file.BlobSize() > 0) new_.file.SetBlob(old_.file.BlobData());
      rc = new_.file.Append();
      if (rc != kf::kOk) return Fail(rc);
      if (blobs && new_.file.BlobSize() > 0) new_.file.SetBlobSize(0);
      observer_.Copied(++count);
    }
    if ((rc = new_.file.Flush()) != kf::kOk || (rc = old_.file.Flush()) != kf::kOk) {
      return Fail(rc);
    }
    observer_.Reached(ConversionStep::kCopyFinished);
    if ((rc = Check(new_.file.Build(), ConversionStep::kKeysBuilt)) != kf::kOk) return rc;
    Ended();
    return Check(new_.file.Close(), ConversionStep::kNewClosed);
  }

  // Keeps the old file under the backup name: as a second name of the same file (a hard
  // link, made under a name of its own and renamed over any earlier backup, the folder
  // synced), which costs nothing however large the file is; the old file's log is merged
  // into it when the old file is closed for the replacement. Where the file system has no
  // hard links, a copy.
  int KeepBackup() {
    const std::string link_name = plan_.backup + ".link";
    unlink(link_name.c_str());
    if (link(plan_.file_name.c_str(), link_name.c_str()) == 0) {
      if (rename(link_name.c_str(), plan_.backup.c_str()) == 0) {
        // A backup that already was this file (left by a conversion killed after this step)
        // makes the rename do nothing, and the link would stay.
        unlink(link_name.c_str());
        SyncFolder(plan_.backup);
        backup_linked_ = true;
        return kf::kOk;
      }
      unlink(link_name.c_str());
    }
    return old_.file.Copy(plan_.backup);
  }

  static void SyncFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
  }

  // After a stop: both files closed, the old one as it was, the temporary gone.
  void Abandon() {
    Ended();
    new_.file.Close();
    old_.file.Close();
    // A backup that is only a second name of the old file would change with it from now on.
    if (backup_linked_) unlink(plan_.backup.c_str());
    if (new_created_) {
      new_.file.Remove();
      std::remove(temporary_.c_str());  // whatever a failed create left under the name
    }
  }

  void Ended() {
    if (started_) observer_.Ended();
    started_ = false;
  }

  const SettingsConversion& plan_;
  ConversionObserver& observer_;
  const std::string temporary_;
  OwnHandle old_;
  OwnHandle new_;
  bool new_created_ = false;
  bool backup_linked_ = false;
  bool started_ = false;
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ConversionObserver::~ConversionObserver() = default;

SettingsConversion ProtectionConversion(const std::string& file_name, const std::string& password) {
  SettingsConversion c;
  c.file_name = file_name;
  c.old_layout = WinDeclaration();
  c.new_layout = Win2Declaration();
  c.new_password = password;
  c.temporary = std::string(kProtectionTemporary);
  c.backup = file_name + std::string(kProtectionBackupSuffix);
  return c;
}

SettingsConversion LayoutConversion(const std::string& file_name, const std::string& password,
                                    std::shared_ptr<const rt::keyfile::FileDeclaration> old_layout,
                                    std::shared_ptr<const rt::keyfile::FileDeclaration> new_layout,
                                    int number) {
  SettingsConversion c;
  c.file_name = file_name;
  c.old_layout = std::move(old_layout);
  c.new_layout = std::move(new_layout);
  c.old_password = password;
  c.new_password = password;
  c.temporary = std::string(kLayoutTemporary);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", number);
  c.backup = file_name + "." + digits + ".bak";
  return c;
}

std::string TemporaryPath(const SettingsConversion& conversion) {
  return FolderOf(conversion.file_name) + conversion.temporary;
}

int ConvertSettingsFile(const SettingsConversion& conversion, ConversionObserver& observer) {
  return Conversion(conversion, observer).Run();
}

}  // namespace twiq
