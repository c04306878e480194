/*
 * Compiles a filter expression into a table of nodes and tests record images against it.
 * FilterParser reads the text token by token and appends each node after its children, then stores
 * the index of the top node in the Filter; Compile hands the result out only when parsing
 * succeeds. Evaluate walks the table recursively, taking names either from the record image or
 * from outside storage the resolver pointed at. Narrow can then pick, in key order, equality terms
 * that give seek values for the key fields, and afterwards Matches checks only the terms those
 * values do not already imply.
 */
#include "runtime/keyfile/filter.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/keyfile/record.h"
#include "runtime/keyfile/text.h"

namespace rt::keyfile {

// A value met during evaluation: a number or a text, with the conversions comparisons and
// functions need.
struct Filter::Value {
  bool is_text = false;
  double number = 0;
  std::string text;

  static Value Number(double n) { return {false, n, {}}; }
  static Value Text(std::string t) { return {true, 0, std::move(t)}; }

  // Text converts through strtod after ClipText, so only a leading numeric part counts ("12abc"
  // gives 12) and text with none gives 0.
  double AsNumber() const {
    if (!is_text) return number;
    const std::string clipped(ClipText(text));
    return std::strtod(clipped.c_str(), nullptr);
  }
  // Whole numbers below 1e18 in size print with no fraction (3.0 gives "3"); any other number
  // prints with up to 15 significant digits (2.5 gives "2.5").
  std::string AsText() const {
    if (is_text) return text;
    if (std::nearbyint(number) == number && std::fabs(number) < 1e18) {
      return std::to_string(static_cast<long long>(number));
    }
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.15g", number);
    return buffer;
  }
  // Text is true when anything is left after ClipText; a number is true unless it is zero.
  bool Truth() const { return is_text ? !ClipText(text).empty() : number != 0; }
};

namespace {

// kError comes from an unterminated text or an unknown character; Fail has already recorded the
// message by then.
enum class Token { kEnd, kName, kNumber, kText, kLeft, kRight, kOperator, kMinus, kError };

}  // namespace

// Recursive-descent parser building a Filter's node table.
class FilterParser {
 public:
  FilterParser(std::string_view text, const NameResolver& resolve, Filter* out)
      : text_(text), resolve_(resolve), out_(out) {}

  // A blank filter returns Ok without setting root_. After a complete expression, any token left
  // over is an error, so "a = 1 b" fails at the 'b'. Nodes added before a failure stay in the
  // table, but Compile drops that table.
  Status Parse() {
    Advance();
    if (token_ == Token::kEnd) return Status::Ok();  // Blank: everything passes.
    const int root = ParseOr();
    if (root >= 0 && token_ != Token::kEnd) Fail("unexpected '" + std::string(lexeme_) + "'");
    if (!error_.empty()) return Status::Error(kBadFilter, error_);
    out_->root_ = root;
    return Status::Ok();
  }

 private:
  using Kind = Filter::Node::Kind;

  // Only the first error is kept, so a later error that follows from it does not hide the real
  // cause; the column counts from 1 at the start of the current token.
  void Fail(const std::string& what) {
    if (error_.empty()) error_ = what + " at column " + std::to_string(token_start_ + 1);
  }

  static Filter::Node MakeNode(Kind kind, int left = -1, int right = -1) {
    Filter::Node node;
    node.kind = kind;
    node.left = left;
    node.right = right;
    return node;
  }

  // Children are always added before their parent, so every child index is lower than its
  // parent's.
  int Add(Filter::Node node) {
    out_->nodes_.push_back(std::move(node));
    return static_cast<int>(out_->nodes_.size()) - 1;
  }

  bool IsKeyword(std::string_view word) const {
    return token_ == Token::kName && UpperText(lexeme_) == word;
  }

