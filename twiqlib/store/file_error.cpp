/*
 * Records the calling thread's key-file error state as a FileError with every text cut to
 * kFileErrorTextLimit, keeps one process-wide copy under a mutex, and turns an error into a
 * one-line description. KeepFileError overwrites the kept copy, TakeKeptFileError hands it over
 * and leaves an empty one, and PeekKeptFileError copies it and leaves it in place.
 */
#include "twiqlib/store/file_error.h"

#include <mutex>
#include <string>
#include <utility>

#include "runtime/keyfile/errors.h"
#include "runtime/value/text.h"

namespace twiq {
namespace {

struct KeptFileError {
  std::mutex mutex;
  FileError error;  // GUARDED_BY(mutex)
};

KeptFileError& Kept() {
  static KeptFileError* kept = new KeptFileError();  // never destroyed: usable at exit
  return *kept;
}

std::string Cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

FileError CutTexts(FileError error) {
  error.text = Cut(std::move(error.text), kFileErrorTextLimit);
  error.driver_code = Cut(std::move(error.driver_code), kFileErrorTextLimit);
  error.driver_message = Cut(std::move(error.driver_message), kFileErrorTextLimit);
  return error;
}

}  // namespace

FileError CurrentFileError() {
  FileError error;
  error.code = rt::keyfile::ErrorCode();
  error.text = rt::keyfile::ErrorText();
  error.driver_code = std::to_string(rt::keyfile::DriverErrorCode());
  error.driver_message = rt::keyfile::DriverError();
  return CutTexts(std::move(error));
}

void KeepFileError(const FileError& error) {
  // Cut before taking the lock, so the lock is held only for the move.
  FileError cut = CutTexts(error);
  std::lock_guard<std::mutex> lock(Kept().mutex);
  Kept().error = std::move(cut);
}

FileError TakeKeptFileError() {
  std::lock_guard<std::mutex> lock(Kept().mutex);
  // Any later take or peek sees an empty FileError until the next KeepFileError.
  return std::exchange(Kept().error, FileError{});
}

FileError PeekKeptFileError() {
  std::lock_guard<std::mutex> lock(Kept().mutex);
  return Kept().error;
}

std::string DescribeFileError(const FileError& error) {
  std::string description;
  // The driver's own message says more, and names the file and record, for these.
  if (error.code == rt::keyfile::kDriverError || error.code == rt::keyfile::kRecordDamaged ||
      error.code == 100) {
    description = rt::Clip(error.driver_message) + " (" + rt::Clip(error.driver_code) + ")";
  } else {
    description = rt::Clip(error.text) + " (" + std::to_string(error.code) + ")";
  }
  // The limit applies to the joined text, so a long message can cut off the code in parentheses.
  return Cut(std::move(description), kDescriptionLimit);
}

}  // namespace twiq
