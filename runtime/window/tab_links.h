// rt::TabLinks: a window's tab chain as the model stores it.
//
// A sequence of distinct positive field equates, linked both ways by field equate, so that
// appending, removing, moving a control to directly after another and asking which control
// one follows each take constant time: a window of thousands of controls gets its tab order
// from one Follows write per control without a pass over the chain per write.
// Not thread-safe: the owning window's lock guards it.
#ifndef RUNTIME_WINDOW_TAB_LINKS_H_
#define RUNTIME_WINDOW_TAB_LINKS_H_

#include <unordered_map>
#include <vector>

namespace rt {

class TabLinks {
 public:
  // Puts `feq` last. REQUIRES: feq > 0 and not in the chain.
  void Append(int feq);
  // Takes `feq` out of the chain; nothing happens when it is not in it.
  void Remove(int feq);
  // Moves (or puts) `feq` to directly after `after`; to the end when `after` is not in the
  // chain once `feq` is taken out (in particular when it is `feq` itself). REQUIRES: feq > 0.
  void MoveAfter(int feq, int after);
  // The control `feq` directly follows; 0 when it is first or not in the chain.
  int Previous(int feq) const;
  // The chain from first to last.
  std::vector<int> ToVector() const;

 private:
  struct Link {
    int previous = 0;  // 0: none (field equate 0, the window, is never in the chain)
    int next = 0;
  };
  void InsertAfter(int feq, int after);  // after == 0: first

  std::unordered_map<int, Link> links_;
  int first_ = 0;
  int last_ = 0;
};

}  // namespace rt

#endif  // RUNTIME_WINDOW_TAB_LINKS_H_
