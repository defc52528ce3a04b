// Arithmetic on the machine's fixed-width fields. A step that would leave the
// field's range is not carried out: the field keeps its value and the caller
// is told, so the handler can go on with its next step.
#pragma once

#include <concepts>
#include <cstdint>

namespace varlo {

template <std::signed_integral Field, std::integral Amount>
bool CheckedAdd(Field& field, Amount amount) {
  Field result;
  if (__builtin_add_overflow(field, amount, &result)) return false;
  field = result;
  return true;
}

template <std::signed_integral Field, std::integral Amount>
bool CheckedSub(Field& field, Amount amount) {
  Field result;
  if (__builtin_sub_overflow(field, amount, &result)) return false;
  field = result;
  return true;
}

// Adds to two fields as one step: both move, or neither does. Money that
// enters or leaves moves a meter and its book together, never one alone.
template <std::signed_integral First, std::integral A, std::signed_integral Second, std::integral B>
bool CheckedAddBoth(First& first, A a, Second& second, B b) {
  First one;
  Second two;
  if (__builtin_add_overflow(first, a, &one) || __builtin_add_overflow(second, b, &two)) return false;
  first = one;
  second = two;
  return true;
}

// Whether `field` + `amount` stays within the field's range.
template <std::signed_integral Field>
bool Fits(Field field, int64_t amount) {
  Field result;
  return !__builtin_add_overflow(field, amount, &result);
}

}  // namespace varlo