  // lexeme_ is a view into text_, which is itself a view, so the caller's text must outlive the
  // parser.
  void Advance() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    token_start_ = pos_;
    if (pos_ >= text_.size()) {
      token_ = Token::kEnd;
      lexeme_ = "end of text";
      return;
    }
    const char c = text_[pos_];
    const auto is_name_start = [](char ch) {
      return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_';
    };
    // Names begin with a letter or underscore and may go on with letters, digits, '_' or ':'.
    if (is_name_start(c)) {
      std::size_t end = pos_ + 1;
      while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) ||
                                    text_[end] == '_' || text_[end] == ':')) {
        ++end;
      }
      Take(Token::kName, end);
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && pos_ + 1 < text_.size() &&
                std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))) {
      std::size_t end = pos_;
      while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end]))) ++end;
      if (end < text_.size() && text_[end] == '.') {
        ++end;
        while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end]))) ++end;
      }
      Take(Token::kNumber, end);
    } else if (c == '\'') {
      text_value_.clear();
      std::size_t end = pos_ + 1;
      while (true) {
        if (end >= text_.size()) {
          token_ = Token::kError;
          lexeme_ = text_.substr(pos_);
          Fail("unterminated text");
          return;
        }
        if (text_[end] == '\'') {
          if (end + 1 < text_.size() && text_[end + 1] == '\'') {
            text_value_ += '\'';
            end += 2;
            continue;
          }
          ++end;
          break;
        }
        text_value_ += text_[end++];
      }
      Take(Token::kText, end);
    } else if (c == '(' || c == ')') {
      Take(c == '(' ? Token::kLeft : Token::kRight, pos_ + 1);
    } else if (c == '-') {
      Take(Token::kMinus, pos_ + 1);
    } else if (c == '=') {
      Take(Token::kOperator, pos_ + 1);
    } else if (c == '<' || c == '>') {
      std::size_t end = pos_ + 1;
      if (end < text_.size() && (text_[end] == '=' || (c == '<' && text_[end] == '>'))) ++end;
      Take(Token::kOperator, end);
    } else {
      token_ = Token::kError;
      lexeme_ = text_.substr(pos_, 1);
      Fail("unexpected '" + std::string(lexeme_) + "'");
    }
  }

  void Take(Token token, std::size_t end) {
    token_ = token;
    lexeme_ = text_.substr(pos_, end - pos_);
    pos_ = end;
  }

  // Each level of nesting (parentheses, functions, NOT, minus) costs stack here and when the
  // filter is evaluated: deeper expressions are refused, never followed until the stack ends.
  static constexpr int kMaxNesting = 100;
  // Counts depth for as long as the guard lives; the destructor undoes the count even when ok()
  // has failed, so depth_ always unwinds.
  class Nesting {
   public:
    explicit Nesting(FilterParser* parser) : parser_(parser) { ++parser_->depth_; }
    ~Nesting() { --parser_->depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    bool ok() {
      if (parser_->depth_ <= kMaxNesting) return true;
      parser_->Fail("nested more than " + std::to_string(kMaxNesting) + " levels deep");
      return false;
    }

   private:
    FilterParser* parser_;
  };

  // Precedence runs from OR (lowest) through AND, NOT and comparison to unary minus. Chains group
  // to the left: "a OR b OR c" becomes (a OR b) OR c. Every entry counts one level, which covers
  // the top level, each parenthesis and each function argument.
  int ParseOr() {
    Nesting nesting(this);
    if (!nesting.ok()) return -1;
    int left = ParseAnd();
    while (left >= 0 && IsKeyword("OR")) {
      Advance();
      const int right = ParseAnd();
      if (right < 0) return -1;
      left = Add(MakeNode(Kind::kOr, left, right));
    }
    return left;
  }

  int ParseAnd() {
    int left = ParseNot();
    while (left >= 0 && IsKeyword("AND")) {
      Advance();
      const int right = ParseNot();
      if (right < 0) return -1;
      left = Add(MakeNode(Kind::kAnd, left, right));
    }
    return left;
  }

  // NOT applies to another NOT or to a comparison, so "NOT a = 1" negates the whole comparison.
  int ParseNot() {
    if (IsKeyword("NOT")) {
      Nesting nesting(this);
      if (!nesting.ok()) return -1;
      Advance();
      const int operand = ParseNot();
      return operand < 0 ? -1 : Add(MakeNode(Kind::kNot, operand));
    }
    return ParseCompare();
  }

  // At most one comparison per operand: in "a = b = c" the second '=' is left over, and Parse
  // reports it. The operator's text goes into node.text for Evaluate.
  int ParseCompare() {
    const int left = ParseUnary();
    if (left < 0 || token_ != Token::kOperator) return left;
    Filter::Node node = MakeNode(Kind::kCompare, left);
    node.text = std::string(lexeme_);
    Advance();
    node.right = ParseUnary();
    if (node.right < 0) return -1;
    return Add(std::move(node));
  }

  int ParseUnary() {
    if (token_ == Token::kMinus) {
      Nesting nesting(this);
      if (!nesting.ok()) return -1;
      Advance();
      const int operand = ParseUnary();
      return operand < 0 ? -1 : Add(MakeNode(Kind::kNegate, operand));
    }
    return ParsePrimary();
  }

  // Parentheses return the inner expression's index and add no node of their own.
  int ParsePrimary() {
    switch (token_) {
      case Token::kNumber: {
        Filter::Node node = MakeNode(Kind::kNumber);
        node.number = std::strtod(std::string(lexeme_).c_str(), nullptr);
        Advance();
        return Add(std::move(node));
      }
      case Token::kText: {
        Filter::Node node = MakeNode(Kind::kText);
        node.text = text_value_;
        Advance();
        return Add(std::move(node));
      }
      case Token::kLeft: {
        Advance();
        const int inner = ParseOr();
        if (inner < 0) return -1;
        if (!Expect(Token::kRight, "')'")) return -1;
        return inner;
      }
      case Token::kName: {
        // UPPER and CLIP are checked before the resolver, so they can never name a field. AND, OR
        // and NOT in operand position fall through to the "unexpected" error.
        if (IsKeyword("UPPER") || IsKeyword("CLIP")) return ParseFunction();
        if (IsKeyword("AND") || IsKeyword("OR") || IsKeyword("NOT")) break;
        std::optional<NameRef> ref = resolve_(lexeme_);
        if (!ref) {
          Fail("unknown name '" + std::string(lexeme_) + "'");
          return -1;
        }
        Filter::Node node = MakeNode(Kind::kName);
        node.name = *ref;
        Advance();
        return Add(std::move(node));
      }
      default:
        break;
    }
    Fail(token_ == Token::kEnd ? "unexpected end of text"
                               : "unexpected '" + std::string(lexeme_) + "'");
    return -1;
  }

  // The '(' must come right after the function name; the argument may be any full expression, OR
  // included.
  int ParseFunction() {
    const Kind kind = IsKeyword("UPPER") ? Kind::kUpper : Kind::kClip;
    Advance();
    if (!Expect(Token::kLeft, "'('")) return -1;
    const int argument = ParseOr();
    if (argument < 0) return -1;
    if (!Expect(Token::kRight, "')'")) return -1;
    return Add(MakeNode(kind, argument));
  }

  bool Expect(Token token, const char* what) {
    if (token_ != token) {
      Fail(std::string("expected ") + what);
      return false;
    }
    Advance();
    return true;
  }

  std::string_view text_;
  const NameResolver& resolve_;
  Filter* out_;
  std::size_t pos_ = 0;
  int depth_ = 0;  // levels of nesting entered
  std::size_t token_start_ = 0;
  Token token_ = Token::kEnd;
  std::string_view lexeme_;
  std::string text_value_;
  std::string error_;
};

