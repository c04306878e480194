#include "runtime/window/tab_chain.h"

#include <algorithm>
#include <cctype>

#include "runtime/window/property_codes.h"

namespace rt {
namespace {

// Kinds the user works with: text inputs, lists, buttons, check boxes, radios, sheets and
// custom controls (prompts, strings, boxes and containers only show).
bool KindHoldsFocus(ControlType type) {
  return IsTextInput(type) || IsListControl(type) || type == ControlType::kButton ||
         type == ControlType::kCheck || type == ControlType::kRadio ||
         type == ControlType::kSheet || type == ControlType::kCustom;
}

// The option group a radio belongs to; 0 for anything else.
int GroupOf(const Window& w, int feq) {
  if (feq <= 0 || w.TypeOf(feq) != ControlType::kRadio) return 0;
  const int parent = w.ParentOf(feq);
  return parent != 0 && w.TypeOf(parent) == ControlType::kOption ? parent : 0;
}

// The radio of `option` that stands for the group in the tab order: the chosen one when it can
// hold the focus, else the first that can; 0 when none can.
int GroupStop(const Window& w, int option) {
  const std::vector<int> radios = RadiosOf(w, option);
  const int chosen = w.Choice(option);
  if (chosen >= 1 && chosen <= static_cast<int>(radios.size()) &&
      CanHoldFocus(w, radios[chosen - 1])) {
    return radios[chosen - 1];
  }
  for (int r : radios) {
    if (CanHoldFocus(w, r)) return r;
  }
  return 0;
}

struct Stop {
  size_t place;  // index in TabOrder
  int feq;
  int group;  // option group of a radio stop, else 0
};

std::vector<Stop> Stops(const Window& w, const std::vector<int>& order) {
  std::vector<Stop> stops;
  std::vector<int> groups_seen;
  for (size_t i = 0; i < order.size(); ++i) {
    const int f = order[i];
    const int group = GroupOf(w, f);
    if (group != 0) {
      if (std::find(groups_seen.begin(), groups_seen.end(), group) != groups_seen.end()) continue;
      groups_seen.push_back(group);
      const int stop = GroupStop(w, group);
      if (stop != 0 && w.Get(stop, prop::kSkip).AsInt() == 0) stops.push_back({i, stop, group});
      continue;
    }
    if (CanHoldFocus(w, f) && w.Get(f, prop::kSkip).AsInt() == 0) stops.push_back({i, f, 0});
  }
  return stops;
}

}  // namespace

bool IsEnabled(const Window& w, int feq) {
  for (int f = feq, guard = 0; f != 0 && guard < 1000; f = w.ParentOf(f), ++guard) {
    if (w.Get(f, prop::kDisabled).AsInt() != 0) return false;
  }
  return w.Get(0, prop::kDisabled).AsInt() == 0;
}

bool CanHoldFocus(const Window& w, int feq) {
  return feq > 0 && w.HasControl(feq) && KindHoldsFocus(w.TypeOf(feq)) && w.IsVisible(feq) &&
         IsEnabled(w, feq);
}

std::vector<int> TabOrder(const Window& w) {
  std::vector<int> order = w.TabChain();
  for (int f : w.Fields()) {
    if (f > 0 && std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
  }
  return order;
}

std::vector<int> RadiosOf(const Window& w, int option) {
  std::vector<int> radios;
  for (int f : w.Fields()) {
    if (f > 0 && w.ParentOf(f) == option && w.TypeOf(f) == ControlType::kRadio) {
      radios.push_back(f);
    }
  }
  return radios;
}

std::vector<int> TabStops(const Window& w) {
  std::vector<int> feqs;
  for (const Stop& s : Stops(w, TabOrder(w))) feqs.push_back(s.feq);
  return feqs;
}

int NextTabStop(const Window& w, int from, bool backwards) {
  const std::vector<int> order = TabOrder(w);
  std::vector<Stop> stops = Stops(w, order);
  // Never back into the group the focus is in: its stop is where the focus already is.
  const int own_group = GroupOf(w, from);
  if (own_group != 0) {
    std::erase_if(stops, [&](const Stop& s) { return s.group == own_group; });
  } else {
    std::erase_if(stops, [&](const Stop& s) { return s.feq == from; });
  }
  if (stops.empty()) return 0;
  auto at = std::find(order.begin(), order.end(), from);
  if (from == 0 || at == order.end()) return backwards ? stops.back().feq : stops.front().feq;
  const size_t place = static_cast<size_t>(at - order.begin());
  if (backwards) {
    for (auto it = stops.rbegin(); it != stops.rend(); ++it) {
      if (it->place < place) return it->feq;
    }
    return stops.back().feq;
  }
  for (const Stop& s : stops) {
    if (s.place > place) return s.feq;
  }
  return stops.front().feq;
}

int FocusTargetFor(const Window& w, int feq) {
  if (feq <= 0 || !w.HasControl(feq)) return 0;
  if (CanHoldFocus(w, feq)) return feq;
  if (w.TypeOf(feq) == ControlType::kOption) {
    if (const int stop = GroupStop(w, feq)) return stop;
  }
  const int next = NextTabStop(w, feq, false);
  return next;
}

char MnemonicOf(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;  // a literal ampersand
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i + 1]);
    return std::isalnum(c) ? static_cast<char>(std::toupper(c)) : 0;
  }
  return 0;
}

int MnemonicControl(const Window& w, char letter) {
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (wanted == 0) return 0;
  for (int f : TabOrder(w)) {
    const ControlType type = w.TypeOf(f);
    if (type == ControlType::kMenu || type == ControlType::kItem) continue;
    if (MnemonicOf(w.Get(f, prop::kText).AsText()) != wanted) continue;
    // A tab shows while its sheet does, whichever tab is chosen.
    const int shown_as = type == ControlType::kTab ? w.ParentOf(f) : f;
    if (w.IsVisible(shown_as) && IsEnabled(w, f)) return f;
  }
  return 0;
}

int SheetFor(const Window& w, int feq) {
  for (int f = feq, guard = 0; f > 0 && guard < 1000; f = w.ParentOf(f), ++guard) {
    if (w.TypeOf(f) == ControlType::kSheet) return f;
  }
  for (int f : TabOrder(w)) {
    if (w.TypeOf(f) == ControlType::kSheet && w.IsVisible(f) && IsEnabled(w, f)) return f;
  }
  return 0;
}

int TabCount(const Window& w, int sheet) {
  int tabs = 0;
  for (int f : w.Fields()) {
    if (f > 0 && w.ParentOf(f) == sheet && w.TypeOf(f) == ControlType::kTab) ++tabs;
  }
  return tabs;
}

}  // namespace rt
