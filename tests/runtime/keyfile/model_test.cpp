// The driver against a model: random adds, puts, deletes, positioning, reads in both
// directions, positions and views, with read-ahead 0, 3 and 64, compared step by step with
// an ordered map that orders records as the keys do (string components without regard to
// letter case, ties by the order of adding).

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "runtime/keyfile/view.h"
#include "tests/runtime/keyfile/keyfile_test_util.h"

namespace rt::keyfile::testing {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A record's place in the label key: (PROC, MARKER, LABEL) upper-cased, then the rowid.
using LabelKey = std::tuple<std::string, std::string, std::string>;
using Place = std::pair<LabelKey, std::int64_t>;

struct Model {
  std::map<Place, TestRecord> records;  // in the order of the label key
  std::int64_t NextRowid() const {
    std::int64_t highest = 0;
    for (const auto& [place, r] : records) highest = std::max(highest, place.second);
    return highest + 1;
  }
  static LabelKey KeyOf(const TestRecord& r) {
    return {Upper(r.proc), Upper(r.marker), Upper(r.label)};
  }
};

// Where the file's sequence stands, in model terms.
struct Cursor {
  enum Kind { kStart, kValue, kAfter } kind = kStart;
  Place at;  // kValue: the key value (rowid unused); kAfter: the record last read
};

// The record the next read in `forward` direction returns; nullptr at the end.
const std::pair<const Place, TestRecord>* Step(const Model& m, const Cursor& c, bool forward) {
  const auto& rs = m.records;
  if (c.kind == Cursor::kStart) {
    if (rs.empty()) return nullptr;
    return forward ? &*rs.begin() : &*rs.rbegin();
  }
  if (forward) {
    for (const auto& entry : rs) {
      const bool after =
          c.kind == Cursor::kValue ? entry.first.first >= c.at.first : entry.first > c.at;
      if (after) return &entry;
    }
    return nullptr;
  }
  for (auto it = rs.rbegin(); it != rs.rend(); ++it) {
    const bool before = c.kind == Cursor::kValue ? it->first.first <= c.at.first : it->first < c.at;
    if (before) return &*it;
  }
  return nullptr;
}

class ModelTest : public KeyfileTest, public ::testing::WithParamInterface<int> {};

TEST_P(ModelTest, RandomOperationsMatchTheModel) {
  const int read_ahead = GetParam();
  File file = CreateOpen();
  ASSERT_EQ(file.SetProperty(kPropReadAhead, std::to_string(read_ahead)), kOk);
  std::mt19937 random(20261212u + static_cast<unsigned>(read_ahead));
  auto pick = [&](std::initializer_list<const char*> options) {
    return std::string(*(options.begin() + random() % options.size()));
  };
  auto random_record = [&](std::uint32_t uid) {
    return TestRecord{uid,
                      pick({"Main", "MAIN", "other"}),
                      pick({"a", "A", "b"}),
                      pick({"?X1", "?x1", "?X2", "?X3", "?Y"}),
                      static_cast<std::int32_t>(random() % 10),
                      "t" + std::to_string(random() % 1000)};
  };

  Model model;
  Cursor cursor;
  std::optional<Place> current;  // the model's current record
  std::uint32_t next_uid = 1;
  auto expect_buffer = [&](const TestRecord& r, const std::string& what) {
    EXPECT_EQ(Number(file, kUid), r.uid) << what;
    EXPECT_EQ(Clipped(file, kLabel), r.label) << what;
    EXPECT_EQ(Clipped(file, kText), r.text) << what;
  };

  for (int step = 0; step < 1500; ++step) {
    const int op = static_cast<int>(random() % 100);
    const std::string what = "step " + std::to_string(step) + " op " + std::to_string(op);
    if (op < 22) {  // add
      const TestRecord r = random_record(next_uid++);
      Store(file, r);
      ASSERT_EQ(file.Add(), kOk) << what << ": " << DriverError();
      const Place place{Model::KeyOf(r), model.NextRowid()};
      model.records[place] = r;
      current = place;
    } else if (op < 32 && current) {  // put: new label and text, same record
      TestRecord r = model.records.at(*current);
      const TestRecord fresh = random_record(r.uid);
      r.label = fresh.label;
      r.text = fresh.text;
      Store(file, r);
      ASSERT_EQ(file.Put(), kOk) << what << ": " << DriverError();
      model.records.erase(*current);
      current = Place{Model::KeyOf(r), current->second};
      model.records[*current] = r;
    } else if (op < 38 && current) {  // delete
      ASSERT_EQ(file.Delete(), kOk) << what << ": " << DriverError();
      model.records.erase(*current);
      current.reset();
    } else if (op < 42) {  // to the start of the key
      ASSERT_EQ(file.Set(kKeyLabel), kOk);
      cursor = Cursor{};
    } else if (op < 48) {  // to a key value
      const TestRecord r = random_record(0);
      Store(file, r);
      ASSERT_EQ(file.SetToValue(kKeyLabel), kOk);
      cursor = Cursor{Cursor::kValue, {Model::KeyOf(r), 0}};
    } else if (op < 80) {  // next or previous
      const bool forward = op < 66;
      const auto* expected = Step(model, cursor, forward);
      const int rc = forward ? file.Next() : file.Previous();
      if (expected == nullptr) {
        EXPECT_EQ(rc, kRecordNotAvailable) << what;
        continue;
      }
      ASSERT_EQ(rc, kOk) << what << ": " << DriverError();
      expect_buffer(expected->second, what);
      cursor = Cursor{Cursor::kAfter, expected->first};
      current = expected->first;
    } else if (op < 88 && current) {  // position, read elsewhere, read it again
      const std::string position = file.Position(kKeyLabel);
      const TestRecord kept = model.records.at(*current);
      Store(file, random_record(0));
      ASSERT_EQ(file.Reget(position), kOk) << what;
      expect_buffer(kept, what);
    } else if (op < 92) {  // get by key: the first added of its duplicates
      const TestRecord probe = random_record(0);
      Store(file, probe);
      const int rc = file.Get(kKeyLabel);
      const auto it = model.records.lower_bound(Place{Model::KeyOf(probe), 0});
      if (it == model.records.end() || it->first.first != Model::KeyOf(probe)) {
        EXPECT_EQ(rc, kRecordNotFound) << what;
        continue;
      }
      ASSERT_EQ(rc, kOk) << what;
      expect_buffer(it->second, what);
      current = it->first;
    } else if (op < 100) {  // a filtered view, read whole both ways
      View view(file, kKeyLabel);
      const int feq_limit = static_cast<int>(random() % 10);
      ASSERT_EQ(
          view.SetFilter("UPPER(REC:MARKER) = 'A' AND REC:FEQ < " + std::to_string(feq_limit)), kOk)
          << DriverError();
      ASSERT_EQ(file.Set(kKeyLabel), kOk);
      cursor = Cursor{};
      ASSERT_EQ(view.Open(), kOk) << DriverError();
      std::vector<std::uint32_t> expected, forward, backward;
      for (const auto& [place, r] : model.records) {
        if (Upper(r.marker) == "A" && r.feq < feq_limit) expected.push_back(r.uid);
      }
      while (view.Next() == kOk) forward.push_back(static_cast<std::uint32_t>(Number(file, kUid)));
      ASSERT_EQ(view.Set(), kOk);
      while (view.Previous() == kOk) {
        backward.insert(backward.begin(), static_cast<std::uint32_t>(Number(file, kUid)));
      }
      EXPECT_EQ(forward, expected) << what;
      EXPECT_EQ(backward, expected) << what;
      view.Close();
      file.ClearCurrent();
      current.reset();
    }
    if (HasFatalFailure() || HasFailure()) return;
  }
  // The whole file in the UID key agrees too.
  ASSERT_EQ(file.Set(kKeyUid), kOk);
  std::vector<std::uint32_t> uids, model_uids;
  while (file.Next() == kOk) uids.push_back(static_cast<std::uint32_t>(Number(file, kUid)));
  for (const auto& [place, r] : model.records) model_uids.push_back(r.uid);
  std::sort(model_uids.begin(), model_uids.end());
  EXPECT_EQ(uids, model_uids);
}

INSTANTIATE_TEST_SUITE_P(ReadAhead, ModelTest, ::testing::Values(0, 3, 64));

}  // namespace
}  // namespace rt::keyfile::testing
