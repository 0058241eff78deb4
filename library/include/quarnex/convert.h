#pragma once
// Amounts in Russian words, in Belarusian roubles.
#include <string>

#include "quarnex/api.h"
#include "rt/value.h"

extern "C" {
// The amount (rounded to kopecks first) in words with the currency in its grammatical form:
// "/Двадцать один/  белорусский рубль." for whole roubles, "... 56 коп." with kopecks,
// "ноль белорусских рублей 05 коп." below one rouble; "" for 0 or less, 10^12 or more, or a
// value that is not a number.
// separator: omitted or TRUE "/", FALSE none, a string as given. lowerCase (default TRUE):
// FALSE writes the currency always as " Белорусский рубль". finalPoint (default TRUE): "."
// after a whole-rouble amount.
QX_API std::string SumPr(const rt::Value& amount, const rt::Value& separator = {},
                         const rt::Value& lowerCase = {}, const rt::Value& finalPoint = {});
// The words of one group of three digit characters (a non-digit counts as 0); masculine
// FALSE gives "одна" and "две".
QX_API std::string SumPr_1(const std::string& group, bool masculine);
}
