#pragma once
// Index key expressions: field names, UPPER, STR, DTOS, SUBSTR, LEFT and "+". Anything else is
// refused when the expression is compiled, so that an index is never kept up to date wrongly.
#include <memory>
#include <string>

#include "record.h"

namespace rt::dbf {

class KeyExpr {
 public:
  // Throws Unsupported (with the text) when the expression is outside the handled set or
  // names a field the table does not have.
  KeyExpr(const std::string& text, const Fields& fields);
  ~KeyExpr();
  KeyExpr(const KeyExpr&) = delete;
  KeyExpr& operator=(const KeyExpr&) = delete;

  int Length() const { return len_; }
  int Decimals() const { return dec_; }
  char Type() const { return type_; }  // C, N, D or L: the kind of key stored
  // The key of a record, exactly Length() bytes, as it is stored in an NTX page.
  std::string Eval(const char* rec) const;

  struct Node;

 private:
  std::unique_ptr<Node> root_;
  int len_ = 0;
  int dec_ = 0;
  char type_ = 'C';
};

// A numeric key as an NTX file holds it: the number with its decimals, zero-filled on the left;
// a negative number with every digit complemented so that byte order is numeric order.
std::string NumericKey(double v, int len, int dec);

}  // namespace rt::dbf
