/*
 * Compiles an index key expression over a table's fields into a tree of Nodes, then evaluates it
 * against a raw record buffer. Parser reads terms joined by '+'. A term is a parenthesized sum, a
 * field name, or one of UPPER, DTOS, STR, SUBSTR and LEFT applied to an argument; anything else
 * throws Unsupported. Each node fixes its type and byte length while parsing, so KeyExpr knows the
 * key's length before any record is read. Eval formats a bare numeric, date or logical field in
 * its own way and otherwise appends the bytes of the tree.
 */
#include "keyexpr.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "fail.h"
#include "rt/numbers.h"
#include "rt/strings.h"

namespace rt::dbf {

// Function and concatenation nodes keep the default type 'C', so only a field node carries another
// type.
struct KeyExpr::Node {
  enum Kind { Field, Upper, Str, Dtos, Substr, Left, Concat } kind;
  char type = 'C';  // type of the node's value
  int len = 0;      // bytes of its value (for N fields: the field's width)
  const FieldDesc* field = nullptr;
  int a = 0, b = 0;  // STR: width, decimals; SUBSTR: start (0-based), count; LEFT: count
  std::vector<std::unique_ptr<Node>> kids;

  // Appends the node's bytes (character nodes only).
  void Text(const char* rec, std::string& out) const {
    switch (kind) {
      case Field:
        out.append(rec + field->offset, static_cast<size_t>(field->len));
        return;
      case Upper: {
        // Only the bytes this child appends are upper-cased; earlier output stays as it was.
        size_t at = out.size();
        kids[0]->Text(rec, out);
        std::string u = rt::Upper(std::string_view(out).substr(at));
        out.replace(at, std::string::npos, u);
        return;
      }
      case Str: {
        double v = DecodeNumber(*kids[0]->field, rec);
        out += rt::Str(Value(v), a, b);  // "*" when the number does not fit
        return;
      }
      case Dtos:
        out += DateText(DecodeDate(*kids[0]->field, rec));
        return;
      case Substr:
      case Left: {
        std::string s;
        kids[0]->Text(rec, s);
        // The child is built in its own string so that a and len index its value alone; len was
        // clamped at parse time to fit.
        out.append(s, static_cast<size_t>(a), static_cast<size_t>(len));
        return;
      }
      case Concat:
        for (auto& k : kids) k->Text(rec, out);
        return;
    }
  }
};

namespace {

class Parser {
 public:
  Parser(const std::string& text, const Fields& fields) : s_(text), fields_(fields) {}

  std::unique_ptr<KeyExpr::Node> Parse() {
    auto n = Sum();
    Blanks();
    // Text left over after a complete sum is refused.
    if (p_ != s_.size()) Refuse();
    return n;
  }

 private:
  using Node = KeyExpr::Node;

