/*
 * Keeps the tab chain as a doubly linked list held in a hash map from field equate to its previous
 * and next neighbours, with first_ and last_ marking the ends and 0 meaning no neighbour. Every
 * change goes through Remove and InsertAfter, which patch both neighbours and the ends so the two
 * directions stay consistent.
 */
#include "runtime/window/tab_links.h"

namespace rt {

void TabLinks::Append(int feq) { InsertAfter(feq, last_); }

void TabLinks::Remove(int feq) {
  auto it = links_.find(feq);
  if (it == links_.end()) return;
  const Link link = it->second;
  links_.erase(it);
  if (link.previous != 0) {
    links_[link.previous].next = link.next;
  } else {
    first_ = link.next;
  }
  if (link.next != 0) {
    links_[link.next].previous = link.previous;
  } else {
    last_ = link.previous;
  }
}

void TabLinks::MoveAfter(int feq, int after) {
  Remove(feq);
  // Remove runs first, so when `after` is `feq` itself it is already gone from links_ and the
  // control goes last: chain 3,5,7 with MoveAfter(5, 5) becomes 3,7,5.
  InsertAfter(feq, after != 0 && links_.count(after) ? after : last_);
}

int TabLinks::Previous(int feq) const {
  auto it = links_.find(feq);
  return it == links_.end() ? 0 : it->second.previous;
}

std::vector<int> TabLinks::ToVector() const {
  std::vector<int> out;
  out.reserve(links_.size());
  for (int feq = first_; feq != 0; feq = links_.at(feq).next) out.push_back(feq);
  return out;
}

void TabLinks::InsertAfter(int feq, int after) {
  const int next = after == 0 ? first_ : links_[after].next;
  links_[feq] = Link{after, next};
  if (after != 0) {
    links_[after].next = feq;
  } else {
    first_ = feq;
  }
  if (next != 0) {
    links_[next].previous = feq;
  } else {
    last_ = feq;
  }
}

}  // namespace rt