// Parsing goes into a local Filter, so on failure *out keeps what it held.
Status Filter::Compile(std::string_view text, const NameResolver& resolve, Filter* out) {
  Filter filter;
  FilterParser parser(text, resolve, &filter);
  KEYFILE_RETURN_IF_ERROR(parser.Parse());
  *out = std::move(filter);
  return Status::Ok();
}

// Before Narrow the whole tree decides. After Narrow only the residual terms are checked, so the
// result is correct only for rows already limited to the values Narrow returned.
bool Filter::Matches(std::span<const std::byte> candidate) const {
  if (root_ < 0) return true;
  if (!narrowed_) return Evaluate(root_, candidate).Truth();
  for (int term : residual_) {
    if (!Evaluate(term, candidate).Truth()) return false;
  }
  return true;
}

// Flattens nested ANDs into their conjuncts, left to right: the right child is pushed first so the
// left one is popped first. "(a AND b) AND c" gives [a, b, c]; an OR, or any other root, is a
// single term.
std::vector<int> Filter::Terms() const {
  std::vector<int> terms;
  if (root_ < 0) return terms;
  std::vector<int> pending = {root_};
  while (!pending.empty()) {
    const int index = pending.back();
    pending.pop_back();
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    if (node.kind == Node::Kind::kAnd) {
      pending.push_back(node.right);
      pending.push_back(node.left);
    } else {
      terms.push_back(index);
    }
  }
  return terms;
}

