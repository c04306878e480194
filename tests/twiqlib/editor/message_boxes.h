// Scripted answers to the library's message boxes, for tests that play its user.
#ifndef TESTS_TWIQLIB_EDITOR_MESSAGE_BOXES_H_
#define TESTS_TWIQLIB_EDITOR_MESSAGE_BOXES_H_

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "twiqlib/bindings/message_box.h"

namespace twiq::testing {

inline constexpr int kOk = 1, kYes = 2, kNo = 4, kRetry = 16, kCancel = 64;

// Answers the library's message boxes in turn from a list, recording their texts; a box
// beyond the list fails the test and gets its default button. Installed for its lifetime.
class Boxes {
 public:
  Boxes() {
    previous_ = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
      std::lock_guard lock(mu_);
      texts_.push_back(r.text);
      if (answers_.empty()) {
        ADD_FAILURE() << "unexpected message box: " << r.text;
        return r.default_button;
      }
      const int answer = answers_.front();
      answers_.erase(answers_.begin());
      return answer;
    });
  }
  ~Boxes() { SetMessageBoxHandler(std::move(previous_)); }
  Boxes(const Boxes&) = delete;
  Boxes& operator=(const Boxes&) = delete;

  void Answer(int button) {
    std::lock_guard lock(mu_);
    answers_.push_back(button);
  }
  // The texts shown since the last call.
  std::vector<std::string> Texts() {
    std::lock_guard lock(mu_);
    return std::exchange(texts_, {});
  }

 private:
  std::mutex mu_;
  std::vector<int> answers_;
  std::vector<std::string> texts_;
  MessageBoxHandler previous_;
};

}  // namespace twiq::testing

#endif  // TESTS_TWIQLIB_EDITOR_MESSAGE_BOXES_H_
