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

}  // namespace varlo