// A record field is read from candidate at its offset; any other name is read from the storage it
// points to, starting at offset 0. Both use a Field built on the spot with an empty name.
Filter::Value Filter::Evaluate(int index, std::span<const std::byte> candidate) const {
  const Node& node = nodes_[static_cast<std::size_t>(index)];
  switch (node.kind) {
    case Node::Kind::kNumber:
      return Value::Number(node.number);
    case Node::Kind::kText:
      return Value::Text(node.text);
    case Node::Kind::kName: {
      Field field{"", 0, node.name.type, node.name.width};
      std::span<const std::byte> storage;
      if (node.name.kind == NameRef::Kind::kRecordField) {
        field.offset = node.name.offset;
        storage = candidate;
      } else {
        storage = std::span<const std::byte>(node.name.data, node.name.width);
      }
      if (node.name.type == FieldType::kString) {
        return Value::Text(std::string(ReadText(storage, field)));
      }
      return Value::Number(static_cast<double>(ReadNumber(storage, field)));
    }
    case Node::Kind::kUpper:
      return Value::Text(UpperText(Evaluate(node.left, candidate).AsText()));
    case Node::Kind::kClip:
      return Value::Text(std::string(ClipText(Evaluate(node.left, candidate).AsText())));
    case Node::Kind::kNot:
      return Value::Number(Evaluate(node.left, candidate).Truth() ? 0 : 1);
    case Node::Kind::kNegate:
      return Value::Number(-Evaluate(node.left, candidate).AsNumber());
    // && and || skip the right side when the left one decides.
    case Node::Kind::kAnd:
      return Value::Number(
          Evaluate(node.left, candidate).Truth() && Evaluate(node.right, candidate).Truth() ? 1
                                                                                            : 0);
    case Node::Kind::kOr:
      return Value::Number(
          Evaluate(node.left, candidate).Truth() || Evaluate(node.right, candidate).Truth() ? 1
                                                                                            : 0);
    // Only two texts compare as text, through ComparePadded. A text against a number compares
    // numerically, so '05' = 5 is true.
    case Node::Kind::kCompare: {
      const Value a = Evaluate(node.left, candidate);
      const Value b = Evaluate(node.right, candidate);
      int c = 0;
      if (a.is_text && b.is_text) {
        c = ComparePadded(a.text, b.text);
      } else {
        const double x = a.AsNumber();
        const double y = b.AsNumber();
        c = x < y ? -1 : (x > y ? 1 : 0);
      }
      const std::string& op = node.text;
      bool result = false;
      if (op == "=") result = c == 0;
      if (op == "<>") result = c != 0;
      if (op == "<") result = c < 0;
      if (op == "<=") result = c <= 0;
      if (op == ">") result = c > 0;
      if (op == ">=") result = c >= 0;
      return Value::Number(result ? 1 : 0);
    }
  }
  return Value::Number(0);
}

