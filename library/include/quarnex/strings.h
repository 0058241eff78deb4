#pragma once
// String functions on Windows-1251 text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quarnex/api.h"

extern "C" {
// The path trimmed, ending in exactly one "\"; "" for a blank path.
QX_API std::string AddBackSlash(const std::string& path);
// The text centred in the width (cut to the width when longer; "" for a width below 1).
QX_API std::string Center(const std::string& text, int64_t width);
// Trimmed, every run of inner blanks reduced to one blank.
QX_API std::string DelSpace(const std::string& text);
// First character upper case, all others lower case.
QX_API std::string FistUper(const std::string& text);
// The text overwritten by the piece from the position on (past the end the piece is added).
QX_API std::string InsStr(const std::string& text, const std::string& piece, int64_t position);
// Each carriage return, soft carriage return (Chr(141)) and line feed replaced by its
// replacement, or removed when that replacement is not given.
QX_API std::string NewMemoTran(const std::string& text,
                               const std::optional<std::string>& cr = std::nullopt,
                               const std::optional<std::string>& softCr = std::nullopt,
                               const std::optional<std::string>& lf = std::nullopt);
// Nets a debit and credit pair by the account kind: "А" active, "П" passive, "О" or "Р"
// active-passive; any other kind zeroes both.
QX_API void Rasost(double& debit, double& credit, const std::string& kind);
// Word wrapping of a text into the given lines (already sized): words that do not fit move
// to the next line; the first line has its own width.
QX_API void Razs1(const std::string& text, std::vector<std::string>& lines, int64_t firstWidth,
                  std::optional<int64_t> nextWidth = std::nullopt);
// The first line cut at the first width (after the last blank of a shorter text), the rest
// wrapped into the following lines.
QX_API void Razs2(const std::string& text, std::vector<std::string>& lines, int64_t firstWidth,
                  int64_t nextWidth);
// Word wrapping into new lines of the width (a width below 1 counts as 1); longer words are
// broken over several lines.
QX_API std::vector<std::string> RazStr(const std::string& text, int64_t width);
// The first word of the text; the text keeps the rest, trimmed.
QX_API std::string TokenNext(std::string& text);
// Positions (from 1) of every blank of the text.
QX_API std::vector<size_t> Token(const std::string& text);
}