  [[noreturn]] void Refuse() {
    Throw(DbErrorCode::Unsupported, "Key expression not supported: " + s_);
  }
  void Blanks() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_;
  }
  bool Take(char c) {
    Blanks();
    if (p_ < s_.size() && s_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Refuse();
  }
  std::string Name() {
    Blanks();
    size_t b = p_;
    while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_'))
      ++p_;
    // Names are read in upper case, and a name that starts with a digit is refused.
    if (b == p_ || std::isdigit(static_cast<unsigned char>(s_[b]))) Refuse();
    return rt::Upper(s_.substr(b, p_ - b));
  }
  int Number() {
    Blanks();
    size_t b = p_;
    while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
    // At most four digits are allowed, so stoi cannot overflow.
    if (b == p_ || p_ - b > 4) Refuse();
    return std::stoi(s_.substr(b, p_ - b));
  }

  std::unique_ptr<Node> Sum() {
    auto first = Term();
    if (!Take('+')) return first;
    auto cat = std::make_unique<Node>();
    cat->kind = Node::Concat;
    cat->kids.push_back(std::move(first));
    do cat->kids.push_back(Term());
    while (Take('+'));
    // Concatenation accepts only character terms, and its length is the sum of theirs.
    for (auto& k : cat->kids) {
      if (k->type != 'C') Refuse();
      cat->len += k->len;
    }
    return cat;
  }

  std::unique_ptr<Node> Term() {
    if (Take('(')) {
      auto n = Sum();
      Expect(')');
      return n;
    }
    std::string name = Name();
    auto n = std::make_unique<Node>();
    // Without '(' the name must match a field; both sides of the comparison are upper case here.
    if (!Take('(')) {
      for (const auto& f : fields_)
        if (f.name == name) {
          n->kind = Node::Field;
          n->field = &f;
          n->type = f.type;
          n->len = f.len;
          return n;
        }
      Refuse();
    }
    auto arg = Sum();
    if (name == "UPPER") {
      if (arg->type != 'C') Refuse();
      n->kind = Node::Upper;
      n->len = arg->len;
    } else if (name == "DTOS") {
      if (arg->type != 'D' || arg->kind != Node::Field) Refuse();
      n->kind = Node::Dtos;
      n->len = 8;
    } else if (name == "STR") {
      if (arg->type != 'N' || arg->kind != Node::Field) Refuse();
      n->kind = Node::Str;
      n->a = arg->field->len;
      n->b = arg->field->dec;
      // Width and decimals default to the field's own. An explicit width given without decimals
      // means 0 decimals.
      if (Take(',')) {
        n->a = Number();
        n->b = Take(',') ? Number() : 0;
      }
      // Decimals need room for a point and at least one digit: STR(N, 5, 3) passes, while STR(N,
      // 4, 3) is refused.
      if (n->a < 1 || n->b < 0 || (n->b > 0 && n->b + 2 > n->a)) Refuse();
      n->len = n->a;
    } else if (name == "SUBSTR") {
      if (arg->type != 'C') Refuse();
      n->kind = Node::Substr;
      Expect(',');
      int start = Number();
      if (start < 1) Refuse();
      // With a field of length 10, SUBSTR(F, 4, 20) starts at byte 3 and takes 7 bytes. A start
      // past the end leaves no bytes and is refused below.
      int avail = arg->len - (start - 1);
      int count = Take(',') ? Number() : avail;
      n->a = start - 1;
      n->len = count < avail ? count : avail;
    } else if (name == "LEFT") {
      if (arg->type != 'C') Refuse();
      n->kind = Node::Left;
      Expect(',');
      int count = Number();
      n->a = 0;
      n->len = count < arg->len ? count : arg->len;
    } else {
      Refuse();
    }
    Expect(')');
    if (n->len < 1) Refuse();
    n->kids.push_back(std::move(arg));
    return n;
  }

  std::string s_;
  const Fields& fields_;
  size_t p_ = 0;
};

}  // namespace

KeyExpr::KeyExpr(const std::string& text, const Fields& fields) {
  root_ = Parser(text, fields).Parse();
  type_ = root_->type;
  // A bare date field gives an 8-byte key, the same length the parser assigns to DTOS.
  len_ = root_->kind == Node::Field && type_ == 'D' ? 8 : root_->len;
  dec_ = root_->kind == Node::Field && type_ == 'N' ? root_->field->dec : 0;
  if (len_ < 1 || len_ > 250) Throw(DbErrorCode::Unsupported, "Key too long: " + text);
}

KeyExpr::~KeyExpr() = default;

std::string KeyExpr::Eval(const char* rec) const {
  // Only a bare field root can have type N, D or L; every other root takes the byte path below.
  switch (type_) {
    case 'N':
      return NumericKey(DecodeNumber(*root_->field, rec), len_, dec_);
    case 'D':
      return DateText(DecodeDate(*root_->field, rec));
    case 'L': {
      const char c = rec[root_->field->offset];
      // T, t, Y and y count as true; any other byte, including a blank, gives F.
      return (c == 'T' || c == 't' || c == 'Y' || c == 'y') ? "T" : "F";
    }
  }
  std::string out;
  out.reserve(static_cast<size_t>(len_));
  root_->Text(rec, out);
  return out;
}

// Builds a numeric key whose bytes sort in the order of the numbers. Blanks become '0', and for a
// negative value each digit c becomes 0x5C - c, which puts every negative digit below '0' and
// reverses their order. For example, -12 in width 4 gives ',,+*', which sorts before '0012' and
// after the ',,+)' of -13.
std::string NumericKey(double v, int len, int dec) {
  bool neg = v < 0;
  std::string s = Str(Value(neg ? -v : v), len, dec);
  // A value too wide for the key becomes all nines, the largest magnitude, before any negative
  // mapping is applied.
  if (s.find('*') != std::string::npos) s.assign(static_cast<size_t>(len), '9');
  for (char& c : s) {
    if (c == ' ') c = '0';
    if (neg && c >= '0' && c <= '9') c = static_cast<char>(0x5C - c);
  }
  return s;
}

}  // namespace rt::dbf