// Children of -1 count as leaves; Narrow uses this to require that the value side of a term is a
// constant.
bool Filter::UsesRecord(int index) const {
  if (index < 0) return false;
  const Node& node = nodes_[static_cast<std::size_t>(index)];
  if (node.kind == Node::Kind::kName) return node.name.kind == NameRef::Kind::kRecordField;
  return UsesRecord(node.left) || UsesRecord(node.right);
}

// A text key field may be wrapped in UPPER or CLIP and still count, but a numeric key field must
// appear bare.
int Filter::FieldOf(int index, bool numeric) const {
  const Node& node = nodes_[static_cast<std::size_t>(index)];
  if (node.kind == Node::Kind::kName) {
    return node.name.kind == NameRef::Kind::kRecordField ? node.name.field : -1;
  }
  // UPPER() and CLIP() keep every value equal under the key's text order.
  if (!numeric && (node.kind == Node::Kind::kUpper || node.kind == Node::Kind::kClip)) {
    return FieldOf(node.left, numeric);
  }
  return -1;
}

// Scans the key fields in order and stops at the first one without a usable "=" term, so the
// returned values always form a leading part of the key. For example, with key fields [name
// (text), id (number)] and the filter "id = 7 AND name = 'Bo'", the terms are [id=7, name='Bo']:
// name yields "Bo" and id yields 7. Only id=7 is implied, so the residual is [name='Bo'].
// residual_ is rebuilt on every call.
std::vector<KeyValue> Filter::Narrow(const std::vector<int>& fields,
                                     const std::vector<FieldType>& types) {
  std::vector<KeyValue> fixed;
  if (root_ < 0) return fixed;
  std::vector<int> terms = Terms();
  std::vector<bool> implied(terms.size(), false);
  const auto is_upper = [this](int node) {
    return nodes_[static_cast<std::size_t>(node)].kind == Node::Kind::kUpper;
  };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const bool numeric = types[i] != FieldType::kString;
    std::optional<KeyValue> found;
    for (std::size_t t = 0; t < terms.size() && !found; ++t) {
      const Node& node = nodes_[static_cast<std::size_t>(terms[t])];
      if (node.kind != Node::Kind::kCompare || node.text != "=") continue;
      int field_side = -1;
      int value_side = -1;
      if (FieldOf(node.left, numeric) == fields[i] && !UsesRecord(node.right)) {
        field_side = node.left;
        value_side = node.right;
      } else if (FieldOf(node.right, numeric) == fields[i] && !UsesRecord(node.left)) {
        field_side = node.right;
        value_side = node.left;
      }
      if (value_side < 0) continue;
      // The value side uses no record field, so it is evaluated with an empty candidate.
      const Value value = Evaluate(value_side, {});
      if (numeric) {
        const double n = value.AsNumber();
        // Only whole numbers within ±9e18 can become an int64 seek value; 2.5 is skipped, and a
        // later term may still supply the field.
        if (std::nearbyint(n) != n || std::fabs(n) > 9e18) continue;
        found = KeyValue(static_cast<std::int64_t>(n));
        implied[t] = true;
      } else {
        // A number compares numerically ("05" = 5): no single key text to seek.
        if (!value.is_text) continue;
        found = KeyValue(std::string(ClipText(value.text)));
        // Upper case on both sides is exactly the key's comparison.
        implied[t] = is_upper(field_side) && is_upper(value_side);
      }
    }
    // If a field has no term, the later key fields cannot narrow the seek, so the scan ends there.
    if (!found) break;
    fixed.push_back(std::move(*found));
  }
  residual_.clear();
  for (std::size_t t = 0; t < terms.size(); ++t) {
    if (!implied[t]) residual_.push_back(terms[t]);
  }
  narrowed_ = true;
  return fixed;
}

}  // namespace rt::keyfile
